// The packaged path-choice level "Levels/Crossroads": the player runs to the
// fork, one lane is drawn toward each branch, and the choice (pressed as the
// popup's button does) brings that branch's waves and rides its path to a win.

#include <gtest/gtest.h>

#include "engine/core/SceneManager.h"
#include "engine/render/Renderer.h"
#include "foundation/screens/UIModule.h"
#include "game/combat/camera/CameraManager.h"
#include "game/combat/enemies/EnemyController.h"
#include "game/combat/world/Decoration.h"
#include "game/combat/world/splineMove.h"
#include "game/flow/level/LevelBehaviour.h"
#include "game/flow/screens/SelectionViewModel.h"
#include "game/player/Cover.h"
#include "game/player/PathControllers.h"
#include "game/player/PlayerController.h"
#include "platform/paths/PathManager.h"
#include "tests/game/combat/enemies/EnemyLevel.h"

namespace {

using Controller::PlayerController;
using Controller::PlayerState;

// Plays the Crossroads level up to its fork and checks the drawn lanes, the choice and the ride
// along the chosen branch. The fixture starts the level and keeps the player and the level root,
// whose PPathA and PPathB hold the covers of the branches. Each test first steps until both lanes
// exist, and index 0 belongs to branch A and index 1 to branch B throughout. The parameterised
// suite then plays one branch to its end, so its checks depend on the game time already spent
// since the choice.
class PathChoiceLevelTest : public testing_support::EnemyLevelTest {
protected:
    void SetUp() override {
        EnemyLevelTest::SetUp();
        StartLevel("Levels/Crossroads");
        pc = PlayerController::Instance();
        ASSERT_TRUE(pc && level);
        root = LevelManager::Instance()->CurrentLevel;
        ASSERT_TRUE(root && root->PPathA && root->PPathB);
    }
    // The two lanes are the sign that the player has arrived. The result must be checked, since it
    // is false when 15 s pass without them.
    bool ReachFork() {
        return StepUntil([&] { return pc->WaypointLanes.size() == 2; }, 15.0);
    }
    // Being idle is not enough: the player must also have a look target, which marks a stop where
    // there is something to face.
    bool AtStopCover() const { return pc->playerState == PlayerState::Idle && pc->lookTarget; }
    static engine::Vector3 CoverAt(const Controller::SelectionWPController& branch, std::size_t i) {
        return branch.CoverTemplateList.at(i)->transform().position();
    }

    engine::Ref<PlayerController> pc;
    engine::Ref<LevelBehaviour> root;
};

// Each lane has two points, both raised by 0.03. Point 1 lies at the second cover, and point 0
// lies 0.2 from the first cover in the direction of the second, so the line starts just beyond the
// first cover.
TEST_F(PathChoiceLevelTest, TheForkDrawsARunningLaneTowardTheFirstTwoCoversOfEachBranch) {
    ASSERT_TRUE(ReachFork());
    EXPECT_TRUE(Enemies().empty());  // nothing to fight before the choice
    // Once the choice camera has blended in, the path-choice popup is up.
    const auto popup = Bindmere::Core::UIModule::Instance()->Get<SelectionViewModel>();
    ASSERT_TRUE(popup);
    EXPECT_TRUE(StepUntil([&] { return popup->isActive; }, 5.0));
    const engine::Vector3 up{0, 0.03f, 0};
    // Same order as the lanes, so one index serves for both lists.
    const Controller::SelectionWPController* branches[] = {root->PPathA.get(), root->PPathB.get()};
    for (std::size_t i = 0; i < 2; ++i) {
        const auto line = pc->WaypointLanes[i]->GetComponent<engine::LineRenderer>();
        ASSERT_TRUE(line);
        ASSERT_EQ(line->positionCount(), 2);
        const auto c0 = CoverAt(*branches[i], 0);
        const auto c1 = CoverAt(*branches[i], 1);
        EXPECT_LT((line->GetPosition(1) - (c1 + up)).magnitude(), 1e-4f) << i;
        EXPECT_LT((line->GetPosition(0) - (c0 + up + (c1 - c0).normalized() * 0.2f)).magnitude(),
                  1e-4f)
            << i;
    }
    // Branch A leads to the left (negative x) and branch B to the right, which pins down which
    // lane belongs to which side.
    EXPECT_LT(pc->WaypointLanes[0]->GetComponent<engine::LineRenderer>()->GetPosition(1).x, 0.0f);
    EXPECT_GT(pc->WaypointLanes[1]->GetComponent<engine::LineRenderer>()->GetPosition(1).x, 0.0f);

    const auto scroller = pc->WaypointLanes[0]->GetComponent<Decoration::KestrelleSelectionLine>();
    ASSERT_TRUE(scroller);
    // A frame is stepped first so that the scroller has its material before the offset is read.
    Step();
    ASSERT_TRUE(scroller->lineMaterial);
    const float before = scroller->lineMaterial->mainTextureOffset().x;
    StepGameSeconds(0.5);
    // The texture runs toward smaller x by more than 0.4 in 0.5 s, which makes the lane seem to
    // move.
    EXPECT_LT(scroller->lineMaterial->mainTextureOffset().x, before - 0.4f);

    // The decoration is alive: the lamp flickers, the rays face the sun.
    auto* lamp = level->transform().Find("Fork Lamp");
    ASSERT_TRUE(lamp);
    EXPECT_LE(lamp->gameObject()->GetComponent<engine::Light>()->intensity(), 1.5f);
    auto* rays = level->transform().Find("Light Rays");
    auto* sun = level->transform().Find("Sun");
    ASSERT_TRUE(rays && sun);
    EXPECT_LT(engine::Quaternion::Angle(rays->rotation(), sun->rotation()), 0.01f);
}

// Cuts branch A to one cover and empties branch B, then draws the lanes again. A single cover
// gives one point right above it, without the 0.2 shift since there is no direction to follow. No
// covers give a lane with no points, yet the lane object still exists, so the list keeps its two
// entries.
TEST_F(PathChoiceLevelTest, ShortBranchesGetShortLanesAndANewForkReplacesTheOldLanes) {
    ASSERT_TRUE(ReachFork());
    // A copy of the list, because the redraw replaces the entries in WaypointLanes and the old
    // lanes could not be checked otherwise.
    const auto first = pc->WaypointLanes;
    root->PPathA->CoverTemplateList.resize(1);
    root->PPathB->CoverTemplateList.clear();
    pc->ShowWaypointLanes();
    Step();
    EXPECT_FALSE(first[0]);
    EXPECT_FALSE(first[1]);
    ASSERT_EQ(pc->WaypointLanes.size(), 2u);
    const auto a = pc->WaypointLanes[0]->GetComponent<engine::LineRenderer>();
    const auto b = pc->WaypointLanes[1]->GetComponent<engine::LineRenderer>();
    ASSERT_EQ(a->positionCount(), 1);
    EXPECT_LT((a->GetPosition(0) - (CoverAt(*root->PPathA, 0) + engine::Vector3{0, 0.03f, 0}))
                  .magnitude(),
              1e-4f);
    EXPECT_EQ(b->positionCount(), 0);
}

// One run of the suite: the branch to choose and the name of the spawn point that must open first
// on it.
struct Side {
    bool a;
    const char* firstWave;
};

class PathChoiceSideTest : public PathChoiceLevelTest,
                           public ::testing::WithParamInterface<Side> {};

// Follows one choice in the order of its timing: the list of lanes is emptied within the call, the
// other lane is gone a frame later, the ride starts after 0.3 s and the chosen lane disappears
// after 1 s. Two waves at two stops then lead to the win.
TEST_P(PathChoiceSideTest, TheChosenLaneBringsItsWavesAndItsPathToAWin) {
    const Side side = GetParam();
    int successes = 0;
    LevelManager::LevelCompleted() += [&successes](const LevelFinishedArgs& args) {
        if (args.success) ++successes;
    };
    ASSERT_TRUE(ReachFork());
    // Copied before the choice, which empties the player's own list while the chosen lane lives on
    // for a second.
    const auto lanes = pc->WaypointLanes;
    const auto& branch = side.a ? root->PPathA : root->PPathB;

    const auto popup = Bindmere::Core::UIModule::Instance()->Get<SelectionViewModel>();
    ASSERT_TRUE(popup && StepUntil([&] { return popup->isActive; }, 5.0));
    side.a ? popup->Model().SelectAPath() : popup->Model().SelectBPath();  // the button's call
    const auto& chosen = lanes[side.a ? 0 : 1];
    const auto& other = lanes[side.a ? 1 : 0];
    EXPECT_TRUE(pc->WaypointLanes.empty());
    // Index 0 no longer exists here, so the call has to cope with an empty list.
    pc->DestroyWaypointLanes(0);  // a second choice has nothing left to address
    EXPECT_EQ(
        chosen->GetComponent<engine::LineRenderer>()->colorGradient().colorKeys().front().color,
        (engine::Color{0, 1, 0, 1}));
    Step();
    EXPECT_FALSE(other);
    EXPECT_TRUE(chosen);

    // The chosen branch's first wave opens at once.
    const auto& enemies = *Controller::EnemyController::enemy();
    // The whole list of spawn points must be that of the chosen branch, not only its first entry.
    EXPECT_EQ(Waves().enemySpawnPos(), side.a ? enemies.enemyPosListA : enemies.enemyPosListB);
    ASSERT_FALSE(Waves().enemySpawnPos().empty());
    EXPECT_EQ(Waves().enemySpawnPos().front()->name(), side.firstWave);
    EXPECT_TRUE(Waves().enemySpawnPos().front()->activeSelf());
    ASSERT_TRUE(WaitForEnemies(2));
    // Branch A lies at negative x, so the side on which the enemies stand proves that the right
    // wave came.
    for (const auto& enemy : Enemies())
        EXPECT_EQ(enemy->transform().position().x < 0.0f, side.a) << enemy->name();

    // 0.3 s later the player rides the branch; the chosen lane is gone after 1 s.
    StepGameSeconds(0.35);
    EXPECT_EQ(pc->playerPath->pathContainer.get(),
              branch->GetComponent<platform::PathManager>().get());
    // With the 0.35 s before it this makes 1.15 s since the choice, just past the lane's last
    // second.
    StepGameSeconds(0.8);
    EXPECT_FALSE(chosen);
    ASSERT_TRUE(StepUntil([&] { return AtStopCover(); }, 15.0));
    EXPECT_LT((pc->transform().position() - CoverAt(*branch, 1)).magnitude(), 0.1f);

    // Shooting what the player faces clears the branch and wins the level.
    ClearWave();
    ASSERT_TRUE(WaitForEnemies(1, 6.0));
    ASSERT_TRUE(
        StepUntil([&] { return AtStopCover() && pc->transform().position().z > 40.0f; }, 20.0));
    EXPECT_LT((pc->transform().position() - CoverAt(*branch, 2)).magnitude(), 0.1f);
    ClearWave();
    StepGameSeconds(2.0);
    // Exactly one success: the level must be won, and the win must not be announced twice.
    EXPECT_EQ(successes, 1);
}

INSTANTIATE_TEST_SUITE_P(Lanes, PathChoiceSideTest,
                         ::testing::Values(Side{true, "A Wave1"}, Side{false, "B Wave1"}),
                         [](const auto& p) { return p.param.a ? "A" : "B"; });

}  // namespace
