// The UI manager's openers of the level-flow screens.
#include <utility>

#include "foundation/screens/UIModule.h"
#include "game/flow/level/PlayerData.h"
#include "game/flow/screens/DefeatViewModel.h"
#include "game/flow/screens/MapView.h"
#include "game/flow/screens/RateUsViewModel.h"
#include "game/flow/screens/ScreenEvents.h"
#include "game/flow/screens/SelectionViewModel.h"
#include "game/flow/screens/StartMenuViewModel.h"
#include "game/flow/ui/DistanceGUIManager.h"
#include "game/flow/ui/UIManager.h"
#include "gameplay/combat/feedback/VibrationManager.h"

namespace {
// Looks the screen up again on each call and keeps nothing. Without a UI module it gives an empty
// Ref, so callers must test the result before use.
template <class TViewModel>
engine::Ref<TViewModel> Screen() {
    const auto& registry = Bindmere::Core::UIModule::Instance();
    return registry ? registry->Get<TViewModel>() : engine::Ref<TViewModel>();
}
}  // namespace

// Works in two steps: the model gets its close action and ad state now, and the popup opens one
// second later. The model is therefore complete before anything is shown.
void UIManager::ShowDefeat(std::function<void()> closeAction) {
    const auto defeat = Screen<DefeatViewModel>();
    if (!defeat || !defeat->Initialized()) return;
    auto& model = defeat->Model();
    model.closeAction = std::move(closeAction);
    model.InitializeAdState();
    Managers::VibrationManager::VibrateHigh(QuorvaleGames::VibrationModule::VibrationPreset::Error);
    Screens::DoDelayed(*this, 1.0f, [defeat] {
        // Tested a second time because a second has passed since the check above.
        if (!defeat) return;
        defeat->Open({});
        // The distance panel is hidden only together with the opening, so it stays up during the
        // wait.
        if (const auto& panels = DistanceGUIManager::distanceGUI(); panels && panels->DistancePanel)
            panels->DistancePanel->SetActive(false);
    });
}

// closeAction has one of two fates: it runs here at once when the popup cannot open, or it is
// stored in the model before Open.
void UIManager::ShowRateUs(std::function<void()> closeAction) {
    const auto rateUs = Screen<RateUsViewModel>();
    if (!rateUs || !rateUs->Initialized()) {
        // Without the popup the flow must still go on.
        if (closeAction) closeAction();
        return;
    }
    rateUs->Model().CloseAction = std::move(closeAction);
    rateUs->Open({});
}

void UIManager::ShowStartMenu() {
    if (const auto menu = Screen<StartMenuViewModel>()) menu->Open({});
}

void UIManager::ShowSelectioPopup() {
    if (const auto choice = Screen<SelectionViewModel>()) choice->Open({});
}

void UIManager::ShowMap(std::function<void()> onContinue) {
    // Stands before the map test, so the panel goes away on both paths. HideMap does not bring it
    // back.
    if (inGamePanel) inGamePanel->SetActive(false);
    if (!map) {
        // No map in this scene: go straight on.
        if (onContinue) onContinue();
        return;
    }
    map->SetActive(true);
    if (const auto view = map->GetComponent<MapView>())
        view->Initialize(PlayerData::LastPlayedLevel(), std::move(onContinue));
}

void UIManager::HideMap() {
    if (map) map->SetActive(false);
}

// Both callbacks run inside this call, onStart first, so the caller's next statement already sees
// their effects.
void UIManager::FadeIn(float /*duration*/, float /*delay*/, std::function<void()> onStart,
                       std::function<void()> onComplete) {
    // The cover comes with the loading screen's work; until then the screen
    // counts as covered at once, so chained steps never stall.
    if (onStart) onStart();
    if (onComplete) onComplete();
}

void UIManager::Describe(engine::Describer& d) { d.Field("map", map).Field("inGamePanel", inGamePanel); }
