// Detectors on the packaged stealth level "Levels/Checkpoint": two sentries
// whose view boxes reach the first cover (one patrols, one stands) and a
// guard without a detector. The player at that cover is seen only through
// the scope; a full meter alerts the wave and fails the level.

#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "game/combat/camera/CameraManager.h"
#include "game/combat/detectors/EnemyDetector.h"
#include "game/combat/enemies/EnemyAdvancedContoller.h"
#include "game/combat/world/splineMove.h"
#include "game/player/PlayerController.h"
#include "tests/game/combat/enemies/ScriptedFight.h"

namespace {

using EnemyDetectors::EnemyDetector;
using Managers::CameraManager;
using GameState = CameraManager::GameState;

class DetectorLevelTest : public testing_support::ScriptedFightTest {
protected:
    void SetUp() override {
        ScriptedFightTest::SetUp();
        StartLevel("Levels/Checkpoint");
        CountResults();
        auto& pc = *Controller::PlayerController::Instance();
        ASSERT_TRUE(StepUntil(
            [&] { return pc.playerState == Controller::PlayerState::Idle && pc.lookTarget; },
            10.0));
        ASSERT_TRUE(WaitForEnemies(3));
        for (const auto& enemy : Enemies())
            if (auto detector = enemy->GetComponent<EnemyDetector>()) {
                sentries.push_back(enemy);
                detector->OnEnemyAlert += engine::Delegate<void()>([this] { ++alerts; });
            }
        ASSERT_EQ(sentries.size(), 2u);
        StepGameSeconds(1.0);  // the arrival's view change settles
    }
    void ScopeOut() {
        Controller::PlayerController::Instance()->touchHold = false;
        Director().SetGameState(GameState::PlayerCover);
    }
    [[nodiscard]] static engine::Ref<EnemyDetector> DetectorOf(
        const engine::Ref<engine::GameObject>& e) {
        return e->GetComponent<EnemyDetector>();
    }
    [[nodiscard]] static float Fill(const engine::Ref<engine::GameObject>& e) {
        const auto detector = DetectorOf(e);
        return detector && detector->DetectorFillImage ? detector->DetectorFillImage->fillAmount()
                                                       : -1.0f;
    }
    [[nodiscard]] static bool MeterShown(const engine::Ref<engine::GameObject>& e) {
        const auto detector = DetectorOf(e);
        return detector && detector->DetectorFillImage &&
               detector->DetectorFillImage->transform().parent()->gameObject()->activeSelf();
    }
    /// The sentry whose meter runs (none: empty).
    [[nodiscard]] engine::Ref<engine::GameObject> Filling() const {
        for (const auto& s : sentries)
            if (Fill(s) > 0.0f) return s;
        return {};
    }
    std::vector<engine::Ref<engine::GameObject>> sentries;
    int alerts = 0;
};

TEST_F(DetectorLevelTest,
       SeenThroughTheScopeOneMeterFillsRedAndRaisesTheAlertOnceThenTheLevelFails) {
    // In the boxes, but not aiming: the player is not counted as seen.
    StepGameSeconds(1.0);
    for (const auto& s : sentries) {
        EXPECT_FALSE(DetectorOf(s)->PlayerDetected());
        EXPECT_FLOAT_EQ(Fill(s), 0.0f);
        EXPECT_FALSE(MeterShown(s));
    }
    ASSERT_TRUE(ScopeIn());
    StepGameSeconds(1.5);
    const auto seer = Filling();
    ASSERT_TRUE(seer);
    const auto other = seer == sentries[0] ? sentries[1] : sentries[0];
    EXPECT_NEAR(Fill(seer), 0.5f, 0.05f);
    EXPECT_TRUE(MeterShown(seer));
    const auto colour = DetectorOf(seer)->DetectorFillImage->color();
    EXPECT_EQ(colour, EnemyDetector::kPlayerColor);
    // Both see the player; the lock lets one meter run.
    EXPECT_TRUE(DetectorOf(other)->PlayerDetected());
    EXPECT_FLOAT_EQ(Fill(other), 0.0f);
    EXPECT_EQ(Waves().TriggeredEnemyHashCode, seer->GetInstanceID());
    EXPECT_EQ(alerts, 0);

    const auto meter = DetectorOf(seer)->DetectorFillImage->transform().parent()->gameObject();
    ASSERT_TRUE(StepUntil([&] { return alerts > 0; }, 1.7));
    EXPECT_EQ(alerts, 1);
    Step(2);
    EXPECT_FALSE(DetectorOf(seer));  // the detector removed itself with its meter
    EXPECT_FALSE(meter);
    EXPECT_TRUE(seer->GetComponent<Controller::EnemyAdvancedContoller>()->isTriggerAlert);
    EXPECT_TRUE(Waves().EnemiesAreAlerted);
    EXPECT_EQ(failReason, "Detected");
    // The other sentry is alerted now: its meter never runs.
    StepGameSeconds(4.0);
    EXPECT_EQ(alerts, 1);
    if (DetectorOf(other)) {
        EXPECT_FLOAT_EQ(Fill(other), 0.0f);
    }
}

TEST_F(DetectorLevelTest, LosingSightEmptiesTheMeterAndTheWalkResumesAfterOneSecondOfRealTime) {
    const auto patrol =
        sentries[0]->GetComponent<gameplay::splineMove>()->loopType == gameplay::LoopType::pingPong
            ? sentries[0]
            : sentries[1];
    const auto mover = patrol->GetComponent<gameplay::splineMove>();
    // Only the patrolling sentry looks this time (a body in its box would fill it too).
    const auto standing = patrol == sentries[0] ? sentries[1] : sentries[0];
    DetectorOf(standing)->SetEnabled(false);
    ASSERT_TRUE(
        StepUntil([&] { return mover->pathAnimation && mover->pathAnimation->IsPlaying(); }, 5.0));
    ASSERT_TRUE(ScopeIn());
    ASSERT_TRUE(StepUntil([&] { return Fill(patrol) >= 2.5f / 3.0f; }, 3.0));
    EXPECT_FALSE(mover->pathAnimation->IsPlaying());  // it stopped to search
    ScopeOut();
    ASSERT_TRUE(StepUntil([&] { return Fill(patrol) == 0.0f; }, 1.0));
    EXPECT_FALSE(MeterShown(patrol));
    EXPECT_FLOAT_EQ(DetectorOf(patrol)->Remaining(), DetectorOf(patrol)->DetectionTime);
    EXPECT_EQ(alerts, 0);
    EXPECT_FALSE(Waves().IsEnemyDetectionTriggered);

    // Slow motion: the resume waits real time, not game time.
    engine::Time::SetTimeScale(0.25f);
    const double real = engine::Time::realtimeSinceStartupAsDouble();
    ASSERT_TRUE(
        StepUntil([&] { return mover->pathAnimation && mover->pathAnimation->IsPlaying(); }, 1.0));
    EXPECT_NEAR(engine::Time::realtimeSinceStartupAsDouble() - real, 1.0, 0.1);
    engine::Time::SetTimeScale(1.0f);

    // A new sighting needs the whole time again.
    ASSERT_TRUE(ScopeIn());
    StepGameSeconds(2.5);
    EXPECT_EQ(alerts, 0);
    ASSERT_TRUE(StepUntil([&] { return alerts > 0; }, 1.0));
}

TEST_F(DetectorLevelTest, ABodyInTheBoxFillsTheMeterYellowWithoutTheScope) {
    // The guard stands in the standing sentry's box; its body stays there.
    engine::Ref<engine::GameObject> guard;
    for (const auto& enemy : Enemies())
        if (!enemy->GetComponent<EnemyDetector>()) guard = enemy;
    ASSERT_TRUE(guard);
    Shoot(guard, 100000);
    ASSERT_TRUE(StepUntil([&] { return static_cast<bool>(Filling()); }, 2.0));
    const auto seer = Filling();
    EXPECT_TRUE(DetectorOf(seer)->BodyDetected());
    EXPECT_FALSE(DetectorOf(seer)->PlayerDetected() && Director().IsLive(GameState::PlayerFPS));
    const auto colour = DetectorOf(seer)->DetectorFillImage->color();
    EXPECT_EQ(colour, EnemyDetector::kBodyColor);
    // The body settles on the ground (a bounce out of the box starts the meter again).
    ASSERT_TRUE(StepUntil([&] { return alerts > 0; }, 5.0));
    EXPECT_EQ(alerts, 1);
}

TEST_F(DetectorLevelTest, AKilledHolderReleasesTheLockAndTheOtherMeterStartsFromEmpty) {
    ASSERT_TRUE(ScopeIn());
    StepGameSeconds(2.0);
    const auto seer = Filling();
    ASSERT_TRUE(seer);
    const auto other = seer == sentries[0] ? sentries[1] : sentries[0];
    Shoot(seer, 100000);
    Step(2);
    EXPECT_FALSE(DetectorOf(seer));
    EXPECT_NE(Waves().TriggeredEnemyHashCode, seer->GetInstanceID());
    // The killing shot alerted no one: the second sentry now needs its full time.
    StepGameSeconds(2.5);
    EXPECT_GT(Fill(other), 0.7f);
    EXPECT_EQ(alerts, 0);
    ASSERT_TRUE(StepUntil([&] { return alerts > 0; }, 1.0));
    EXPECT_EQ(failReason, "Detected");
}

TEST_F(DetectorLevelTest, APlayerWhoShootsEachSentryBeforeItsMeterFillsWinsTheLevel) {
    auto& pc = *Controller::PlayerController::Instance();
    pc.Health = pc.maxHealth = 1000;
    EXPECT_TRUE(FightThrough(60.0));
    EXPECT_EQ(wins, 1);
    EXPECT_EQ(alerts, 0);
    EXPECT_TRUE(failReason.empty()) << failReason;
}

}  // namespace
