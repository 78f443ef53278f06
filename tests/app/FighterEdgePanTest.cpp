// The headless fighter at the screen's edge: when the drag runs out of room
// toward a target, the finger rests in the edge zone only while the pan
// brings the target toward the centre, steps out once it is there and fires
// on it in the same aim; an edge that pans the other way is left as soon as
// the picture shows the view turning away.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "app/lib/FighterEyes.h"
#include "engine/camera/Camera.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "game/flow/ui/TopBar.h"
#include "game/player/weapons/FPSController.h"
#include "support/FighterLevel.h"

namespace {

using Controller::FPSController;

class FighterEdgePanTest : public testing_support::FighterLevelTest {
protected:
    /// What the view did while the finger rested in the edge zone, up to a kill.
    struct Pans {
        bool killed = false;
        int frames = 0;
        /// The most frames in a row the view turned away from the side the
        /// nearest enemy lay on when that rest in the zone began.
        int awayRun = 0;
    };

    /// The first stop of "Levels/Outpost", its two riflemen in the list and
    /// the aim button up; the fighter plays.
    void ReachFirstStop() {
        StartFight("Levels/Outpost");
        ASSERT_TRUE(WaitForEnemies(2, 20.0));
        const auto aimButton = engine::FindObjectOfType<TopBarView>()->fpsOpenButton;
        ASSERT_TRUE(StepUntil([&] { return aimButton->activeInHierarchy(); }, 20.0));
    }

    Pans WatchUntilAKill(double seconds) {
        Pans pans;
        const int killsBefore = logs.Count("Enemy killed: ");
        float lastYaw = ViewYaw();
        float toward = 0;  // -1 left, 1 right
        bool wasPanning = false;
        int run = 0;
        pans.killed = StepUntil(
            [&] {
                const bool panning = FingerInEdgeZone();
                const float yaw = ViewYaw();
                if (panning && !wasPanning)
                    toward = NearestEnemyYaw(lastYaw) < lastYaw ? -1.0f : 1.0f;
                if (panning) ++pans.frames;
                run = panning && wasPanning && (yaw - lastYaw) * toward < 0 ? run + 1 : 0;
                pans.awayRun = std::max(pans.awayRun, run);
                wasPanning = panning;
                lastYaw = yaw;
                return logs.Count("Enemy killed: ") > killsBefore;
            },
            seconds);
        return pans;
    }

private:
    /// Sideways headings in degrees: the view's, and from the camera to `point`.
    [[nodiscard]] static float ViewYaw() {
        const engine::Vector3 forward = engine::Camera::main()->transform().forward();
        return std::atan2(forward.x, forward.z) * engine::Mathf::Rad2Deg;
    }
    [[nodiscard]] static float YawTo(const engine::Vector3& point) {
        const engine::Vector3 to = point - engine::Camera::main()->transform().position();
        return std::atan2(to.x, to.z) * engine::Mathf::Rad2Deg;
    }
    /// The heading of the enemy head nearest to the heading `yaw`.
    [[nodiscard]] static float NearestEnemyYaw(float yaw) {
        float best = 1e9f;
        for (const auto& enemy : Enemies()) {
            const float head = YawTo(enemy->transform().Find("Head")->position());
            if (std::fabs(head - yaw) < std::fabs(best - yaw)) best = head;
        }
        return best;
    }
    [[nodiscard]] static bool FingerInEdgeZone() {
        if (!engine::Input::GetMouseButton(0)) return false;
        const float x = engine::Input::mousePosition().x;
        const float width = static_cast<float>(engine::Screen::width());
        return x <= FPSController::kEdgeZone || x >= width - FPSController::kEdgeZone;
    }
};

TEST_F(FighterEdgePanTest, ATargetBeyondTheDragIsPannedOntoAndShotInOneAim) {
    ReachFirstStop();
    // The view was left turned far to the right of the rig's front: the
    // enemies lie beyond one drag to the left, and the left edge pans back
    // toward the front, over them.
    auto& look = *FPSController::fpsController();
    const auto turned = engine::Quaternion::Euler(0, 65, 0);
    look.FPSmain->transform().SetLocalRotation(turned);
    look.originalRotation = turned;
    const Pans pans = WatchUntilAKill(20.0);
    ASSERT_TRUE(pans.killed);
    EXPECT_GT(pans.frames, 10) << "the finger rested in the edge zone";
    EXPECT_EQ(pans.awayRun, 0) << "the view turned away from the enemies while panning";
    // A step out that turns the target back past the drag's reach pans once
    // more, that much further.
    EXPECT_GE(logs.Count("Headless fighter: panned onto "), 1);
    EXPECT_LE(logs.Count("Headless fighter: panned onto "), 2);
    EXPECT_EQ(logs.Count("grips again"), 0);
    EXPECT_EQ(logs.Count("Headless fighter: aiming at "), 1) << "one press of the aim button";
}

TEST_F(FighterEdgePanTest, AnEdgeThatPansAwayIsLeftAtOnceAndTheFingerGripsAgain) {
    ReachFirstStop();
    // The enemies stand far to the right, beyond one drag and beyond the
    // rig's front, toward which the right edge pans back: the wrong way.
    for (const auto& enemy : Enemies()) {
        auto& t = enemy->transform();
        t.SetPosition(t.position() + engine::Vector3{22.0f, 0.0f, 0.0f});
    }
    const Pans pans = WatchUntilAKill(30.0);
    ASSERT_TRUE(pans.killed);
    EXPECT_GE(logs.Count("Headless fighter: the edge pans away from the target; grips again"), 1);
    // The picture shows the view turning away at the next look, no sooner.
    EXPECT_LE(pans.awayRun, app::MakePictureEyes()->FramesBetweenLooks())
        << "the finger stayed in the zone while the view turned away";
    EXPECT_EQ(logs.Count("Headless fighter: panned onto "), 0);
}

}  // namespace
