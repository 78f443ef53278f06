// Enemy edge markers and the target marker: placement and rotation per
// viewport point, markers only while the cover or scope view is live with
// enemies left, rebuilt at a death; the target marker's scale by distance;
// both kept inside the device's safe area.

#include <cmath>

#include <gtest/gtest.h>

#include "engine/camera/Camera.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/ui/Ui.h"
#include "foundation/utilities/ObjectPool.h"
#include "game/combat/camera/CameraManager.h"
#include "game/combat/feedback/IndicatorManager.h"
#include "game/combat/feedback/TargetIndicatorView.h"
#include "tests/engine/ui/UiTestSupport.h"
#include "tests/game/combat/enemies/EnemyLevel.h"

namespace {

using Managers::CameraManager;
using Managers::IndicatorManager;

// The safe area runs from x 100 to 980 and from y 80 to 2260, so its edges differ from the
// screen's on all four sides.
constexpr const char* kNotchedPhone = R"({
  "screenWidth": 1080, "screenHeight": 2340,
  "safeArea": {"x": 100, "y": 80, "width": 880, "height": 2180}
})";

/// Degrees between two angles, whichever way round.
float AngleGap(float a, float b) {
    // The remainder folds the difference into -180 to 180 before the sign is dropped, so 359 and 0
    // are 1 degree apart, not 359.
    return std::abs(std::remainder(a - b, 360.0f));
}

TEST(IndicatorPlacementTest, MarkersSitOnTheNearestEdgeAndPointTowardTheEnemy) {
    const engine::Rect screen{0, 0, 1080, 2340};
    struct Case {
        engine::Vector3 viewport;
        engine::Vector2 at;
        float rotation;
        bool shown;
    };
    // The expected position is the viewport point clamped to 0..1 and scaled to the rectangle:
    // (1.4, 0.25) becomes (1, 0.25), then (1080, 585). The expected rotation follows the overshoot
    // past the edge, not the direction from the centre: that same point lies below the centre yet
    // gives 0 degrees, because it overshoots only to the right. At (2, 2) the overshoot is equal
    // on both axes, hence 45.
    for (const Case c : {
             Case{{0.5f, 0.5f, 10}, {540, 1170}, -90.0f, false},  // on screen: hidden
             Case{{1.4f, 0.25f, 10}, {1080, 585}, 0.0f, true},    // off the right edge
             Case{{-0.3f, 0.5f, 10}, {0, 1170}, 180.0f, true},    // off the left edge
             Case{{0.5f, 1.8f, 10}, {540, 2340}, 90.0f, true},    // above
             Case{{0.25f, -0.6f, 10}, {270, 0}, -90.0f, true},    // below
             Case{{2.0f, 2.0f, 10}, {1080, 2340}, 45.0f, true},   // past a corner
         }) {
        const auto placement = IndicatorManager::Place(c.viewport, screen);
        EXPECT_FLOAT_EQ(placement.position.x, c.at.x) << c.viewport.x << "," << c.viewport.y;
        EXPECT_FLOAT_EQ(placement.position.y, c.at.y) << c.viewport.x << "," << c.viewport.y;
        EXPECT_NEAR(placement.rotation, c.rotation, 1e-4) << c.viewport.x << "," << c.viewport.y;
        EXPECT_EQ(placement.shown, c.shown) << c.viewport.x << "," << c.viewport.y;
    }
    // Inside a safe area the same points land on its edges, not the screen's.
    const engine::Rect safe{100, 80, 880, 2180};
    // The rectangle's origin has to be added: x is 100 + 1 * 880 = 980 and y is 80 + 0 * 2180 =
    // 80.
    const auto right = IndicatorManager::Place({1.4f, 0.0f, 10}, safe);
    EXPECT_FLOAT_EQ(right.position.x, 980.0f);
    EXPECT_FLOAT_EQ(right.position.y, 80.0f);
}

TEST(IndicatorPlacementTest, TheTargetMarkerScalesWithDistance) {
    // The samples fit distance / 35 capped at 1, except that at 10 the marker shrinks to nothing
    // instead of 10 / 35. The exact distance at which it vanishes, somewhere from 10 up to 15, is
    // not pinned here.
    EXPECT_FLOAT_EQ(TargetIndicatorView::ScaleForDistance(10), 0.0f);
    EXPECT_NEAR(TargetIndicatorView::ScaleForDistance(25), 0.714f, 0.001f);
    EXPECT_FLOAT_EQ(TargetIndicatorView::ScaleForDistance(15), 15.0f / 35.0f);
    EXPECT_FLOAT_EQ(TargetIndicatorView::ScaleForDistance(35), 1.0f);
    EXPECT_FLOAT_EQ(TargetIndicatorView::ScaleForDistance(50), 1.0f);
}

// Runs the markers in a real level, so the enemies, the camera switch and the deaths come from the
// game's own flow and not from hand-made state.
class EnemyMarkersTest : public testing_support::EnemyLevelTest {
protected:
    // An ASSERT in a helper leaves only the helper, so a missing manager stops this setup but not
    // the test that called it. The arrow template and the root are assigned before any frame is
    // stepped here.
    void StartOutpost() {
        StartLevel("Levels/Outpost");
        markers = IndicatorManager::Instance();
        ASSERT_TRUE(markers);
        auto arrowTemplate = engine::GameObject::Create("Arrow");
        arrowTemplate->AddComponent<engine::ui::RectTransform>();
        arrowTemplate->AddComponent<engine::ui::Image>();
        // The template stays inactive so it is never seen itself; the markers made for enemies are
        // checked to be active.
        arrowTemplate->SetActive(false);
        markers->ArrowTemplate = arrowTemplate;
        markers->Root = ui_test::MakeCanvas("Markers")->gameObject();
    }
    // Waits for both conditions in the same frame, two enemies in the list and the cover camera
    // live, because markers need enemies and that view together. The result must be asserted by
    // the caller, since running out of time is reported only through it.
    bool WaitForCover() {
        return StepUntil(
            [] {
                return Waves().enemyList.size() == 2 &&
                       CameraManager::Instance()->IsLive(CameraManager::GameState::PlayerCover);
            },
            20.0);
    }
    // Visibility is the image's enabled flag, not the object's active flag: a marker whose enemy
    // is on screen stays active with its image switched off.
    static bool Shown(const Managers::enemyIndicatorList& pair) {
        return pair.Indicator->GetComponent<engine::ui::Image>()->enabled();
    }
    engine::Ref<IndicatorManager> markers;
};

TEST_F(EnemyMarkersTest, MarkersFollowTheLiveEnemiesOnlyAtTheCover) {
    StartOutpost();
    Step(2);
    EXPECT_TRUE(markers->Markers().empty()) << "no markers while riding";
    ASSERT_TRUE(WaitForCover());
    StepGameSeconds(3.0);  // the enemies have reached their stops
    ASSERT_EQ(markers->Markers().size(), 2u);
    EXPECT_EQ(markers->Markers()[0].Enemy, Enemies()[0]);
    const auto camera = engine::Camera::main();
    // Each enemy needs an object of its own; a shared one would be moved by both.
    EXPECT_NE(markers->Markers()[0].Indicator, markers->Markers()[1].Indicator);
    for (const auto& pair : markers->Markers()) {
        EXPECT_TRUE(pair.Indicator->activeSelf());
        EXPECT_EQ(pair.Indicator->transform().parent(), &markers->Root->transform());
        const auto& enemy = pair.Enemy->transform();
        // The tracked point is 2.5 units above the enemy's origin along its own up axis. The test
        // has to use the same point, or an enemy near the screen edge could be judged differently
        // from its marker.
        const auto p = camera->WorldToViewportPoint(enemy.position() + enemy.up() * 2.5f);
        EXPECT_EQ(Shown(pair), p.x < 0 || p.x > 1 || p.y < 0 || p.y > 1)
            << "shown exactly while off screen: " << p.x << ", " << p.y;
    }
    // An enemy straight ahead has a hidden marker.
    Enemies()[0]->transform().SetPosition(camera->transform().position() +
                                          camera->transform().forward() * 20.0f -
                                          engine::Vector3{0, 2.5f, 0});
    // For an upright enemy, the 2.5 taken off its height cancels the raised tracking point, which
    // then lies on the camera's axis 20 units ahead, in the middle of the view.
    Step();
    EXPECT_FALSE(Shown(markers->Markers()[0]));
    // An enemy far to the right has its marker on the right edge, pointing right.
    auto& enemy = Enemies()[1]->transform();
    // The 20 units forward keep the enemy in front of the camera, so its viewport x is far above 1
    // without the complication of a point behind the view.
    enemy.SetPosition(camera->transform().position() + camera->transform().right() * 500.0f +
                      camera->transform().forward() * 20.0f);
    Step();
    const auto& far = markers->Markers()[1];
    EXPECT_TRUE(Shown(far));
    // The width equals the right edge only while the safe area begins at x = 0, as on this device;
    // the notched profile below has another origin.
    EXPECT_NEAR(far.Indicator->transform().position().x, engine::Screen::safeArea().width, 0.5f);
    EXPECT_LT(AngleGap(far.Indicator->transform().eulerAngles().z, 0.0f), 3.0f);

    // A death rebuilds the markers from the enemy list.
    const auto first = markers->Markers()[0].Indicator;
    // One shot with this amount is enough to kill. Any reference into the old marker list must not
    // be used after it, because the list is rebuilt.
    Shoot(Enemies()[0], 100000);
    Step(2);
    ASSERT_EQ(markers->Markers().size(), 1u);
    // The dead enemy has left the list, so index 0 now means the former second enemy, and the
    // single marker must be tied to that one.
    EXPECT_EQ(markers->Markers()[0].Enemy, Enemies()[0]);
    EXPECT_FALSE(markers->listReset);

    // A cover without markers, then the last death: none.
    markers->showIndicator = false;
    // Turning the flag off takes effect on the next frame, not at the assignment, so a step is
    // needed before looking.
    Step();
    EXPECT_TRUE(markers->Markers().empty());
    // The handle taken before the death still answers here, which shows that the object was
    // deactivated for reuse and not destroyed.
    EXPECT_FALSE(first->activeSelf()) << "back in the pool";
    markers->showIndicator = true;
    Step();
    // The remaining enemy gets its marker back without a new death or camera switch.
    EXPECT_EQ(markers->Markers().size(), 1u);
    Shoot(Enemies()[0], 100000);
    Step(2);
    EXPECT_TRUE(markers->Markers().empty());
}

TEST_F(EnemyMarkersTest, MarkersStayInsideTheDevicesSafeArea) {
    // The profile goes in before the relaunch and the level is started after it, so the level is
    // built on the new screen. The manager must be fetched again too, which StartOutpost does.
    SetDeviceProfile(kNotchedPhone);
    Relaunch();
    StartOutpost();
    ASSERT_TRUE(WaitForCover());
    StepGameSeconds(3.0);
    const auto camera = engine::Camera::main();
    auto& enemy = Enemies()[0]->transform();
    enemy.SetPosition(camera->transform().position() - camera->transform().right() * 500.0f +
                      camera->transform().forward() * 20.0f);
    Step();
    // Checked access makes an empty marker list fail with an exception instead of reading past the
    // end.
    const auto& pair = markers->Markers().at(0);
    EXPECT_TRUE(Shown(pair));
    // Clamped to the bare screen the marker would sit at x = 0, so 100 shows that the safe area
    // was used.
    EXPECT_NEAR(pair.Indicator->transform().position().x, 100.0f, 0.5f)
        << "on the safe area's left edge, clear of the notch";
    EXPECT_LT(AngleGap(pair.Indicator->transform().eulerAngles().z, 180.0f), 3.0f);
}

// Builds the target marker by hand: a camera, a HUD border the size of the screen, a marker 100
// wide with its arrow, and bare objects for target and player.
class TargetMarkerTest : public testing_support::RailLevelTest {
protected:
    void Build() {
        auto cameraObject = engine::GameObject::Create("Main Camera");
        cameraObject->SetTag("MainCamera");
        cameraObject->AddComponent<engine::Camera>();
        auto canvas = ui_test::MakeCanvas("HUD");
        auto border = ui_test::MakeRect("Border", canvas->transform(), {0, 0}, {1080, 2340});
        auto marker = ui_test::MakeRect("Marker", border->transform(), {0, 0}, {100, 100});
        auto arrow = ui_test::MakeRect("Arrow", marker->transform(), {0, 0}, {20, 20});
        targetObject = engine::GameObject::Create("Target");
        playerObject = engine::GameObject::Create("Player");
        // The marker is switched off while its view is added and wired, and on again at the end,
        // so the view first becomes active with all its references set.
        marker->SetActive(false);
        view = marker->AddComponent<TargetIndicatorView>();
        view->indicatorImage = marker->AddComponent<engine::ui::Image>();
        view->_indicatorDirectionImage = engine::RefTo(&arrow->transform());
        view->target = engine::RefTo(&targetObject->transform());
        view->player = engine::RefTo(&playerObject->transform());
        marker->SetActive(true);
    }
    engine::Ref<engine::GameObject> targetObject, playerObject;
    engine::Ref<TargetIndicatorView> view;
};

TEST_F(TargetMarkerTest, FollowsATargetOnScreenAndHoldsAnOffScreenOneAtTheSafeEdge) {
    SetDeviceProfile(kNotchedPhone);
    Relaunch();
    Build();
    // The player stays at the origin, so the target's z is also its distance: 25 gives a scale of
    // 25 / 35. Straight ahead lands on the screen centre (540, 1170), which is the safe area's
    // centre as well.
    targetObject->transform().SetPosition({0, 0, 25});
    Step();
    EXPECT_NEAR(view->transform().position().x, 540.0f, 0.5f);
    EXPECT_NEAR(view->transform().position().y, 1170.0f, 0.5f);
    EXPECT_FALSE(view->_indicatorDirectionImage->gameObject()->activeSelf());
    EXPECT_NEAR(view->transform().localScale().x, 25.0f / 35.0f, 1e-4);
    EXPECT_EQ(view->indicatorImage->color(), engine::Color::white());

    targetObject->transform().SetPosition({-300, 0, 25});
    Step();
    // At about 301 units away the scale is capped at 1, so half of the 100 wide marker is the full
    // 50 and its outer side touches the safe edge at 100.
    EXPECT_NEAR(view->transform().position().x, 100.0f + 50.0f, 0.5f)
        << "half the marker inside the safe area's left edge";
    EXPECT_TRUE(view->_indicatorDirectionImage->gameObject()->activeSelf());
    // The arrow's up axis points back toward the border's centre (to the right).
    const auto up = view->_indicatorDirectionImage->up();
    EXPECT_NEAR(up.x, 1.0f, 1e-3);

    targetObject->transform().SetPosition({0, 0, 10});
    Step();
    // At distance 10 the marker is hidden by scale alone.
    EXPECT_FLOAT_EQ(view->transform().localScale().x, 0.0f);

    view->target.Reset();
    Step();
    // The view keeps running without a target and clears the image's alpha instead of deactivating
    // the object.
    EXPECT_FLOAT_EQ(view->indicatorImage->color().a, 0.0f) << "no target: transparent";
}

}  // namespace
