// Path tweens on the virtual clock (1/60 s a frame): arc-length timing,
// waypoint reports, curves, jumps, locks, look-ahead and loops.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Time.h"
#include "engine/math/Quaternion.h"
#include "engine/tween/PathTween.h"
#include "support/EngineTest.h"

namespace {

using engine::PathMode;
using engine::PathType;
using engine::Vector3;

// Adding 0.5 before the cast rounds to the nearest frame instead of cutting down: 1.5 s gives
// 90.5, hence 90. Meant for times that are not negative.
int Frames(float seconds) {
    return static_cast<int>(seconds * 60.0f + 0.5f);
}

class PathTweenTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Launch();
    }
    // The tween reads and writes `pos` and logs waypoints in `reached`, both in the fixture. The
    // third argument makes `speed` units per second, so the duration follows from the path length.
    engine::PathTweenPtr Make(std::vector<Vector3> points, float speed,
                              PathType type = PathType::Linear) {
        auto t = engine::TweenPath(
            std::move(points), speed, true, type, PathMode::Full3D, 10, [this] { return pos; },
            [this](const Vector3& p) { pos = p; });
        // With a linear ease, distance grows evenly with time, which the frame counts in the tests
        // rely on.
        t->SetEase(engine::Ease::Linear);
        t->OnWaypointChange([this](int i) { reached.push_back(i); });
        return t;
    }
    Vector3 pos;
    std::vector<int> reached;
};

TEST_F(PathTweenTest, SpeedBasedPathPrependsTheStartAndReportsEachWaypointInOrder) {
    pos = {0.0f, 0.0f, -10.0f};
    auto t = Make({{0, 0, 0}, {10, 0, 0}, {20, 0, 0}}, 5.0f);
    // Builds the path from the current `pos` without waiting for a frame. The start differs from
    // the first point, so it becomes waypoint 0: 10 + 10 + 10 = 30 units, and 30 / 5 = 6 s.
    t->ForceInit();
    EXPECT_FLOAT_EQ(t->PathLength(), 30.0f);
    EXPECT_FLOAT_EQ(t->Duration(), 6.0f);
    EXPECT_EQ(t->WaypointCount(), 4);
    EXPECT_TRUE(reached.empty());  // building reports nothing
    Step(1);
    EXPECT_EQ(reached, (std::vector<int>{0}));
    // With the step above this makes 2 s, or 10 units: exactly waypoint 1.
    Step(Frames(2.0f) - 1);
    EXPECT_EQ(reached, (std::vector<int>{0, 1}));
    // A frame long enough to pass two waypoints reports both.
    engine::Time::SetTimeScale(300.0f);
    // One frame now lasts 300 / 60 = 5 s, which takes the tween from 2 s to beyond its end at 6 s.
    Step(1);
    EXPECT_EQ(reached, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_FALSE(t->IsActive());
    EXPECT_FLOAT_EQ(pos.x, 20.0f);
}

TEST_F(PathTweenTest, CatmullRomPassesThroughItsWaypointsOnACurve) {
    pos = {0, 0, 0};
    auto t = Make({{0, 0, 0}, {10, 0, 10}, {20, 0, 0}}, 5.0f, PathType::CatmullRom);
    t->ForceInit();
    // `pos` equals the first point, so nothing is prepended and index 1 is the middle waypoint.
    const float half = t->WaypointDistance(1);
    EXPECT_GT(t->PathLength(), 2.0f * std::sqrt(200.0f));  // longer than the chords
    const Vector3 mid = t->PointAtDistance(half);
    EXPECT_NEAR(mid.x, 10.0f, 1e-3f);
    EXPECT_NEAR(mid.z, 10.0f, 1e-3f);
    // On the straight chord x and z would be equal here.
    const Vector3 quarter = t->PointAtDistance(0.5f * half);
    EXPECT_GT(quarter.z, quarter.x);  // bulges outward off the chord
}

TEST_F(PathTweenTest, JumpToAWaypointReportsOnlyThatOne) {
    pos = {0, 0, 0};
    auto t = Make({{0, 0, 0}, {10, 0, 0}, {20, 0, 0}, {30, 0, 0}}, 5.0f);
    t->GoToWaypoint(2, true);
    EXPECT_EQ(reached, (std::vector<int>{2}));
    EXPECT_FLOAT_EQ(pos.x, 20.0f);
    // 20 of 30 units. Waypoint 1 was jumped over and is not reported.
    EXPECT_NEAR(t->ElapsedPercentage(), 2.0f / 3.0f, 1e-4f);
    // The last 10 units take 2 s; the extra frame covers rounding.
    Step(Frames(2.0f) + 1);
    EXPECT_EQ(reached, (std::vector<int>{2, 3}));
}

TEST_F(PathTweenTest, LockedAxesKeepTheirStartAndLookAheadFacesAlongThePath) {
    pos = {0, 3, 0};
    engine::Quaternion rot = engine::Quaternion::identity();
    auto t = Make({{0, 3, 0}, {10, 8, 0}}, 5.0f);
    t->SetLockPosition(engine::AxisY);
    t->SetLookAhead(
        0.1f, [&] { return rot; }, [&](const engine::Quaternion& q) { rot = q; });
    Step(30);
    EXPECT_FLOAT_EQ(pos.y, 3.0f);
    EXPECT_GT(pos.x, 0.5f);
    // The slope is (10, 5) before scaling, about (0.89, 0.45) as a direction. The lock holds the
    // position only, so the facing still tilts upward.
    const Vector3 facing = rot * Vector3::forward();
    EXPECT_GT(facing.x, 0.8f);  // along +x (and up the slope)
    EXPECT_GT(facing.y, 0.1f);
}

TEST_F(PathTweenTest, RestartLoopsReportTheEndThenStartAgainAndClosedLoopsComeHome) {
    pos = {0, 0, 0};
    auto t = Make({{0, 0, 0}, {10, 0, 0}}, 10.0f);
    t->SetLoops(2);
    // One loop takes 1 s, so this stops halfway through the second, after its start was reported.
    Step(Frames(1.5f));
    EXPECT_EQ(reached, (std::vector<int>{0, 1, 0}));
    // Ends the first tween so that it cannot write to `pos` or `reached` during the second half.
    t->Kill();

    reached.clear();
    pos = {0, 0, 0};
    auto loop = Make({{0, 0, 0}, {10, 0, 0}, {10, 0, 10}}, 10.0f);
    loop->SetCloseLoop();
    loop->ForceInit();
    // Two sides of 10 plus the closing diagonal back to the start.
    EXPECT_NEAR(loop->PathLength(), 20.0f + std::sqrt(200.0f), 1e-3f);
    Step(Frames(loop->Duration()) + 1);
    EXPECT_EQ(reached, (std::vector<int>{0, 1, 2}));  // the closing point is not a waypoint
    EXPECT_NEAR(pos.x, 0.0f, 1e-3f);
    EXPECT_NEAR(pos.z, 0.0f, 1e-3f);
}

}  // namespace
