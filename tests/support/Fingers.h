#pragma once
// A finger on the screen as a phone gives it: the touch for the game's input
// and, at the same point, the pointer event for the UI.

#include "engine/input/InputInjector.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace testing_support {

inline void FingerDown(engine::Vector2 point, int finger = 0) {
    engine::InputInjector::TouchBegan(finger, point);
    engine::ui::EventSystem::Current().InjectPointerDown(point, finger);
}

inline void FingerUp(engine::Vector2 point, int finger = 0) {
    engine::InputInjector::TouchEnded(finger, point);
    engine::ui::EventSystem::Current().InjectPointerUp(point, finger);
}

/// Where a finger presses `object`: its rectangle's centre on screen.
inline engine::Vector2 PressPoint(const engine::GameObject& object) {
    const auto rect = object.GetComponent<engine::ui::RectTransform>()->ScreenRect();
    return {rect.x + rect.width / 2, rect.y + rect.height / 2};
}

}  // namespace testing_support
