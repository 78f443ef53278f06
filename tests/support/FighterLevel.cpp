#include "support/FighterLevel.h"

#include "app/lib/HeadlessPlayer.h"
#include "engine/core/Engine.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "foundation/screens/UIModule.h"
#include "game/flow/ui/TopBar.h"
#include "game/player/weapons/ContinuousButtonBehavior.h"

namespace testing_support {

void FighterLevelTest::StartFight(const std::string& address, bool holdable) {
    StartLevel(address);
    PlaceAimButton(holdable);
    app::HeadlessPlayer::Install(engine::Engine::Get());
}

void FighterLevelTest::PlaceAimButton(bool holdable) {
    const auto view = engine::FindObjectOfType<TopBarView>();
    if (!view || !view->fpsOpenButton) return;
    // The top bar is open during a level, as the UI manager opens it at game start.
    if (const auto& screens = Bindmere::Core::UIModule::Instance())
        if (const auto topBar = screens->Get<TopBarViewModel>()) topBar->Open({});
    auto& button = *view->fpsOpenButton;
    // Where the scene places no rectangle: at the lower right, under the thumb.
    if (!button.GetComponent<engine::ui::RectTransform>()) {
        auto rect = button.AddComponent<engine::ui::RectTransform>();
        rect->SetAnchors({1, 0}, {1, 0});
        rect->SetSizeDelta({200, 200});
        rect->SetAnchoredPosition({-140, 160});
    }
    if (!button.GetComponent<engine::ui::Image>()) button.AddComponent<engine::ui::Image>();
    if (holdable && !button.GetComponent<Controller::ContinuousButtonBehavior>())
        button.AddComponent<Controller::ContinuousButtonBehavior>();
}

}  // namespace testing_support
