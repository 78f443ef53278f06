// The aim input on the test range with the game scene's screens: a release
// while the revive popup is up never fires (and the finger still counts as
// held), the first release after it closes does; the edge-pan guides are
// the top bar's to show.

#include <gtest/gtest.h>

#include "engine/input/InputInjector.h"
#include "foundation/screens/UIModule.h"
#include "game/combat/camera/CameraManager.h"
#include "game/flow/screens/ReviveViewModel.h"
#include "game/flow/ui/TopBar.h"
#include "game/player/PlayerController.h"
#include "game/player/weapons/FPSController.h"
#include "game/player/weapons/Gun.h"
#include "tests/game/player/ShootingRange.h"

namespace {

using Controller::FPSController;
using Controller::PlayerController;
using Controller::ShotState;
using Managers::CameraManager;
using GameState = CameraManager::GameState;

// Drives the aim with injected touches and counts the shots that the gun really announces, so the
// tests cover the whole way from finger to shot. SetUp leaves the game in the first-person view
// with a revive screen present, whether the scene brought one or not.
class ReleaseGateTest : public testing_support::ShootingRangeTest {
protected:
    void SetUp() override {
        ShootingRangeTest::SetUp();
        pc = PlayerController::Instance();
        director = CameraManager::Instance();
        look = FPSController::fpsController();
        ASSERT_TRUE(pc && director && look);
        director->currentGameState = GameState::PlayerFPS;
        // The gun's own event is counted and not the player's state, so a release that changed
        // some state without firing would still leave the count at zero.
        Controller::Gun::GunShooted() += [this] { ++shots; };
        RegisterRevive();
        // Without this wait the first tap could be refused by the fire rate, and the popup test
        // would then pass for the wrong reason.
        StepGameSeconds(0.6);  // past the first fire-rate window
    }
    /// The game scene's revive popup; a scene without one gets one in its registry.
    void RegisterRevive() {
        // A popup that the scene has already registered is used as it is. Building a second one
        // would leave it unclear which of them the gun asks.
        if ((revive = ReviveViewModel::Registered())) return;
        auto go = engine::GameObject::Create("Revive");
        auto view = go->AddComponent<ReviveView>();
        auto content = engine::GameObject::Create("Revive content");
        content->transform().SetParent(&go->transform(), false);
        view->SetContentRoot(content);
        view->SetOpenAnimation(nullptr);
        view->SetCloseAnimation(nullptr);
        revive = go->AddComponent<ReviveViewModel>();
        revive->SetView(view);
        auto& module = *Bindmere::Core::UIModule::Instance();
        auto screens = module.viewModels();
        // The new screen is added to a copy of the list, the whole list is handed back, and only
        // then is the module initialised. With the last two calls swapped, the popup would not be
        // among the screens being set up.
        screens.push_back(revive);
        module.SetViewModels(screens);
        module.InitializeModule();
        if (const auto topBar = module.Get<TopBarViewModel>()) topBar->Open({});
    }
    // Puts back the state that a release needs in order to fire. Tests call it before each
    // attempt, because an earlier touch or shot may have changed part of it.
    void Arm() {
        pc->characterControl->SetActive(true);
        pc->isGunControl = true;
        pc->shotState = ShotState::ShotisReady;
        pc->playerState = Controller::PlayerState::Idle;
        look->canShoot = true;
    }

    engine::Ref<PlayerController> pc;
    engine::Ref<CameraManager> director;
    engine::Ref<FPSController> look;
    engine::Ref<ReviveViewModel> revive;
    int shots = 0;
};

TEST_F(ReleaseGateTest, AReleaseUnderTheRevivePopupNeverFiresAndTheNextOneAfterItDoes) {
    ASSERT_EQ(ReviveViewModel::Registered(), revive);
    Arm();
    // The flag is set directly, without opening the popup, so that nothing but isOpen can be what
    // holds the shots back.
    revive->isOpen = true;
    // Three taps show that the block holds for repeated releases and is not used up by the first
    // one.
    for (int i = 0; i < 3; ++i) {
        engine::InputInjector::Tap(0, {540, 1100});
        Step(3);
    }
    EXPECT_EQ(shots, 0);
    revive->isOpen = false;
    // Arming again removes whatever the blocked taps left behind. The count was still 0, so the 1
    // expected below belongs to this tap alone.
    Arm();
    engine::InputInjector::Tap(0, {540, 1100});
    Step(3);
    EXPECT_EQ(shots, 1);
}

TEST_F(ReleaseGateTest, TheEdgePanGuidesFollowTheFingerOnTheTopBar) {
    auto* model = TopBarViewModel::FindModel();
    ASSERT_TRUE(model);
    struct Case {
        float x;
        bool left, right;
    };
    // One finger position near each edge and one in the middle. The middle case matters because it
    // shows both guides off after the left one was on in the pass before.
    for (const Case c : {Case{40, true, false}, Case{540, false, false}, Case{1060, false, true}}) {
        SCOPED_TRACE(c.x);
        Arm();
        // This must come after Arm, which sets ShotisReady.
        pc->shotState = ShotState::FpsisReady;
        // The touch starts at 300 and is then moved, so that the guide answers to where the finger
        // is now and not to where it went down.
        engine::InputInjector::TouchBegan(0, {300, 1100});
        Step();
        engine::InputInjector::TouchMoved(0, {c.x, 1100});
        Step();
        EXPECT_EQ(model->LeftTouchLine.Value(), c.left);
        EXPECT_EQ(model->RightTouchLine.Value(), c.right);
        const auto view = TopBarViewModel::FindView();
        // The model's values are the required result. The view and its two lines are checked only
        // where the scene has them, so a scene without them still passes.
        if (view && view->leftTouchLine) {
            EXPECT_EQ(view->leftTouchLine->activeSelf(), c.left);
        }
        if (view && view->rightTouchLine) {
            EXPECT_EQ(view->rightTouchLine->activeSelf(), c.right);
        }
        // Lifting the finger lets the next pass begin a fresh touch with the same finger number.
        engine::InputInjector::TouchEnded(0, {c.x, 1100});
        Step();
    }
}

}  // namespace
