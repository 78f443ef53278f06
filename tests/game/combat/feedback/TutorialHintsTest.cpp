// The aiming hints the director drives, the weapon-swap pointer, and the
// kept gun recoil.

#include <cmath>

#include <gtest/gtest.h>

#include "engine/core/Exceptions.h"
#include "engine/core/Time.h"
#include "engine/ui/Ui.h"
#include "foundation/screens/UIModule.h"
#include "game/combat/camera/GunRecoil.h"
#include "game/combat/feedback/tutorial/ArcherTutorialBehaviour.h"
#include "game/combat/feedback/tutorial/Tutorial2.h"
#include "game/flow/level/PlayerData.h"
#include "game/flow/ui/TopBar.h"
#include "game/player/weapons/AimReticle.h"
#include "support/Fingers.h"
#include "support/RailLevel.h"

namespace {

using Behaviours::Tutorial::ArcherTutorialBehaviour;
using Behaviours::Tutorial::Tutorial2;

// Makes an inactive child with a RectTransform. Starting inactive matters, because a hint found
// active later must have been opened by the code under test.
engine::Ref<engine::GameObject> Hint(const std::string& name, engine::GameObject& parent) {
    auto hint = engine::GameObject::Create(name);
    hint->transform().SetParent(&parent.transform());
    hint->AddComponent<engine::ui::RectTransform>();
    hint->SetActive(false);
    return hint;
}

// Sets up the overlay with its four hints and a reticle whose right-hand image is the only part
// the tests change.
class AimingHintsTest : public testing_support::RailLevelTest {
protected:
    void SetUp() override {
        RailLevelTest::SetUp();
        StartGame(false);
        auto overlay = engine::GameObject::Create("ArcherTutorial");
        hints = overlay->AddComponent<ArcherTutorialBehaviour>();
        hints->holdAnimation = Hint("Hold", *overlay);
        hints->lookAroundAnimation = Hint("LookAround", *overlay);
        hints->EnemyFindAnimation = Hint("FindEnemy", *overlay);
        hints->releaseAnimation = Hint("Release", *overlay);
        auto reticleObject = engine::GameObject::Create("Reticle");
        // The reticle is inactive until its image is assigned, so it is not active with the
        // reference still unset.
        reticleObject->SetActive(false);
        reticle = reticleObject->AddComponent<Controller::AimReticle>();
        reticle->TRight = Hint("TRight", *reticleObject)->AddComponent<engine::ui::Image>();
        reticleObject->SetActive(true);
    }
    /// Which hints show: hold, look around, find the enemy, release.
    [[nodiscard]] std::array<bool, 4> Showing() const {
        // Comparing all four flags at once also catches a hint that was left open when another one
        // opened.
        return {hints->holdAnimation->activeSelf(), hints->lookAroundAnimation->activeSelf(),
                hints->EnemyFindAnimation->activeSelf(), hints->releaseAnimation->activeSelf()};
    }
    // The hints take the colour of this image as the sign that the shot is on target, so the tests
    // set the colour instead of aiming at an enemy.
    void Green(bool green) {
        reticle->TRight->SetColor(green ? engine::Color{0, 1, 0, 1} : engine::Color::white());
    }
    engine::Ref<ArcherTutorialBehaviour> hints;
    engine::Ref<Controller::AimReticle> reticle;
};

using Shown = std::array<bool, 4>;

TEST_F(AimingHintsTest, TheHintsFollowTheAimAndTheFindEnemyHintComesAfterThreeSeconds) {
    EXPECT_EQ(ArcherTutorialBehaviour::_ArcherTutorial(), hints);
    hints->onStart();
    EXPECT_EQ(Showing(), (Shown{true, false, false, false}));
    // The colour must be set before OnAim, which reads it during the call: the same OnAim(true)
    // opens the release hint when green and closes everything when white.
    Green(true);
    hints->OnAim(true);
    EXPECT_EQ(Showing(), (Shown{false, false, false, true})) << "over the target: release only";
    Green(false);
    hints->OnAim(true);
    EXPECT_EQ(Showing(), (Shown{false, false, false, false})) << "a target not yet green: none";
    EXPECT_TRUE(hints->allClosed);

    hints->OnAim(false);
    EXPECT_EQ(Showing(), (Shown{false, true, false, false})) << "off the target: look around";
    // The wait is three seconds of game time: at 2.9 the hint must still be closed, and the extra
    // 0.2 brings the clock to 3.1.
    StepGameSeconds(2.9);
    EXPECT_FALSE(hints->EnemyFindAnimation->activeSelf());
    StepGameSeconds(0.2);
    EXPECT_EQ(Showing(), (Shown{false, true, true, false}));
    EXPECT_TRUE(hints->enemyFind);
    // Once found, the next look-away goes to the find-enemy hint at once.
    hints->OnAim(false);
    // The call closes all hints first and opens the next one in a later frame, so right after it
    // nothing shows.
    EXPECT_EQ(Showing(), (Shown{false, false, false, false}));
    Step(2);
    EXPECT_EQ(Showing(), (Shown{false, false, true, false}));
}

TEST_F(AimingHintsTest, TheBulletCameraClosesEveryHintAndNoPendingStepReopensOne) {
    // Looking away starts the three-second wait for the find-enemy hint, which gives Initialize
    // something pending to cancel.
    hints->OnAim(false);
    hints->Initialize();  // the bullet-follow camera is live
    EXPECT_EQ(Showing(), (Shown{false, false, false, false}));
    EXPECT_TRUE(hints->allClosed);
    // 3.5 s is past the three-second mark, so a wait that had survived would have reopened a hint
    // by now.
    StepGameSeconds(3.5);
    EXPECT_EQ(Showing(), (Shown{false, false, false, false}));
    EXPECT_TRUE(hints->allClosed);
    EXPECT_THROW(hints->StartTutorial(), engine::Exception) << "the director drives this overlay";
}

TEST_F(AimingHintsTest, TheDirectorsFrameDrivesTheHintsAndAClearedWaveEndsTheTutorialForGood) {
    Green(true);
    // Judging by the cases here, the arguments are scoped, on target and following the shot, in
    // that order. With all three false no hint opens, even though the reticle is green.
    ArcherTutorialBehaviour::DirectorFrame(false, false, false);
    EXPECT_EQ(Showing(), (Shown{false, false, false, false})) << "no scope, no follow: nothing";
    ArcherTutorialBehaviour::DirectorFrame(true, true, false);
    EXPECT_EQ(Showing(), (Shown{false, false, false, true})) << "scoped on a target: release";
    // Following the shot closes the release hint that the frame before had opened.
    ArcherTutorialBehaviour::DirectorFrame(false, false, true);
    EXPECT_EQ(Showing(), (Shown{false, false, false, false})) << "the kill shot followed";
    EXPECT_TRUE(hints->allClosed);

    ArcherTutorialBehaviour::FinishIfLive();  // the first cleared wave, or a retry
    EXPECT_TRUE(PlayerData::DidArcherTutorial());
    // The finished flag is set during the call, but the overlay object is gone only after a frame.
    Step();
    EXPECT_FALSE(hints) << "the overlay goes";
    ArcherTutorialBehaviour::FinishIfLive();  // nothing left: harmless
    // These static calls look for a live overlay themselves, so the director can keep calling them
    // after the tutorial has ended.
    ArcherTutorialBehaviour::DirectorFrame(true, false, false);
}

TEST_F(AimingHintsTest, WithTheTutorialDoneOnlyTheReleaseHintCloses) {
    // The first call opens the hold hint while the tutorial is still to be done. The second, after
    // the flag is set, returns without touching it, which is why the hint is still open.
    hints->onStart();
    PlayerData::SetDidArcherTutorial(true);
    hints->onStart();
    EXPECT_TRUE(hints->holdAnimation->activeSelf()) << "nothing changes once done";
    Green(true);
    hints->OnAim(true);
    // A green target would open this hint in a running tutorial; with the flag set it stays
    // closed.
    EXPECT_FALSE(hints->releaseAnimation->activeSelf());
    EXPECT_FALSE(hints->lookAroundAnimation->activeSelf());
}

class SwapPointerTest : public testing_support::RailLevelTest {};

TEST_F(SwapPointerTest, TheMaskWaitsForTheButtonThenAPressRemovesTheOverlay) {
    StartGame(false);
    Bindmere::Core::UIModule::Instance()->Get<TopBarViewModel>()->Open({});
    const auto swap = TopBarViewModel::FindView()->changeWeapon;
    // The button is hidden before the overlay exists, so the pointer's first frames find nothing
    // to point at.
    swap->SetActive(false);
    auto overlay = engine::GameObject::Create("Tutorial2");
    overlay->AddComponent<engine::ui::RectTransform>();
    auto canvas = overlay->AddComponent<engine::ui::Canvas>();
    canvas->SetSortingOrder(-1);  // under the HUD, so the press reaches the button
    auto pointer = overlay->AddComponent<Tutorial2>();
    // Makes an inactive hint under the overlay and returns its RectTransform, the type the pointer
    // and blocker fields hold.
    auto rectOf = [&](const std::string& name) {
        return Hint(name, *overlay)->GetComponent<engine::ui::RectTransform>();
    };
    pointer->Pointer = rectOf("Pointer");
    pointer->Particle = rectOf("Particle");
    pointer->BlockerTop = rectOf("Top");
    pointer->BlockerBottom = rectOf("Bottom");
    pointer->BlockerLeft = rectOf("Left");
    pointer->BlockerRight = rectOf("Right");
    pointer->InfoText = Hint("Info", *overlay);
    // Several frames pass, to show that the pointer keeps waiting and does not give up or start
    // early.
    Step(3);
    EXPECT_FALSE(pointer->isInitialized) << "waits for the button";
    EXPECT_FALSE(pointer->InfoText->activeSelf());

    swap->SetActive(true);
    // The pointer checks for the button every frame it waits, so a single step after the button
    // appears is enough.
    Step();
    EXPECT_TRUE(pointer->isInitialized);
    EXPECT_TRUE(pointer->InfoText->activeSelf());
    EXPECT_TRUE(pointer->BlockerLeft->gameObject()->activeSelf());
    const auto button = swap->transform().position();
    // The blockers leave a gap around the button, measured in units of 140: the top one starts 14
    // above the button's position, the bottom one 154 below it and the left one 154 to its left.
    // The right one is 168 high, which is exactly the 14 + 154 between top and bottom.
    EXPECT_NEAR(pointer->BlockerTop->transform().position().y, button.y + 0.1f * 140, 0.5f);
    EXPECT_NEAR(pointer->BlockerBottom->transform().position().y, button.y - 1.1f * 140, 0.5f);
    EXPECT_NEAR(pointer->BlockerLeft->transform().position().x, button.x - 1.1f * 140, 0.5f);
    EXPECT_FLOAT_EQ(pointer->BlockerRight->sizeDelta().y, 1.2f * 140);

    int swaps = 0;
    // A listener on the real button counts the presses, so the test can tell a press that reached
    // it from one the overlay swallowed.
    swap->GetComponent<engine::ui::Button>()->onClick().AddListener([&swaps] { ++swaps; });
    // Down and up fall in separate frames, as with a real finger, and the two steps after them
    // give the overlay time to be removed.
    testing_support::FingerDown(testing_support::PressPoint(*swap));
    Step();
    testing_support::FingerUp(testing_support::PressPoint(*swap));
    Step(2);
    EXPECT_EQ(swaps, 1);
    EXPECT_FALSE(pointer) << "the press removes the overlay";
}

class GunRecoilTest : public testing_support::RailLevelTest {};

TEST_F(GunRecoilTest, AKickReturnsToRestByItsFractionEachPhysicsStep) {
    auto gun = engine::GameObject::Create("Gun");
    auto part = engine::GameObject::Create("Slide");
    part->transform().SetParent(&gun->transform());
    auto recoil = gun->AddComponent<Miscellaneous::Gun::GunRecoil>();
    // The static accessor hands back the component just added, so other code can reach the gun's
    // recoil without a reference to it.
    EXPECT_EQ(Miscellaneous::Gun::GunRecoil::recoil(), recoil);
    recoil->RecoilPositionTranform = engine::RefTo(&part->transform());
    recoil->RecoilKickBack = {0.1f, 0.2f, 1.0f};
    recoil->Recoil = 10.0f;  // 0.2 of the way back per 0.02 s step
    recoil->PositionDampTime = 5.0f;
    for (int i = 0; i < 20; ++i) {
        // The offset is cleared before each shot so that every kick is measured alone. The
        // sideways and upward parts are only checked against their limits, over 20 shots, while
        // the backward part must be the full 1.0 each time.
        recoil->CurrentRecoil = {};
        recoil->Fire();
        EXPECT_LE(std::abs(recoil->CurrentRecoil.x), 0.1f);
        EXPECT_LE(std::abs(recoil->CurrentRecoil.y), 0.2f);
        EXPECT_FLOAT_EQ(recoil->CurrentRecoil.z, 1.0f);
    }
    // A plain offset of 1 on one axis replaces the varying kick, so the decay can be compared with
    // an exact value.
    recoil->CurrentRecoil = {0, 0, 1};
    StepGameSeconds(0.1);  // five physics steps
    // Each step keeps 0.8 of the offset, so five steps leave 0.8 to the fifth, about 0.328.
    EXPECT_NEAR(recoil->CurrentRecoil.z, std::pow(0.8f, 5.0f), 1e-3);
    // The part is moved with damping and lags behind the offset, so only the direction is checked.
    EXPECT_GT(part->transform().localPosition().z, 0.0f) << "the part follows the offset";
    // Another 100 steps shrink the offset far below the tolerance of 0.0001.
    StepGameSeconds(2.0);
    EXPECT_NEAR(recoil->CurrentRecoil.z, 0.0f, 1e-4) << "back at rest";
}

}  // namespace
