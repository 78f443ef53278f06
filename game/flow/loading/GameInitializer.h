#pragma once
// The loading screen of the first scene: shows a loading picture chosen from
// the equipped character, starts the engine vendor's online services, drives
// the loading bar from the start-up manager's progress and, on tester
// devices, turns on the in-game debug console once the ads module is ready.
// It lives only in the loading scene. Main thread only.
//
// Built with the game layer: it reads the game's character records.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectables.h"
#include "game/economy/CharacterData.h"
#include "game/economy/upgrades/CharacterUpgradeManager.h"

namespace Controller {

class GameInitializer : public engine::Component {
public:
    /// Saved preference holding the equipped character's save key, as the
    /// character-upgrade manager writes it.
    static constexpr const char* EquippedCharacterKey =
        CharacterUpgradeManager::EQUIPPED_CHARACTER_DATA_SAVE_KEY;
    static constexpr const char* LoadingScreenFolder = "LoadingScreen/";

    void Awake() override;
    void Start() override;
    void Describe(engine::Describer& d) override;

    /// The character found at start (none when nothing matched).
    [[nodiscard]] const engine::Ref<Models::CharacterData>& ActiveCharacter() const {
        return activeCharacter;
    }

    // ---- scene data ----
    engine::Ref<engine::ui::Slider> loading;
    engine::Ref<engine::ui::Image> backgroundImage;
    engine::Ref<engine::ui::Image> characterImage;
    std::vector<engine::Ref<Models::CharacterData>> allCharacters;
    engine::Ref<Models::CharacterData> defaultCharacter;

private:
    void ChoosePictures();
    void ShowDefaultPictures();
    engine::Routine AwaitOnlineServices();
    void OnProgressChanged(float progress);
    void OnInitializationFinished();
    void OnAdhavenReady();

    engine::Ref<Models::CharacterData> activeCharacter;
};

}  // namespace Controller
