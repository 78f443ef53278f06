#pragma once
// The game scene's link between the game flow and the screens. For now it
// keeps the list of open pausing popups (by run-time type, no duplicates),
// from which AnyPopupActive follows; the screen framework's open and close
// notifications feed it through AddActivePopup and RemoveActivePopup.
// Main thread only.

#include <functional>
#include <typeindex>
#include <vector>

#include "engine/core/GameObject.h"
#include "foundation/utilities/SingletonBehaviour.h"
#include "game/economy/items/Resources_Enum.h"

class UIManager : public Utilities::SingletonBehaviour<UIManager> {
public:
    /// True while a pausing popup is open.
    [[nodiscard]] bool AnyPopupActive() const { return !activePopups.empty(); }

    /// The victory popup's grant, applied by the resources manager.
    [[nodiscard]] static Managers::ResourceEvent& ResourceGet() {
        return Managers::StaticResourceEvent<UIManager>();
    }

    /// A pausing popup of this type started to open; a type already listed stays once.
    void AddActivePopup(std::type_index popupType);
    /// A popup of this type finished closing; nothing when it is not listed.
    void RemoveActivePopup(std::type_index popupType);

    // ---- openers of the level-flow screens ----
    /// Prepares the defeat popup and opens it 1 s (real time) later.
    void ShowDefeat(std::function<void()> closeAction);
    /// Opens the rate-us popup; `closeAction` runs once it has closed.
    void ShowRateUs(std::function<void()> closeAction);
    /// Opens the start menu (the first cover of a first session).
    void ShowStartMenu();
    /// Opens the path-choice popup.
    void ShowSelectioPopup();
    /// Shows the map; `onContinue` starts the next level.
    void ShowMap(std::function<void()> onContinue);
    void HideMap();
    /// Covers the screen and runs `onComplete` once covered. Without a
    /// cover in the scene both callbacks run at once.
    void FadeIn(float duration, float delay, std::function<void()> onStart,
                std::function<void()> onComplete);

    void Describe(engine::Describer& d) override;

    /// The map's object (with its MapView) and the in-level panel.
    engine::Ref<engine::GameObject> map;
    engine::Ref<engine::GameObject> inGamePanel;

private:
    std::vector<std::type_index> activePopups;
};
