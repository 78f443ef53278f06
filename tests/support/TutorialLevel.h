#pragma once
// Fixture for the tutorials on the packaged content: the game scene with its
// HUD open and the aim button pressable, the player, the tutorial manager
// holding the packaged overlays, and a level by address, stepped on the
// virtual clock.

#include <string>

#include "engine/core/Addressables.h"
#include "engine/core/SceneManager.h"
#include "engine/input/InputInjector.h"
#include "engine/ui/Ui.h"
#include "foundation/screens/UIModule.h"
#include "game/flow/ui/TopBar.h"
#include "game/flow/ui/UIManager.h"
#include "gameplay/combat/feedback/tutorial/TutorialManager.h"
#include "gameplay/player/weapons/AimReticle.h"
#include "support/FighterLevel.h"
#include "support/Fingers.h"

namespace testing_support {

class TutorialLevelTest : public FighterLevelTest {
protected:
    /// The overlay prefab at `address`, built once as an inactive template.
    engine::Ref<engine::GameObject> LoadOverlay(const std::string& address) {
        auto handle = engine::Addressables::InstantiateAsync(address);
        for (int i = 0; i < 5 && !handle->IsDone(); ++i) Step();
        auto overlay = handle->Result();
        if (overlay) overlay->SetActive(false);
        return overlay;
    }
    /// The game scene with the HUD made pressable, and the tutorial table {level index: overlay}.
    void StartWithTutorial(int levelIndex, const std::string& overlayAddress) {
        StartGame(false);
        MakeHudPressable();
        AddReticle();
        tutorials = Managers::TutorialManager::Instance();
        foundation::SerializableDictionary<int, engine::Ref<engine::GameObject>> table;
        table.Set(levelIndex, LoadOverlay(overlayAddress));
        tutorials->SetTutorials(table);
    }
    /// Loads the level at `address` into the running game scene (the scene is not reloaded,
    /// so the tutorial table and the pressable HUD stay).
    void LoadLevel(const std::string& address) {
        auto& levels = *LevelManager::Instance();
        LevelList entry;
        entry.order = 1;
        entry.name = address;
        entry.asset = address;
        levels.levelList = {entry};
        levels.LoadLevel();
        Step();
        if (levels.CurrentLevel) level = levels.CurrentLevel->gameObject();
    }
    /// The scene has no crosshair yet; the hints read the target under it.
    static void AddReticle() {
        if (Controller::AimReticle::_AimReticle()) return;
        auto reticle = engine::GameObject::Create("Reticle");
        if (const auto view = TopBarViewModel::FindView())
            reticle->transform().SetParent(&view->transform(), false);
        reticle->AddComponent<Controller::AimReticle>();
    }
    /// The HUD as a level shows it: the top bar open, the aim button pressable.
    void MakeHudPressable() {
        PlaceAimButton();
        Step();
    }

    engine::Ref<Managers::TutorialManager> tutorials;
};

}  // namespace testing_support
