#pragma once
// An animated on/off switch. A click while idle moves the knob towards the
// other end over `animationDuration` seconds of real time (the time scale
// does not slow it, so it works while the game is paused); the looks flip
// and StateChanged is raised half-way, while State() changes only at the
// end. The off icon shows during the first half of every switch. Set() shows
// a stored setting at once: it stops a running switch and always raises
// StateChanged. Main thread only.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/ui/PointerEvents.h"

namespace Views {

class ModernToggleElement : public engine::Component, public engine::ui::IPointerClickHandler {
public:
    using StateEvent = engine::Event<void(bool)>;

    ModernToggleElement() = default;
    /// A copy takes the editor data only: no listeners, no running switch.
    ModernToggleElement(const ModernToggleElement& other)
        : engine::Component(other),
          state_(other.state_),
          animationDuration_(other.animationDuration_),
          parts_(other.parts_) {}
    ModernToggleElement& operator=(const ModernToggleElement&) = delete;

    /// Raised with the new state (half-way through a click's switch, or by Set).
    [[nodiscard]] StateEvent& StateChanged() { return stateChanged_; }
    [[nodiscard]] bool State() const { return state_; }
    [[nodiscard]] bool IsAnimating() const { return animating_; }

    /// Stops a running switch, shows `isOn` at once and raises StateChanged(isOn).
    void Set(bool isOn);
    /// Starts a switch to the other state; ignored while one runs.
    void OnPointerClick(engine::ui::PointerEventData& eventData) override;

    // ---- editor data ----
    struct Parts {
        engine::Ref<engine::Transform> knob, closed, opened;
        engine::Ref<engine::GameObject> offIcon, onIcon, offKnob, onKnob;
    };
    void SetParts(Parts parts) { parts_ = std::move(parts); }
    [[nodiscard]] float animationDuration() const { return animationDuration_; }
    void SetAnimationDuration(float seconds) { animationDuration_ = seconds; }

    void Describe(engine::Describer& d) override;

private:
    /// Shows the knob and icon of `on` and hides the other pair.
    void ShowLooks(bool on);
    void StartSwitch(bool towardsOn);
    engine::Routine Switch(engine::Ref<engine::Transform> from, engine::Ref<engine::Transform> to,
                           bool finalState);

    StateEvent stateChanged_;
    bool state_ = false;
    float animationDuration_ = 0.2f;
    Parts parts_;
    engine::RoutineHandle running_;
    bool animating_ = false;
};

}  // namespace Views
