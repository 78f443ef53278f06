#pragma once
// The input source of tests and the headless player: queues touches, keys and
// mouse events for coming frames. `frame` counts from the next frame (0) on.
// Within one frame a key, button or finger changes at most once (moves of one
// finger merge); a further change spills over to the following frame, so a
// down queued with its up still reads as down for one frame, then up.
// Thread-safe; the queue is read at the input phase of each frame.

#include "engine/input/KeyCode.h"
#include "engine/math/Vector2.h"

namespace engine {

class InputInjector {
public:
    // ---- touches ----
    static void TouchBegan(int fingerId, Vector2 position, int frame = 0);
    static void TouchMoved(int fingerId, Vector2 position, int frame = 0);
    /// Ends where the touch last was, or at `position`.
    static void TouchEnded(int fingerId, int frame = 0);
    static void TouchEnded(int fingerId, Vector2 position, int frame = 0);
    static void TouchCanceled(int fingerId, int frame = 0);
    /// Began in the next frame, Ended in the one after.
    static void Tap(int fingerId, Vector2 position);
    /// Began at `from` next frame, `moveFrames` evenly spaced moves reaching
    /// `to`, then Ended the frame after the last move.
    static void Swipe(int fingerId, Vector2 from, Vector2 to, int moveFrames);

    // ---- keys ----
    static void KeyDown(KeyCode key, int frame = 0);
    static void KeyUp(KeyCode key, int frame = 0);
    /// Down next frame, up in the one after.
    static void PressKey(KeyCode key);

    // ---- mouse ----
    static void MouseMove(Vector2 position, int frame = 0);
    static void MouseButtonDown(int button, int frame = 0);
    static void MouseButtonUp(int button, int frame = 0);
    /// Moves to `position` and presses next frame, releases in the one after.
    static void Click(int button, Vector2 position);
    static void Scroll(Vector2 delta, int frame = 0);

    /// Drops everything queued.
    static void Clear();
    /// Frames that still have queued events (spill-overs included).
    [[nodiscard]] static int PendingFrames();
};

}  // namespace engine
