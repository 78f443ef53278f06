/*
 * Feeds events to the InputInjector and checks what Input reports frame by frame. Injected events
 * wait in a queue until Step runs the frame that takes them, so tests inject first, step, then
 * read. A trailing number on a move delays it by that many frames, which lets one block of calls
 * script several frames. Both sides are reached through static calls, so the fixture launches the
 * engine for each test, and one test checks that a relaunch clears keys, touches, queued events
 * and settings.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Exceptions.h"
#include "engine/input/Input.h"
#include "engine/input/InputInjector.h"
#include "support/EngineTest.h"

namespace {

using engine::Input;
using engine::InputInjector;
using engine::KeyCode;
using engine::TouchPhase;
using engine::Vector2;

class InputTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Launch();
    }
};

struct KeyFrame {
    bool held, down, up;
};

TEST_F(InputTest, DownAndUpLastExactlyOneFrame) {
    InputInjector::PressKey(KeyCode::Escape);
    // PressKey spreads over two frames: held and down in the first, up in the second when the key
    // no longer counts as held, and nothing in the third.
    const std::vector<KeyFrame> expected = {
        {true, true, false}, {false, false, true}, {false, false, false}};
    for (std::size_t frame = 0; frame < expected.size(); ++frame) {
        Step();
        SCOPED_TRACE("frame " + std::to_string(frame));
        EXPECT_EQ(Input::GetKey(KeyCode::Escape), expected[frame].held);
        EXPECT_EQ(Input::GetKeyDown(KeyCode::Escape), expected[frame].down);
        EXPECT_EQ(Input::GetKeyUp(KeyCode::Escape), expected[frame].up);
        EXPECT_EQ(Input::GetKeyDown("escape"), expected[frame].down);
        EXPECT_EQ(Input::anyKeyDown(), expected[frame].down);
    }
}

TEST_F(InputTest, HeldKeyStaysDownWithoutRepeatingTheDown) {
    InputInjector::KeyDown(KeyCode::Space);
    Step();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
    // The down edge belongs to the first frame alone, while the held state carries on.
    Step(5);
    EXPECT_TRUE(Input::GetKey(KeyCode::Space));
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Space));
    EXPECT_TRUE(Input::anyKey());
}

// Taken in a single frame, the down and up would cancel out and a quick press would be lost. The
// up moves to the next frame so that both edges can be seen.
TEST_F(InputTest, DownAndUpQueuedForOneFrameSpillOverToTheNext) {
    InputInjector::KeyDown(KeyCode::A);
    InputInjector::KeyUp(KeyCode::A);
    InputInjector::MouseButtonDown(1);
    InputInjector::MouseButtonUp(1);
    Step();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::A));
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::A));
    Step();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::A));
    EXPECT_TRUE(Input::GetMouseButtonUp(1));
    EXPECT_FALSE(Input::GetMouseButton(1));
    // The frame created for the spilled events has been used up and leaves nothing queued.
    EXPECT_EQ(InputInjector::PendingFrames(), 0);
}

TEST_F(InputTest, KeyNamesAndEnumNames) {
    struct Case {
        std::string_view name;
        KeyCode key;
        std::string_view enumName;
    };
    // Key names and enum names are separate vocabularies: the digit key is "0" in one and "Alpha0"
    // in the other.
    const Case cases[] = {
        {"a", KeyCode::A, "A"},
        {"z", KeyCode::Z, "Z"},
        {"0", KeyCode::Alpha0, "Alpha0"},
        {"1", KeyCode::Alpha1, "Alpha1"},
        {"9", KeyCode::Alpha9, "Alpha9"},
        {"escape", KeyCode::Escape, "Escape"},
        {"space", KeyCode::Space, "Space"},
        {"return", KeyCode::Return, "Return"},
        {"up", KeyCode::UpArrow, "UpArrow"},
        {"left", KeyCode::LeftArrow, "LeftArrow"},
        {"f1", KeyCode::F1, "F1"},
        {"f12", KeyCode::F12, "F12"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name));
        EXPECT_EQ(engine::KeyFromName(c.name), c.key);
        EXPECT_EQ(engine::KeyName(c.key), c.name);
        EXPECT_EQ(engine::EnumToString(c.key), c.enumName);
        KeyCode parsed{};
        EXPECT_TRUE(engine::EnumTryParse(c.enumName, parsed));
        EXPECT_EQ(parsed, c.key);
    }
    // Key names are lower case, so the enum's spelling finds nothing. Reading a key by an unknown
    // name throws instead of returning false.
    EXPECT_FALSE(engine::KeyFromName("Escape").has_value());
    EXPECT_THROW((void)Input::GetKey("no such key"), engine::ArgumentException);
}

TEST_F(InputTest, SwipeRunsThroughEveryPhaseWithDeltas) {
    // Three moves make five frames: the touch begins, moves by a third of the way each time, (10,
    // 5), and ends where the last move left it, hence the zero delta.
    InputInjector::Swipe(3, {0, 0}, {30, 15}, 3);
    struct Expected {
        TouchPhase phase;
        Vector2 position, delta;
    };
    const Expected frames[] = {
        {TouchPhase::Began, {0, 0}, {0, 0}},    {TouchPhase::Moved, {10, 5}, {10, 5}},
        {TouchPhase::Moved, {20, 10}, {10, 5}}, {TouchPhase::Moved, {30, 15}, {10, 5}},
        {TouchPhase::Ended, {30, 15}, {0, 0}},
    };
    for (const auto& f : frames) {
        Step();
        SCOPED_TRACE(engine::EnumToString(f.phase));
        ASSERT_EQ(Input::touchCount(), 1);
        const auto t = Input::GetTouch(0);
        EXPECT_EQ(t.fingerId, 3);
        EXPECT_EQ(t.phase, f.phase);
        EXPECT_EQ(t.position, f.position);
        EXPECT_EQ(t.deltaPosition, f.delta);
    }
    Step();
    EXPECT_EQ(Input::touchCount(), 0);
    // The ended touch is gone one frame later, so index 0 is already out of range.
    EXPECT_THROW((void)Input::GetTouch(0), engine::ArgumentOutOfRangeException);
}

TEST_F(InputTest, UntouchedFingerIsStationaryWithZeroDelta) {
    InputInjector::TouchBegan(0, {5, 5});
    InputInjector::TouchMoved(0, {8, 9}, 1);
    // The frames are begin, move and one without an event. In that last one the finger keeps its
    // position but loses the delta of the move.
    Step(3);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Vector2{0, 0}));
    EXPECT_EQ(Input::GetTouch(0).position, (Vector2{8, 9}));
}

TEST_F(InputTest, TouchSimulationDrivesMouseButtonZero) {
    InputInjector::Tap(0, {40, 60});
    Step();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::mousePosition(), (engine::Vector3{40, 60, 0}));
    Step();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));

    // With simulation off the second tap still counts as a touch, but the button stays up and the
    // pointer remains where the first tap left it.
    Input::SetSimulateMouseWithTouches(false);
    InputInjector::Tap(0, {90, 90});
    Step();
    EXPECT_EQ(Input::touchCount(), 1);
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::mousePosition(), (engine::Vector3{40, 60, 0}));
}

TEST_F(InputTest, MultiTouchOffIgnoresFurtherFingersUntilTheyLift) {
    Input::SetMultiTouchEnabled(false);
    InputInjector::TouchBegan(0, {1, 1});
    InputInjector::TouchBegan(1, {2, 2});
    // A move of the ignored finger must not bring it in late.
    InputInjector::TouchMoved(1, {3, 3}, 1);
    Step(2);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);

    Input::SetMultiTouchEnabled(true);
    InputInjector::TouchBegan(2, {4, 4});
    Step();
    // These are fingers 0 and 2. Finger 1 went down while multi-touch was off and has not lifted,
    // so switching it on does not let it in.
    EXPECT_EQ(Input::touchCount(), 2);
}

TEST_F(InputTest, MouseAxesAreThePointerDeltaTimesTheSensitivity) {
    // The first move only sets a known position. The second changes it by (20, -5), and the
    // expected 2.0 and -0.5 correspond to a sensitivity of 0.1.
    InputInjector::MouseMove({10, 10});
    InputInjector::MouseMove({30, 5}, 1);
    Step();
    Step();
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 2.0f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), -0.5f);
    Step();
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 0.0f);

    // A simulated touch drives the pointer with its own delta, not the jump to it.
    InputInjector::Swipe(0, {100, 100}, {140, 100}, 1);
    Step();
    // The touch begins at x 100 while the pointer was at 30, and that jump must not count. The
    // next frame's move of 40 gives 4.0.
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 0.0f);
    Step();
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 4.0f);
    EXPECT_THROW((void)Input::GetAxis("Horizontal"), engine::ArgumentException);
}

TEST_F(InputTest, AxesComeFromTheProjectSettings) {
    // The fixture has already launched with the default axes, so that run ends before one with its
    // own settings starts.
    Quit();
    Launch({}, TestData("engine/input"));
    EXPECT_TRUE(logs.Contains("is not usable; skipped"));
    // The unusable entry is logged and dropped without taking the two valid axes with it.
    ASSERT_EQ(Input::axes().size(), 2u);
    InputInjector::MouseMove({4, 0.25f});
    Step();
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 2.0f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Look Y"), 0.0f);  // 0.5 is inside the dead zone of 1
    // Axes from the settings replace the defaults, so "Mouse Y", readable in the test above, is
    // unknown here.
    EXPECT_THROW((void)Input::GetAxis("Mouse Y"), engine::ArgumentException);
}

TEST_F(InputTest, EveryLaunchStartsWithNoInput) {
    InputInjector::KeyDown(KeyCode::W);
    InputInjector::TouchBegan(0, {1, 1});
    Step();
    Input::SetMultiTouchEnabled(false);
    // W and the touch have already been taken by a frame, while Q is still queued, so the relaunch
    // has to clear both the current state and the queue.
    InputInjector::KeyDown(KeyCode::Q);
    Relaunch();
    Step();
    EXPECT_FALSE(Input::GetKey(KeyCode::W));
    EXPECT_FALSE(Input::GetKey(KeyCode::Q));
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_TRUE(Input::multiTouchEnabled());
}

TEST_F(InputTest, OutOfRangeButtonsAndKeysReadFalse) {
    // Even a button that was injected reads false when its number is out of range; negative
    // buttons and unknown key codes do so too, without throwing.
    InputInjector::MouseButtonDown(7);
    Step();
    EXPECT_FALSE(Input::GetMouseButton(7));
    EXPECT_FALSE(Input::GetMouseButton(-1));
    EXPECT_FALSE(Input::GetKey(static_cast<KeyCode>(100000)));
}

}  // namespace
