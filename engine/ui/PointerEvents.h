#pragma once
// Pointer events and the handler interfaces a component implements to
// receive them (alongside engine::Component). The event system calls the
// handlers of the first object, from the hit object upwards, that has one,
// on every active and enabled component of that object that implements the
// interface. Calls are guarded: an exception is logged and routing goes on.

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"

namespace engine::ui {

struct PointerEventData {
    int pointerId = 0;       // finger id; -1 the mouse
    Vector2 position{0, 0};  // screen pixels
    Vector2 pressPosition{0, 0};
    Vector2 delta{0, 0};
    Ref<GameObject> pointerCurrentRaycast;  // topmost raycast target under the pointer
    Ref<GameObject> pointerEnter;           // object the pointer is over (entered)
    Ref<GameObject> pointerPress;           // object that took the press
    Ref<GameObject> rawPointerPress;        // object hit at the press
    bool eligibleForClick = false;
    int clickCount = 0;
    bool used = false;
    void Use() { used = true; }
};

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& eventData) = 0;
};

class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& eventData) = 0;
};

class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& eventData) = 0;
};

class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& eventData) = 0;
};

class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& eventData) = 0;
};

}  // namespace engine::ui
