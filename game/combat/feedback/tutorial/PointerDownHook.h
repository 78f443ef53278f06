#pragma once
// A pointer-down listener added at run time to an object the tutorial points
// at (the scope button), so the overlay learns of the press without the
// button knowing. Removed by destroying the component. Main thread only.

#include <functional>

#include "engine/core/Component.h"
#include "engine/ui/PointerEvents.h"

namespace Behaviours::Tutorial {

class PointerDownHook : public engine::Component, public engine::ui::IPointerDownHandler {
public:
    void OnPointerDown(engine::ui::PointerEventData&) override {
        if (onDown) onDown();
    }
    std::function<void()> onDown;
};

}  // namespace Behaviours::Tutorial
