/*
 * Walks the player through choosing a path, looking around, aiming and shooting, as a small state
 * machine run from Update. Step 0 shows the path hint with a moving hand until StartTutorial sets
 * step 1, which shows the swipe hint and hooks the scope button. Step 2 waits for a touch to end
 * and then parks at -1, and the button press moves on to step 3. That step switches between the
 * find and release hints until no enemies are left, and step 4 tears the overlay down. The hook is
 * attached to an object outside the overlay, so each way out removes it.
 */
#include "game/combat/feedback/tutorial/Tutorial1.h"

#include <cmath>

#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "foundation/screens/UIModule.h"
#include "game/combat/camera/CameraManager.h"
#include "game/combat/enemies/EnemyManager.h"
#include "game/combat/feedback/tutorial/ArcherTutorialBehaviour.h"
#include "game/flow/screens/SelectionViewModel.h"
#include "game/flow/ui/TopBar.h"
#include "game/player/weapons/Gun.h"

namespace Behaviours::Tutorial {
namespace {

constexpr float kDegToRad = 0.017453292519943295f;

/// Puts `child` on `anchor`'s world position, then shifts its anchored position.
void PlaceOn(engine::Transform& child, const engine::Transform& anchor, engine::Vector2 shift) {
    // The order matters: setting the world position also moves the anchored position, so a shift
    // applied first would be lost.
    child.SetPosition(anchor.position());
    if (auto rect = child.GetComponent<engine::ui::RectTransform>())
        rect->SetAnchoredPosition(rect->anchoredPosition() + shift);
}

engine::Vector2 SizeOf(const engine::GameObject& object) {
    const auto rect = object.GetComponent<engine::ui::RectTransform>();
    return rect ? engine::Vector2{rect->rect().width, rect->rect().height} : engine::Vector2{};
}

engine::Transform* ChildOf(const engine::Ref<engine::GameObject>& hint, int index) {
    // A missing hint or one with too few children gives null, which callers take as nothing to
    // place.
    if (!hint || hint->transform().childCount() <= index) return nullptr;
    return &hint->transform().GetChild(index);
}

}  // namespace

void Tutorial1::Awake() {
    Initialize();
}

void Tutorial1::Initialize() {
    const auto& director = Managers::CameraManager::Instance();
    const auto* row =
        director ? director->Row(Managers::CameraManager::GameState::PlayerFPS) : nullptr;
    // With no director or no first-person row the camera stays empty. FindAndRelease then treats
    // the scope as not live and shows neither of its hints.
    FPSCamera = row ? row->camera : engine::Ref<engine::VirtualCamera>();
}

void Tutorial1::Update() {
    switch (step) {
        case 0:
            ShowSelectPath();
            break;
        case 1:
            BeginLookAround();
            break;
        case 2:
            WaitForSwipe();
            break;
        case 3:
            FindAndRelease();
            break;
        case 4:
            CloseAllHints();
            Dispose();
            // Dispose has reset the step and asked for the object's destruction, so the hand is
            // not moved any more in this frame.
            return;
        default:
            break;  // -1: waiting for the scope button
    }
    if (pathSelectionUIInitialized) MoveHand();
}

void Tutorial1::ShowSelectPath() {
    // Setup is tried again every frame until the selection view and its buttons exist; only a
    // complete setup sets the flag.
    if (!pathSelectionUIInitialized) SetUpPathHint();
    const auto& ui = Bindmere::Core::UIModule::Instance();
    const auto selection = ui ? ui->Get<SelectionViewModel>() : engine::Ref<SelectionViewModel>();
    ShowHint(SelectPath, selection && selection->isActive);
}

void Tutorial1::SetUpPathHint() {
    const auto& ui = Bindmere::Core::UIModule::Instance();
    const auto selection = ui ? ui->Get<SelectionViewModel>() : engine::Ref<SelectionViewModel>();
    if (!selection || !selection->View()) return;
    const auto& view = selection->View();
    auto* first = ChildOf(SelectPath, 1);
    auto* second = ChildOf(SelectPath, 2);
    // Everything needed is checked before anything moves, so a failed attempt leaves the hint's
    // children untouched.
    if (!view->selectionAButton || !view->selectionBButton || !first || !second) return;
    const auto& a = *view->selectionAButton->gameObject();
    const auto& b = *view->selectionBButton->gameObject();
    const auto sizeA = SizeOf(a);
    const auto sizeB = SizeOf(b);
    // The first marker moves right and down from its button, the second left and down. For buttons
    // of 200 by 100 the shifts are (120, -50) and (-120, -50), which brings the two closer
    // together when A is on the left.
    PlaceOn(*first, a.transform(), {0.6f * sizeA.x, -0.5f * sizeA.y});
    PlaceOn(*second, b.transform(), {-0.6f * sizeB.x, -0.5f * sizeB.y});
    handHeightMin = first->position().y;
    const auto secondRect = second->GetComponent<engine::ui::RectTransform>();
    // The height is kept in anchored units because MoveHand adds its arc in those units, while
    // handHeightMin is a world height.
    anchorHeight = secondRect ? secondRect->anchoredPosition().y : second->localPosition().y;
    const engine::Vector2 p1{first->position().x, first->position().y};
    const engine::Vector2 p2{second->position().x, second->position().y};
    // Half the gap is the reach of the swing to either side of the centre. Points at x 300 and 700
    // on one height give distance 200 and center 500, so the hand travels from 300 to 700.
    distance = engine::Vector2::Distance(p1, p2) / 2.0f;
    center = (p1.x + p2.x) / 2.0f;
    pathSelectionUIInitialized = true;
}

void Tutorial1::MoveHand() {
    if (!Pointer) return;
    // The value is an angle in degrees; at 150 per second a full swing there and back takes 2.4
    // seconds.
    value += 150.0f * engine::Time::deltaTime();
    Pointer->transform().SetPosition(
        {center + std::sin(value * kDegToRad) * distance, handHeightMin, 0.0f});
    // The world position fixes x, then the anchored height is replaced while that x is kept. The
    // absolute cosine makes an arc: at 0 degrees the hand is at the centre and 100 units up, at 90
    // degrees it is at the far end and back at anchorHeight.
    const auto anchored = Pointer->anchoredPosition();
    Pointer->SetAnchoredPosition(
        {anchored.x, std::abs(std::cos(value * kDegToRad)) * 100.0f + anchorHeight});
}

void Tutorial1::StartTutorial() {
    // A second call while the tutorial runs would throw it back to step 1, so it is ignored until
    // Dispose clears the flag.
    if (isTutorialStarted) return;
    isTutorialStarted = true;
    CloseAllHints();
    step = 1;
}

engine::Ref<engine::GameObject> Tutorial1::ScopeButton() {
    const auto view = TopBarViewModel::FindView();
    return view ? view->fpsOpenButton : engine::Ref<engine::GameObject>();
}

void Tutorial1::BeginLookAround() {
    if (lockSwipeToAim) return;
    step = 2;
    lockSwipeToAim = true;
    ShowHint(SwipeToLookAround, true);
    // The hook is added once and only if the button exists. It is in place from the start of step
    // 2, so a player who presses the scope button without swiping first goes straight to step 3.
    if (const auto button = ScopeButton(); button && !eventTrigger) {
        eventTrigger = button->AddComponent<PointerDownHook>();
        eventTrigger->onDown = [this] { OnScopeButtonDown(); };
    }
}

void Tutorial1::WaitForSwipe() {
    for (const auto& touch : engine::Input::touches()) {
        if (touch.phase == engine::TouchPhase::Began) ShowHint(SwipeToLookAround, false);
        if (touch.phase != engine::TouchPhase::Ended) continue;
        ShowHint(HoldToTakeAim, true);
        // The step changes before the button is looked up, so the swipe is finished with even when
        // there is no button to place the hint on.
        step = -1;
        const auto button = ScopeButton();
        if (!button) return;
        // The hint's two children go half a button height above and below its position: 60 units
        // each way for a button 120 high.
        const float half = SizeOf(*button).y / 2.0f;
        if (auto* above = ChildOf(HoldToTakeAim, 0))
            PlaceOn(*above, button->transform(), {0, half});
        if (auto* below = ChildOf(HoldToTakeAim, 1))
            PlaceOn(*below, button->transform(), {0, -half});
        return;
    }
}

void Tutorial1::OnScopeButtonDown() {
    CloseAllHints();
    step = 3;
    lockSwipeToAim = true;
    RemoveHook();
    ShowHint(HoldToTakeAim, false);
}

void Tutorial1::FindAndRelease() {
    const auto& waves = Managers::EnemyManager::Instance();
    // A missing manager counts as no enemies left. The hints are hidden now, and the teardown
    // follows in the next Update through step 4.
    if (!waves || waves->enemyList.empty()) {
        step = 4;
        ShowHint(FindEnemy, false);
        ShowHint(ReleaseToShoot, false);
        return;
    }
    const auto& gun = Controller::Gun::gun();
    const bool onTarget = gun && gun->CrosshairTarget();
    const bool scopeLive = FPSCamera && FPSCamera->isActiveAndEnabled();
    // The hint that does not apply is hidden first, so the two are not up together. The other one
    // shows only while the scope camera is live, which means lowering the scope hides both.
    ShowHint(onTarget ? FindEnemy : ReleaseToShoot, false);
    ShowHint(onTarget ? ReleaseToShoot : FindEnemy, scopeLive);
}

void Tutorial1::CloseAllHints() {
    for (const auto& hint :
         {SelectPath, SwipeToLookAround, HoldToTakeAim, FindEnemy, ReleaseToShoot})
        ShowHint(hint, false);
}

void Tutorial1::RemoveHook() {
    // The callback captures this overlay, so it is cleared before the component is destroyed; a
    // press that still reaches the hook then does nothing. Resetting the reference makes repeated
    // calls harmless, which matters because both Dispose and OnDestroy come here.
    if (auto* hook = eventTrigger.get()) hook->onDown = nullptr;
    if (eventTrigger) engine::Destroy(engine::Ref<engine::Component>(eventTrigger));
    eventTrigger.Reset();
}

void Tutorial1::Dispose() {
    CloseAllHints();
    isTutorialStarted = false;
    step = 0;
    lockSwipeToAim = false;
    RemoveHook();
    engine::Destroy(gameObject());
}

void Tutorial1::DestroyTutorial() {
    CloseAllHints();
    Dispose();
}

// The hook lives on the HUD's button, outside the overlay: it must not outlast it.
void Tutorial1::OnDestroy() {
    RemoveHook();
}

void Tutorial1::Describe(engine::Describer& d) {
    TutorialBaseBehaviour::Describe(d);
    d.Field("SelectPath", SelectPath)
        .Field("SwipeToLookAround", SwipeToLookAround)
        .Field("HoldToTakeAim", HoldToTakeAim)
        .Field("FindEnemy", FindEnemy)
        .Field("ReleaseToShoot", ReleaseToShoot)
        .Field("Pointer", Pointer)
        .Field("step", step);
    d.Receiver("DestroyTutorial", [this] { DestroyTutorial(); });
}

}  // namespace Behaviours::Tutorial
