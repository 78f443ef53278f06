#pragma once
// Engine side of input: the per-launch state the queries read and the queue
// the injector fills. Not for game code.

#include <array>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <vector>

#include "engine/input/Input.h"

namespace engine::detail {

struct InputEvent {
    enum class Kind : std::uint8_t {
        TouchBegan,
        TouchMoved,
        TouchEnded,
        TouchCanceled,
        KeyDown,
        KeyUp,
        MouseMove,
        MouseDown,
        MouseUp,
        Scroll
    };
    Kind kind;
    int id = 0;  // finger, key code or mouse button
    Vector2 position{0, 0};
    bool hasPosition = false;
};

struct InputState {
    // Queue, shared with the injector (guarded by `queueMutex`).
    std::mutex queueMutex;
    std::deque<std::vector<InputEvent>> queued;  // front: the next frame
    std::vector<InputEvent> spill;               // changes deferred to the next frame

    // Frame state (main thread).
    static constexpr std::uint8_t kHeld = 1, kDown = 2, kUp = 4;
    std::array<std::uint8_t, kKeyCodeLimit> keys{};
    std::vector<Touch> touches;
    std::vector<Vector2> touchFrameStart;  // position of each touch at the frame's start
    std::vector<int> ignoredFingers;       // multi-touch off: fingers not reported
    std::optional<int> pointerFinger;      // the finger driving the mouse
    Vector2 mouse{0, 0};
    Vector2 mouseAtFrameStart{0, 0};
    Vector2 scroll{0, 0};
    Vector2 pointerDelta{0, 0};
    bool multiTouch = true;
    bool simulateMouse = true;
    std::vector<AxisSetting> axes;

    void ResetForLaunch();
};

InputState& TheInput();
/// The input phase of one frame.
void RunInputFrame();

}  // namespace engine::detail
