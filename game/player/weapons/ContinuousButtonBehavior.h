#pragma once
// The aim button: a press opens the aim pose and the finger that pressed it
// stays on the screen to aim; lifting that finger may fire, because the
// press lets its own release through the aim input's "over a control" test
// once (`PlayerController::fpsButtonClicked`). The button hides itself and
// the weapon swap and the settings button on the press. Main thread only.

#include "engine/core/Component.h"
#include "engine/ui/PointerEvents.h"

namespace Controller {

class ContinuousButtonBehavior : public engine::Component,
                                 public engine::ui::IPointerDownHandler,
                                 public engine::ui::IPointerUpHandler {
public:
    void OnPointerDown(engine::ui::PointerEventData& eventData) override;
    void OnPointerUp(engine::ui::PointerEventData& eventData) override;

    void Describe(engine::Describer& d) override;

    /// True between the button's pointer-down and pointer-up.
    bool isButtonPressed = false;
};

}  // namespace Controller
