// The headless fighter on the authored levels: the aim button's press and the
// drag that turns the scope view, then whole levels played by the fighter
// through the touch input alone, won within a bound of game time, with each
// kill and each cleared wave in the log.

#include <gtest/gtest.h>

#include <string>

#include "engine/camera/Camera.h"
#include "engine/core/Screen.h"
#include "engine/input/InputInjector.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/combat/camera/CameraManager.h"
#include "game/flow/level/PlayerData.h"
#include "game/flow/ui/TopBar.h"
#include "game/player/PlayerController.h"
#include "game/player/weapons/Gun.h"
#include "support/FighterLevel.h"

namespace {

using Managers::CameraManager;
using GameState = CameraManager::GameState;

// Plays the finger by hand: the level is opened with StartLevel, and each test injects its own
// touches and counts the shots that follow.
class AimButtonTest : public testing_support::FighterLevelTest {
protected:
    void SetUp() override {
        FighterLevelTest::SetUp();
        StartLevel("Levels/Outpost");
        PlaceAimButton();
        Controller::Gun::GunShooted() += [this] { ++shots; };
    }
    [[nodiscard]] static engine::Ref<engine::GameObject> AimButton() {
        return engine::FindObjectOfType<TopBarView>()->fpsOpenButton;
    }
    [[nodiscard]] static engine::Vector2 AimButtonCentre() {
        return AimButton()->GetComponent<engine::ui::RectTransform>()->ScreenRect().center();
    }
    /// A finger on the aim button: the touch and its press on the UI.
    static void PressAimButton(engine::Vector2 at) {
        // The touch goes to the input and the press to the UI event system as two separate
        // injections. Both use finger id 0, which the moves and the lift must repeat to count as
        // the same finger.
        engine::InputInjector::TouchBegan(0, at);
        engine::ui::EventSystem::Current().InjectPointerDown(at, 0);
    }
    static void Lift(engine::Vector2 at) {
        engine::InputInjector::TouchEnded(0, at);
        engine::ui::EventSystem::Current().InjectPointerUp(at, 0);
    }
    int shots = 0;
};

TEST_F(AimButtonTest, HoldingTheAimButtonAndDraggingTurnsTheScopeViewAndTheLiftFires) {
    auto& director = *CameraManager::Instance();
    ASSERT_TRUE(StepUntil([&] { return AimButton()->activeInHierarchy(); }, 20));
    ASSERT_EQ(director.currentGameState, GameState::PlayerCover);
    // Read while the button is still shown, because the press hides it. Every later drag position
    // and the lift are worked out from this stored point.
    const engine::Vector2 press = AimButtonCentre();
    PressAimButton(press);
    Step(2);
    EXPECT_FALSE(AimButton()->activeSelf()) << "the press hides the aim button";
    ASSERT_TRUE(StepUntil([&] { return director.currentGameState == GameState::PlayerFPS; }, 3));
    // Without this wait, the view's own movement into the scope could be mistaken for a turn made
    // by the drag.
    StepGameSeconds(1.0);  // the scope view settles
    const auto cam = engine::Camera::main();
    const engine::Vector3 before = cam->transform().forward();
    // The finger slides 200 px up and 100 px to the left while held.
    for (int i = 1; i <= 20; ++i) {
        // Each position is an offset from the press, not from the previous move: i = 1 gives (-5,
        // 10) and i = 20 gives (-100, 200). One step per move spreads the drag over 20 frames.
        engine::InputInjector::TouchMoved(0, press + engine::Vector2{-5.0f * i, 10.0f * i});
        Step();
    }
    StepGameSeconds(0.3);
    const engine::Vector3 after = cam->transform().forward();
    // The forward vector has unit length, so near the horizon 0.01 in y is a little over half a
    // degree of pitch.
    EXPECT_GT(after.y, before.y + 0.01f) << "the scope view looks up with the finger";
    EXPECT_LT(after.x, before.x - 0.005f) << "and turns left with it";
    EXPECT_EQ(shots, 0) << "holding never fires";
    // The same point as the last move, so the lift adds no drag of its own.
    Lift(press + engine::Vector2{-100.0f, 200.0f});
    Step(3);
    EXPECT_EQ(shots, 1) << "the lift of the aim button's own finger fires once";
}

// One level and its expected result. The kill and wave counts are matched exactly, while the bound
// is only an upper limit.
struct LevelCase {
    const char* address;
    int enemies;
    int waves;
    double bound;        // game seconds
    int levelIndex = 0;  // levels completed before it (the saved progress)
};

class FighterWinsTest : public testing_support::FighterLevelTest,
                        public testing::WithParamInterface<LevelCase> {};

TEST_P(FighterWinsTest, TheFighterWinsTheLevelAsAPersonWould) {
    const LevelCase& c = GetParam();
    int won = 0;
    int lost = 0;
    // Either result ends the wait below, so a lost level fails at once on the counts instead of
    // running to its bound.
    LevelManager::LevelCompleted() +=
        [&](const LevelFinishedArgs& args) { ++(args.success ? won : lost); };
    // Written for every case, 0 included, so that no case relies on progress saved earlier.
    PlayerData::SetLastPlayedLevel(c.levelIndex);
    StartFight(c.address);
    // Taken after StartFight returns, so the recorded time leaves out whatever that call spends.
    const double start = Now();
    ASSERT_TRUE(StepUntil([&] { return won + lost > 0; }, c.bound))
        << "no end after " << c.bound << " s; kills: " << logs.Count("Enemy killed: ");
    EXPECT_EQ(won, 1);
    EXPECT_EQ(lost, 0);
    EXPECT_EQ(logs.Count("Enemy killed: "), c.enemies);
    EXPECT_EQ(logs.Count("Wave cleared: "), c.waves);
    EXPECT_GT(logs.Count("Headless fighter: fired at "), 0);
    RecordProperty("game_seconds", std::to_string(Now() - start));
}

class TapAimButtonTest : public testing_support::FighterLevelTest {};

TEST_F(TapAimButtonTest, AnAimButtonThatOpensTheScopeOnATapServesTooWithASecondTouch) {
    int won = 0;
    // Adds 1 for a win and 0 for a loss, so a lost level keeps stepping until the 120 s bound
    // fails the test.
    LevelManager::LevelCompleted() += [&](const LevelFinishedArgs& args) { won += args.success; };
    StartFight("Levels/Outpost", false);
    ASSERT_TRUE(StepUntil([&] { return won > 0; }, 120.0));
    EXPECT_EQ(logs.Count("Enemy killed: "), 5);
    EXPECT_EQ(logs.Count("Wave cleared: "), 2);
}

INSTANTIATE_TEST_SUITE_P(AuthoredLevels, FighterWinsTest,
                         testing::Values(LevelCase{"Levels/Outpost", 5, 2, 90.0},
                                         LevelCase{"Levels/Warehouse", 5, 2, 120.0},
                                         LevelCase{"Levels/Rooftops", 7, 3, 150.0},
                                         // The rail level at its place in the list.
                                         LevelCase{"Levels/Level1", 2, 1, 60.0, 10}),
                         [](const testing::TestParamInfo<LevelCase>& param) {
                             // GoogleTest allows no slash in a parameter name, so only the part
                             // after it is kept: "Levels/Outpost" becomes "Outpost".
                             std::string name = param.param.address;
                             return name.substr(name.find('/') + 1);
                         });

}  // namespace
