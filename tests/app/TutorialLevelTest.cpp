// Tutorials: the overlay made only at its level while the aiming tutorial is
// not done; the walkthrough's steps following a person's touches on the
// packaged tutorial level up to the win; the aiming hints; the weapon-swap
// pointer.

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "app/lib/HeadlessPlayer.h"
#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "game/combat/camera/CameraManager.h"
#include "game/combat/feedback/tutorial/ArcherTutorialBehaviour.h"
#include "game/combat/feedback/tutorial/Tutorial1.h"
#include "game/combat/feedback/tutorial/Tutorial2.h"
#include "game/flow/level/PlayerData.h"
#include "game/player/PlayerController.h"
#include "game/player/weapons/AimReticle.h"
#include "game/player/weapons/Gun.h"
#include "support/TutorialLevel.h"

namespace {

using Behaviours::Tutorial::ArcherTutorialBehaviour;
using Behaviours::Tutorial::Tutorial1;
using Behaviours::Tutorial::Tutorial2;
using Managers::CameraManager;

class TutorialsTest : public testing_support::TutorialLevelTest {
protected:
    [[nodiscard]] engine::Ref<Tutorial1> Walkthrough() const {
        return tutorials->tutorial ? engine::Ref<Tutorial1>(tutorials->tutorial.As<Tutorial1>())
                                   : engine::Ref<Tutorial1>();
    }
    static bool Shown(const engine::Ref<engine::GameObject>& hint) {
        return hint && hint->activeSelf();
    }
    /// As a person looks for a target: once the scope view has settled, drags
    /// the held finger toward where the enemy shows until `onTarget`; false after 4 s.
    bool DragOntoTheEnemy(int finger, engine::Vector2 at, const std::function<bool()>& onTarget) {
        const auto camera = engine::Camera::main();
        lastFinger = at;
        StepGameSeconds(0.6);  // the scope view comes up
        for (int frame = 0; frame < 240; ++frame) {
            if (onTarget()) return true;
            if (Waves().enemyList.empty()) return false;
            const auto* head = Waves().enemyList.front()->transform().Find("Head");
            if (!head) return false;
            const auto p = camera->WorldToScreenPoint(head->position());
            const engine::Vector2 off{p.x - engine::Screen::width() / 2.0f,
                                      p.y - engine::Screen::height() / 2.0f};
            // The view turns with the finger: drag toward the enemy, a little each frame.
            at = at + engine::Vector2{std::clamp(off.x * 0.1f, -20.0f, 20.0f),
                                      std::clamp(off.y * 0.1f, -20.0f, 20.0f)};
            engine::InputInjector::TouchMoved(finger, at);
            lastFinger = at;
            Step();
        }
        return onTarget();
    }
    engine::Vector2 lastFinger{};
};

TEST_F(TutorialsTest, TheOverlayIsMadeOnlyAtItsLevelWhileTheAimingTutorialIsNotDone) {
    StartWithTutorial();
    struct Case {
        int lastPlayed;
        bool done;
        bool made;
    };
    engine::Ref<Behaviours::Tutorial::TutorialBaseBehaviour> previous;
    for (const Case c : {Case{0, false, true}, Case{1, false, false}, Case{0, false, true},
                         Case{0, true, false}, Case{3, true, false}}) {
        PlayerData::SetLastPlayedLevel(c.lastPlayed);
        PlayerData::SetDidArcherTutorial(c.done);
        tutorials->Initialize();
        Step();
        EXPECT_FALSE(previous) << "the last level's overlay goes at the next level";
        EXPECT_EQ(static_cast<bool>(tutorials->tutorial), c.made)
            << "level index " << c.lastPlayed << " done " << c.done;
        if (tutorials->tutorial) {
            EXPECT_EQ(tutorials->tutorial->transform().parent(),
                      &UIManager::Instance()->InGamePanel->transform());
            EXPECT_TRUE(tutorials->tutorial->gameObject()->activeInHierarchy());
        }
        previous = tutorials->tutorial;
    }
}

TEST_F(TutorialsTest, APersonFollowingThePromptsOfTheTutorialLevelWins) {
    PlayerData::SetLastPlayedLevel(0);
    StartWithTutorial();
    int wins = 0;
    LevelManager::LevelCompleted() += [&wins](const LevelFinishedArgs& args) {
        if (args.success) ++wins;
    };
    LoadLevelAlone("Levels/Tutorial");
    auto walkthrough = Walkthrough();
    ASSERT_TRUE(walkthrough) << "the level's overlay is made when it has loaded";
    EXPECT_EQ(walkthrough->Step(), 0);
    Step(10);
    EXPECT_EQ(walkthrough->Step(), 0) << "riding to the cover";

    // At the cover: "swipe to look around".
    ASSERT_TRUE(StepUntil([&] { return walkthrough->Step() == 2; }, 20.0));
    EXPECT_TRUE(CameraManager::Instance()->IsLive(CameraManager::GameState::PlayerCover));
    EXPECT_TRUE(Shown(walkthrough->SwipeToLookAround));
    ASSERT_TRUE(StepUntil([] { return Waves().enemyList.size() == 1; }, 5.0));

    // The swipe: the hint goes with the finger down, "hold to take aim" comes with it up.
    engine::InputInjector::TouchBegan(1, {400, 1200});
    Step();
    EXPECT_FALSE(Shown(walkthrough->SwipeToLookAround));
    engine::InputInjector::TouchMoved(1, {430, 1200});
    Step();
    engine::InputInjector::TouchEnded(1, {430, 1200});
    Step();
    EXPECT_EQ(walkthrough->Step(), -1);
    EXPECT_TRUE(Shown(walkthrough->HoldToTakeAim));

    // "Hold to take aim": the finger goes down on the aim button and stays; the
    // scope opens and shows "find the enemy" until the reticle is on him.
    const auto aim = TopBarViewModel::FindView()->fpsOpenButton;
    ASSERT_TRUE(StepUntil([&] { return aim->activeInHierarchy(); }, 3.0));
    const engine::Vector2 press = testing_support::PressPoint(*aim);
    testing_support::FingerDown(press);
    Step();
    EXPECT_EQ(walkthrough->Step(), 3);
    EXPECT_FALSE(Shown(walkthrough->HoldToTakeAim));
    ASSERT_TRUE(StepUntil([&] { return Shown(walkthrough->FindEnemy); }, 3.0))
        << "the scope view, not yet on the enemy";
    EXPECT_FALSE(Shown(walkthrough->ReleaseToShoot));

    // The held finger drags the view onto the enemy until "release to shoot" shows; then it lifts.
    ASSERT_TRUE(DragOntoTheEnemy(0, press, [&] { return Shown(walkthrough->ReleaseToShoot); }))
        << "the reticle reaches the enemy";
    EXPECT_FALSE(Shown(walkthrough->FindEnemy));
    const auto rifleman = Waves().enemyList.front();
    testing_support::FingerUp(lastFinger);
    ASSERT_TRUE(StepUntil([&] { return !walkthrough; }, 10.0))
        << "the overlay goes when no enemy is left";
    EXPECT_TRUE(Waves().enemyList.empty());
    ASSERT_TRUE(StepUntil([&] { return wins == 1; }, 30.0));
    // The body stays, but its root box went with the rig: it stops no later shot.
    ASSERT_TRUE(rifleman);
    EXPECT_FALSE(rifleman->GetComponent<engine::Collider>());
}

}  // namespace

namespace {

TEST_F(TutorialsTest, TheHeadlessFighterFollowsTheSwipePromptAndWinsTheTutorialLevel) {
    PlayerData::SetLastPlayedLevel(0);
    StartWithTutorial();
    int wins = 0;
    LevelManager::LevelCompleted() += [&wins](const LevelFinishedArgs& args) {
        if (args.success) ++wins;
    };
    LoadLevelAlone("Levels/Tutorial");
    // Both halves: the screen half hands the fighter's touches to the UI, as a device does.
    app::HeadlessPlayer::Install(engine::Engine::Get());
    auto walkthrough = Walkthrough();
    ASSERT_TRUE(walkthrough);
    std::vector<int> steps{walkthrough->Step()};
    ASSERT_TRUE(StepUntil(
        [&] {
            if (walkthrough && walkthrough->Step() != steps.back())
                steps.push_back(walkthrough->Step());
            return wins == 1;
        },
        60.0));
    Step(2);
    EXPECT_EQ(steps, (std::vector<int>{0, 1, 2, -1, 3, 4})) << "every step, the swipe included";
    EXPECT_FALSE(walkthrough) << "the overlay went with the last enemy";
    EXPECT_TRUE(logs.Contains("Headless fighter: swiped as the prompt asks"));
}

}  // namespace
