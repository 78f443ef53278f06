/*
 * Turns calls for touches, keys and mouse actions into InputEvent records and files them by frame
 * in the queue held by detail::TheInput(). The single-event methods build a record with At or
 * Plain and hand it to Queue, which locks queueMutex. Tap, Swipe, PressKey and Click are built
 * from those methods, so each of their events takes the lock separately.
 */
#include "engine/input/InputInjector.h"

#include <algorithm>

#include "engine/input/InputState.h"

namespace engine {
namespace {

using detail::InputEvent;
using Kind = InputEvent::Kind;

// Slot 0 of the deque is the next frame, and negative frames land there too. The deque grows with
// empty slots as needed: frame 3 on an empty queue makes four slots. Appending keeps call order
// within a frame.
void Queue(int frame, InputEvent e) {
    auto& s = detail::TheInput();
    std::lock_guard lock(s.queueMutex);
    const auto index = static_cast<std::size_t>(std::max(0, frame));
    if (s.queued.size() <= index) s.queued.resize(index + 1);
    s.queued[index].push_back(e);
}

InputEvent At(Kind kind, int id, Vector2 position) {
    return {kind, id, position, true};
}
// The false flag marks the zero vector as a filler, so it can be told apart from a real position
// at the origin.
InputEvent Plain(Kind kind, int id) {
    return {kind, id, Vector2{0, 0}, false};
}

}  // namespace

void InputInjector::TouchBegan(int fingerId, Vector2 position, int frame) {
    Queue(frame, At(Kind::TouchBegan, fingerId, position));
}
void InputInjector::TouchMoved(int fingerId, Vector2 position, int frame) {
    Queue(frame, At(Kind::TouchMoved, fingerId, position));
}
void InputInjector::TouchEnded(int fingerId, int frame) {
    Queue(frame, Plain(Kind::TouchEnded, fingerId));
}
void InputInjector::TouchEnded(int fingerId, Vector2 position, int frame) {
    Queue(frame, At(Kind::TouchEnded, fingerId, position));
}
void InputInjector::TouchCanceled(int fingerId, int frame) {
    Queue(frame, Plain(Kind::TouchCanceled, fingerId));
}

void InputInjector::Tap(int fingerId, Vector2 position) {
    TouchBegan(fingerId, position, 0);
    TouchEnded(fingerId, 1);
}

void InputInjector::Swipe(int fingerId, Vector2 from, Vector2 to, int moveFrames) {
    // At least one move keeps the division below valid and still brings the finger to `to`. With 4
    // moves from x 0 to x 100, frames 1 to 4 get 25, 50, 75 and 100, and the end falls in frame 5.
    const int moves = std::max(1, moveFrames);
    TouchBegan(fingerId, from, 0);
    for (int k = 1; k <= moves; ++k) {
        const float f = static_cast<float>(k) / static_cast<float>(moves);
        TouchMoved(fingerId, Vector2{from.x + (to.x - from.x) * f, from.y + (to.y - from.y) * f},
                   k);
    }
    TouchEnded(fingerId, moves + 1);
}

void InputInjector::KeyDown(KeyCode key, int frame) {
    Queue(frame, Plain(Kind::KeyDown, static_cast<int>(key)));
}
void InputInjector::KeyUp(KeyCode key, int frame) {
    Queue(frame, Plain(Kind::KeyUp, static_cast<int>(key)));
}
void InputInjector::PressKey(KeyCode key) {
    KeyDown(key, 0);
    KeyUp(key, 1);
}

void InputInjector::MouseMove(Vector2 position, int frame) {
    Queue(frame, At(Kind::MouseMove, 0, position));
}
void InputInjector::MouseButtonDown(int button, int frame) {
    Queue(frame, Plain(Kind::MouseDown, button));
}
void InputInjector::MouseButtonUp(int button, int frame) {
    Queue(frame, Plain(Kind::MouseUp, button));
}
void InputInjector::Click(int button, Vector2 position) {
    // Queued ahead of the press so that the position comes first in the same frame's slot.
    MouseMove(position, 0);
    MouseButtonDown(button, 0);
    MouseButtonUp(button, 1);
}
void InputInjector::Scroll(Vector2 delta, int frame) {
    // The delta travels in the event's position field.
    Queue(frame, At(Kind::Scroll, 0, delta));
}

// Deferred changes live outside the frame queue, so both containers must be emptied, under one
// lock.
void InputInjector::Clear() {
    auto& s = detail::TheInput();
    std::lock_guard lock(s.queueMutex);
    s.queued.clear();
    s.spill.clear();
}

int InputInjector::PendingFrames() {
    auto& s = detail::TheInput();
    std::lock_guard lock(s.queueMutex);
    // Counts slots up to the last one, empty ones included: a lone event at frame 3 gives 4.
    // Spilled changes add a frame only when no slot is left for them to join.
    auto frames = static_cast<int>(s.queued.size());
    if (!s.spill.empty() && frames == 0) frames = 1;
    return frames;
}

}  // namespace engine
