#include "support/FighterLevel.h"

#include "app/lib/HeadlessFighter.h"
#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "foundation/screens/UIModule.h"
#include "game/flow/ui/TopBar.h"
#include "gameplay/player/weapons/ContinuousButtonBehavior.h"

namespace testing_support {

namespace {

engine::Ref<engine::ui::RectTransform> FullScreenRect(engine::GameObject& object) {
    auto rect = object.GetComponent<engine::ui::RectTransform>();
    if (!rect) rect = object.AddComponent<engine::ui::RectTransform>();
    rect->SetAnchors({0, 0}, {1, 1});
    rect->SetSizeDelta({0, 0});
    rect->SetAnchoredPosition({0, 0});
    return rect;
}

}  // namespace

void FighterLevelTest::StartFight(const std::string& address) {
    StartLevel(address);
    PlaceAimButton();
    app::HeadlessFighter::Install(engine::Engine::Get());
}

void FighterLevelTest::PlaceAimButton() {
    const auto view = engine::FindObjectOfType<TopBarView>();
    if (!view || !view->fpsOpenButton) return;
    // The top bar is open during a level, as the UI manager opens it at game start.
    if (const auto& screens = Bindmere::Core::UIModule::Instance())
        if (const auto topBar = screens->Get<TopBarViewModel>()) topBar->Open({});
    auto& button = *view->fpsOpenButton;
    // Every level between the canvas and the button spans the screen.
    for (auto* t = button.transform().parent(); t && !t->gameObject()->GetComponent<engine::ui::Canvas>();
         t = t->parent())
        FullScreenRect(*t->gameObject());
    auto rect = button.GetComponent<engine::ui::RectTransform>();
    if (!rect) rect = button.AddComponent<engine::ui::RectTransform>();
    rect->SetAnchors({0.8f, 0.2f}, {0.8f, 0.2f});
    rect->SetSizeDelta({180, 180});
    rect->SetAnchoredPosition({0, 0});
    if (!button.GetComponent<engine::ui::Image>()) button.AddComponent<engine::ui::Image>();
    if (!button.GetComponent<Controller::ContinuousButtonBehavior>())
        button.AddComponent<Controller::ContinuousButtonBehavior>();
}

}  // namespace testing_support
