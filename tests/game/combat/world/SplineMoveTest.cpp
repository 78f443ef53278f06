// The path mover on the virtual clock (1/60 s a frame): waypoint events and
// their times, loop modes, pauses, reverse, waypoint rotation, curved paths.

#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "game/combat/world/splineMove.h"
#include "platform/Platform.h"
#include "platform/paths/BezierPathManager.h"
#include "platform/paths/PathManager.h"
#include "support/EngineTest.h"

namespace {

using gameplay::LoopType;
using gameplay::splineMove;

// Drives splineMove frame by frame over small paths along x, then checks where the object stands
// and which waypoint events it raised, and when. MakePath builds the waypoints and MakeMover
// attaches a mover whose events append to hits; a test then sets its options, calls StartMove and
// steps the clock. Neighbouring waypoints are 10 units apart and the default speed is 5, so a
// straight span takes 2 s, or 120 frames, and the expected times follow from that. The fixture
// owns hits, so movers made in one test share it and a test with several movers has to clear it in
// between.
constexpr float kFrame = 1.0f / 60.0f;

int Frames(float seconds) {
    // Adding 0.5 before the cast rounds to the nearest frame, because the cast alone cuts the
    // fraction off: 1.0 s gives 60.5 and then 60. This holds for times that are not negative.
    return static_cast<int>(seconds * 60.0f + 0.5f);
}

// One raised event: the waypoint's index in the container, not its place in the walk, and the game
// time in seconds. A reversed walk over three waypoints is therefore recorded as 2, 1, 0.
struct Hit {
    int index;
    float time;
};

class SplineMoveTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Launch([](engine::TypeRegistry& types, engine::LoadHooks&) {
            platform::RegisterPlatformTypes(types);
            types.Register<splineMove>();
        });
    }

    // A plain path of waypoints 10 units apart along x, with the given yaw angles.
    template <class Container = platform::PathManager>
    engine::Ref<Container> MakePath(int count, std::vector<float> yaws = {}) {
        auto go = engine::GameObject::Create("Path");
        auto path = go->AddComponent<Container>();
        for (int i = 0; i < count; ++i) {
            auto wp = engine::GameObject::Create("Waypoint " + std::to_string(i));
            // Parenting is what puts the waypoint on the path, since no waypoint list is assigned
            // here.
            wp->transform().SetParent(&go->transform());
            wp->transform().SetPosition({10.0f * static_cast<float>(i), 0.0f, 0.0f});
            // The yaw list may be shorter than the path; waypoints beyond its end keep the
            // rotation they were created with.
            if (static_cast<std::size_t>(i) < yaws.size())
                wp->transform().SetRotation(
                    engine::Quaternion::Euler(0.0f, yaws[static_cast<std::size_t>(i)], 0.0f));
        }
        return path;
    }

    // The path needs its waypoints before this call, because the number of events is taken from it
    // here. The mover comes back idle, so a test can still change its settings before StartMove.
    engine::Ref<splineMove> MakeMover(const engine::Ref<platform::PathManager>& path) {
        auto go = engine::GameObject::Create("Mover");
        auto mover = go->AddComponent<splineMove>();
        mover->pathContainer = path;
        mover->pathType = engine::PathType::Linear;
        // One recorded event per waypoint, with the game time it fired at.
        for (int i = 0; i < path->GetWaypointCount(); ++i) {
            // The index is captured by value, so each handler keeps its own number, while all of
            // them write to the fixture's one list.
            auto event = std::make_shared<gameplay::WaypointEvent>();
            *event += engine::Delegate<void()>([this, i] {
                hits.push_back({i, engine::Time::time()});
            });
            mover->events.push_back(event);
        }
        return mover;
    }

    std::vector<int> Indexes() const {
        std::vector<int> out;
        for (const auto& h : hits) out.push_back(h.index);
        return out;
    }

    std::vector<Hit> hits;
};

TEST_F(SplineMoveTest, ThreeWaypointsAtSpeedFiveRaiseTheirEventsAtTwoAndFourSeconds) {
    auto mover = MakeMover(MakePath(3));
    mover->StartMove();
    Step(Frames(1.0f));
    EXPECT_NEAR(mover->transform().position().x, 5.0f, 1e-3f);
    // The second step tops the run up to 250 frames, 60 + 190, which is ten more than the 240 the
    // path needs. An event raised after the end would show up in the list below.
    Step(Frames(4.0f) - Frames(1.0f) + 10);

    ASSERT_EQ(Indexes(), (std::vector<int>{0, 1, 2}));
    // The start event gets a whole frame of tolerance, while the later ones must fall within half
    // a frame of their exact times.
    EXPECT_NEAR(hits[0].time, 0.0f, kFrame + 1e-4f);
    EXPECT_NEAR(hits[1].time, 2.0f, 0.5f * kFrame);
    EXPECT_NEAR(hits[2].time, 4.0f, 0.5f * kFrame);
    EXPECT_EQ(mover->currentPoint, 2);
    EXPECT_NEAR(mover->transform().position().x, 20.0f, 1e-4f);
    // Accepts both ways of being finished: no animation at all, or one that is no longer active.
    EXPECT_FALSE(mover->pathAnimation && mover->pathAnimation->IsActive());
}

TEST_F(SplineMoveTest, DurationBasedPathTakesTheGivenTime) {
    auto mover = MakeMover(MakePath(3));
    // In this mode speed is read as a duration: 20 units in 8 s is 2.5 units a second, which puts
    // the middle waypoint at 4 s.
    mover->timeValue = gameplay::TimeValue::time;
    mover->speed = 8.0f;  // seconds for the whole path
    mover->StartMove();
    Step(Frames(8.0f) + 2);
    ASSERT_EQ(Indexes(), (std::vector<int>{0, 1, 2}));
    EXPECT_NEAR(hits[1].time, 4.0f, 0.5f * kFrame);
    EXPECT_NEAR(hits[2].time, 8.0f, 0.5f * kFrame);
}

TEST_F(SplineMoveTest, LoopModesOrderTheWaypointsAsTheyShould) {
    struct Case {
        LoopType loop;
        std::vector<int> expected;  // first nine events in 10 s
    };
    // The modes differ at the turn. Loop jumps from 2 to 0 and raises both; pingPong starts a
    // second, reversed walk and so raises 2 twice; yoyo swings back within one walk and raises 2
    // once.
    const std::vector<Case> cases = {
        {LoopType::none, {0, 1, 2}},
        {LoopType::loop, {0, 1, 2, 0, 1, 2}},
        {LoopType::pingPong, {0, 1, 2, 2, 1, 0}},
        {LoopType::yoyo, {0, 1, 2, 1, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(engine::EnumToString(c.loop));
        // Events of the previous case would otherwise stand in front of this one's.
        hits.clear();
        auto mover = MakeMover(MakePath(3));
        mover->loopType = c.loop;
        mover->StartMove();
        Step(Frames(8.0f) + 4);
        auto got = Indexes();
        // Compares the leading events and drops later ones, because a looping mover goes on: loop
        // reaches waypoint 2 again at 8 s and may already have begun its third round within the
        // four extra frames.
        if (got.size() > c.expected.size()) got.resize(c.expected.size());
        EXPECT_EQ(got, c.expected);
        // A looping mover left running would go on adding events to the shared list during the
        // next case.
        mover->Stop();
    }
}

TEST_F(SplineMoveTest, PingPongRunsBackReversedAndMapsEventsToTheContainer) {
    auto mover = MakeMover(MakePath(3));
    mover->loopType = LoopType::pingPong;
    mover->StartMove();
    // One frame past the 4 s walk, so the turn has been made and the reverse flag can be read.
    Step(Frames(4.0f) + 1);
    EXPECT_TRUE(mover->reverse);
    Step(Frames(2.0f));
    // Back at x = 10 after two more seconds: waypoint 1 of the container, event 1.
    EXPECT_NEAR(mover->transform().position().x, 10.0f, 0.2f);
    EXPECT_EQ(mover->currentPoint, 1);
    EXPECT_EQ(hits.back().index, 1);
}

TEST_F(SplineMoveTest, RandomLoopVisitsEveryWaypointAndGoesOnFromTheLastOne) {
    auto mover = MakeMover(MakePath(4));
    mover->loopType = LoopType::random;
    mover->StartMove();
    // Four entries that form the set 0 to 3 can hold no duplicate, so the size check and the set
    // check together prove a true shuffle.
    ASSERT_EQ(mover->rndArray.size(), 4u);
    EXPECT_EQ(mover->rndArray.front(), 0);  // starts where it stands
    const std::set<int> first(mover->rndArray.begin(), mover->rndArray.end());
    EXPECT_EQ(first, (std::set<int>{0, 1, 2, 3}));
    // Cannot be 0, since 0 is at the front and appears once. The loop below can therefore tell a
    // new shuffle by its front as well as by its back. The longest first walk, 0, 3, 1, 2, covers
    // 60 units in 12 s, well inside the 40 s limit.
    const int lastOfFirstWalk = mover->rndArray.back();

    // Walk the first shuffle to its end: the next one starts from its last waypoint.
    for (int i = 0; i < Frames(40.0f) && mover->rndArray.back() == lastOfFirstWalk &&
                    mover->rndArray.front() == 0;
         ++i)
        Step();
    EXPECT_EQ(mover->rndArray.front(), lastOfFirstWalk);
    EXPECT_EQ(mover->currentPoint, lastOfFirstWalk);
    // The last point of a walk fires once, as the first point of the next.
    int repeats = 0;
    // The comparison adds 1 for a waypoint raised twice in a row. Starting at 1 keeps the look
    // back in range and skips an empty list.
    for (std::size_t i = 1; i < hits.size(); ++i) repeats += hits[i].index == hits[i - 1].index;
    EXPECT_EQ(repeats, 0);
}

TEST_F(SplineMoveTest, ReverseStartsAtTheFarEndAndStillFiresContainerEvents) {
    auto mover = MakeMover(MakePath(3));
    mover->reverse = true;
    mover->StartMove();
    Step(Frames(4.0f) + 2);
    EXPECT_EQ(Indexes(), (std::vector<int>{2, 1, 0}));
    EXPECT_NEAR(mover->transform().position().x, 0.0f, 1e-4f);
}

TEST_F(SplineMoveTest, TurningBackMidwayHeadsHomeWithoutFiringSkippedWaypoints) {
    auto mover = MakeMover(MakePath(3));
    mover->StartMove();
    Step(Frames(1.0f));  // x = 5, between waypoints 0 and 1
    // Turning round at x = 5 must neither move the object nor raise an event at once. The reversed
    // walk formally starts at waypoint 2, so 2 and 1 count as skipped, and the next event is
    // waypoint 0 after the 5 units home.
    mover->Reverse();
    EXPECT_TRUE(mover->reverse);
    EXPECT_NEAR(mover->transform().position().x, 5.0f, 1e-3f);
    EXPECT_EQ(Indexes(), (std::vector<int>{0}));
    Step(Frames(1.0f) + 2);
    EXPECT_NEAR(mover->transform().position().x, 0.0f, 1e-3f);
    ASSERT_EQ(Indexes(), (std::vector<int>{0, 0}));
    EXPECT_NEAR(hits[1].time, 2.0f, 1.0f / 30.0f);
}

TEST_F(SplineMoveTest, StartPointIsClampedAndMoveToPathReachesItFirst) {
    auto mover = MakeMover(MakePath(3));
    // Beyond the last index of three waypoints, so it is clamped to 2 and the mover starts at x =
    // 20.
    mover->startPoint = 7;
    mover->StartMove();
    EXPECT_EQ(mover->startPoint, 0);  // consumed by the jump
    Step();
    EXPECT_NEAR(mover->transform().position().x, 20.0f, 1e-3f);
    ASSERT_FALSE(hits.empty());
    EXPECT_EQ(hits.front().index, 2);

    hits.clear();
    auto walker = MakeMover(MakePath(3));
    walker->transform().SetPosition({0.0f, 0.0f, -10.0f});
    walker->moveToPath = true;
    walker->StartMove();
    // The approach is 10 units along z at speed 5, so it takes 2 s and raises no waypoint event of
    // its own. The flag is cleared on arrival, and the 4 s walk starts from there.
    Step(Frames(2.0f) + 2);  // 10 units to the start waypoint
    EXPECT_FALSE(walker->moveToPath);
    Step(Frames(4.0f) + 2);
    EXPECT_EQ(Indexes(), (std::vector<int>{0, 1, 2}));

    // Already standing on the start waypoint: the path itself starts at once.
    hits.clear();
    // The approach has zero length here, which must not keep the walk from starting or raise the
    // first event twice.
    auto onStart = MakeMover(MakePath(3));
    onStart->moveToPath = true;
    onStart->StartMove();
    Step(Frames(4.0f) + 3);
    EXPECT_EQ(Indexes(), (std::vector<int>{0, 1, 2}));
    EXPECT_NEAR(onStart->transform().position().x, 20.0f, 1e-3f);
}

TEST_F(SplineMoveTest, PauseHoldsUntilResumeOrItsDelay) {
    auto mover = MakeMover(MakePath(3));
    mover->StartMove();
    Step(Frames(1.0f));
    // A zero delay means no automatic resume: three seconds later the object is still at x = 5.
    mover->Pause(0.0f);
    Step(Frames(3.0f));
    EXPECT_NEAR(mover->transform().position().x, 5.0f, 1e-3f);
    mover->Resume();
    Step(Frames(1.0f));
    EXPECT_NEAR(mover->transform().position().x, 10.0f, 1e-3f);

    // A timed pause resumes after its delay of game time; a newer one replaces it.
    mover->Pause(2.0f);
    Step(Frames(1.0f));
    mover->Pause(3.0f);
    // Three seconds have now passed since the first timed pause. Had its resume survived, the
    // mover would have been running for a second and stood near x = 15 instead of 10.
    Step(Frames(2.0f));
    EXPECT_NEAR(mover->transform().position().x, 10.0f, 1e-3f);  // the 2 s resume was cancelled
    // Ends the second pause; the extra frame leaves room for the resume itself. The following
    // second of movement then covers 5 units.
    Step(Frames(1.0f) + 1);
    Step(Frames(1.0f));
    EXPECT_NEAR(mover->transform().position().x, 15.0f, 0.2f);

    // The enemy pause ignores its seconds.
    mover->EnemyPause(0.5f);
    const float held = mover->transform().position().x;
    Step(Frames(2.0f));
    EXPECT_FLOAT_EQ(mover->transform().position().x, held);
}

TEST_F(SplineMoveTest, ResumeOnAStoppedMoverOnlyLogs) {
    auto mover = MakeMover(MakePath(3));
    mover->StartMove();
    Step(10);
    mover->Stop();
    EXPECT_EQ(mover->pathAnimation, nullptr);
    // Stop has dropped the animation, so Resume has nothing to continue; it must log that and
    // leave the object where it is.
    mover->Resume();
    EXPECT_TRUE(logs.Contains("NULLL TWEEN"));
    const float x = mover->transform().position().x;
    Step(30);
    EXPECT_FLOAT_EQ(mover->transform().position().x, x);
}

TEST_F(SplineMoveTest, MissingPathWarnsAndEventsGrowButNeverShrink) {
    auto go = engine::GameObject::Create("Lonely");
    auto mover = go->AddComponent<splineMove>();
    mover->StartMove();
    EXPECT_TRUE(logs.Contains("Lonely has no path! Please set Path Container."));

    // Starts with three events from MakeMover. The longer path adds two, and the shorter one keeps
    // the surplus, so handlers already attached to later waypoints survive a change of path.
    auto longer = MakeMover(MakePath(3));
    longer->SetPath(MakePath(5));
    EXPECT_EQ(longer->events.size(), 5u);
    longer->SetPath(MakePath(2));
    EXPECT_EQ(longer->events.size(), 5u);
}

TEST_F(SplineMoveTest, ACopyTakesTheSettingsButNotTheRunningPath) {
    auto mover = MakeMover(MakePath(3));
    mover->speed = 7.0f;
    mover->StartMove();
    Step(10);
    auto clone = engine::Instantiate(mover->gameObject())->GetComponent<splineMove>();
    ASSERT_TRUE(clone);
    EXPECT_FLOAT_EQ(clone->speed, 7.0f);
    EXPECT_EQ(clone->pathAnimation, nullptr);
    // If the copy shared the running animation, this call would end the original's walk too, which
    // the last two checks would catch.
    clone->Stop();  // must not stop the original
    ASSERT_TRUE(mover->pathAnimation);
    EXPECT_TRUE(mover->pathAnimation->IsActive());
}

TEST_F(SplineMoveTest, SpeedChangesRescaleTheRunningPath) {
    auto mover = MakeMover(MakePath(3));
    mover->StartMove();
    // Called after StartMove, so it has to act on the walk in progress: 10 units in the first
    // second instead of 5.
    mover->ChangeSpeed(10.0f);
    Step(Frames(1.0f));
    EXPECT_NEAR(mover->transform().position().x, 10.0f, 1e-2f);
    mover->ChangeSpeed(0.0f);  // holds, never an endless time scale
    Step(Frames(1.0f));
    EXPECT_NEAR(mover->transform().position().x, 10.0f, 1e-2f);
    mover->SetOriginSpeed();
    EXPECT_FLOAT_EQ(mover->speed, 5.0f);

    // No frame is stepped after this call, so the checks see what the reset does immediately.
    mover->ResetToStart();
    EXPECT_FLOAT_EQ(mover->speed, 0.0f);
    EXPECT_EQ(hits.back().index, 0);
    EXPECT_NEAR(mover->transform().position().x, 0.0f, 1e-4f);
}

TEST_F(SplineMoveTest, WaypointRotationBlendsAndHoldsTheLastWaypointsOwnRotation) {
    // The closing span tells holding from blending. It is 20 units long and entered at 4 s, so at
    // 5 s a quarter of it is done: a blend towards the next waypoint would give a yaw of 67.5
    // forward and 22.5 in reverse, not 90 and 0.
    struct Case {
        bool reverse;
        float expectedYawOnClosingSpan;  // the last waypoint passed keeps its own rotation
    };
    for (const Case c : {Case{false, 90.0f}, Case{true, 0.0f}}) {
        SCOPED_TRACE(c.reverse ? "reverse" : "forward");
        auto mover = MakeMover(MakePath(3, {0.0f, 90.0f, 90.0f}));
        mover->pathMode = engine::PathMode::Ignore;
        mover->waypointRotation = gameplay::RotationType::all;
        mover->closeLoop = true;  // a span after the last waypoint
        mover->reverse = c.reverse;
        mover->StartMove();
        if (!c.reverse) {
            Step(Frames(1.0f));  // halfway from waypoint 0 to 1
            EXPECT_NEAR(mover->transform().eulerAngles().y, 45.0f, 1.0f);
        }
        // Brings both directions to 5 s in total, since the forward case has already used one
        // second.
        Step(Frames(5.0f) - (c.reverse ? 0 : Frames(1.0f)));  // on the closing span
        EXPECT_EQ(mover->currentPoint, c.reverse ? 0 : 2);
        EXPECT_TRUE(mover->pathAnimation && mover->pathAnimation->IsActive());
        EXPECT_NEAR(mover->transform().eulerAngles().y, c.expectedYawOnClosingSpan, 1.0f);
        mover->Stop();
    }
}

TEST_F(SplineMoveTest, BezierPathGivesDetailedPointsAndFiresPerWaypoint) {
    auto path = MakePath<platform::BezierPathManager>(3);
    path->pathDetail = 0.5f;  // 5 segments a span
    path->outHandles = {{0.0f, 0.0f, 5.0f}, {0.0f, 0.0f, 5.0f}};
    const auto points = path->GetPathPoints();
    // Two spans of 5 segments give 10 segments and 11 points, the shared middle point counted
    // once. Waypoint n is then point 5n, and a point between waypoints, such as 3, maps to -1.
    ASSERT_EQ(points.size(), 11u);
    EXPECT_NEAR(points[5].x, 10.0f, 1e-4f);
    EXPECT_NEAR(points[10].x, 20.0f, 1e-4f);
    EXPECT_GT(points[2].z, 0.5f);  // bent by the handle
    EXPECT_EQ(path->GetWaypointIndex(0), 0);
    EXPECT_EQ(path->GetWaypointIndex(3), -1);
    EXPECT_EQ(path->GetWaypointIndex(5), 1);
    EXPECT_EQ(path->GetWaypointIndex(10), 2);
    EXPECT_EQ(path->GetPointIndex(2), 10);

    path->customDetail = true;
    // Details per span replace the common one: 0.2 gives 2 segments and 1.0 gives 10, so there are
    // 13 points and waypoint 1 moves from point 5 to point 2.
    path->segmentDetail = {0.2f, 1.0f};
    EXPECT_EQ(path->GetPathPoints().size(), 13u);
    EXPECT_EQ(path->GetWaypointIndex(2), 1);

    auto mover = MakeMover(path);
    mover->StartMove();
    // The curve is longer than the straight 20 units, so the run gets 10 s instead of 4. Thirteen
    // path points still raise three events, because points between waypoints have none.
    Step(Frames(10.0f));
    EXPECT_EQ(Indexes(), (std::vector<int>{0, 1, 2}));
}

}  // namespace
