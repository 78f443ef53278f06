/*
 * Moves a knob between two end points and flips a pair of looks along with it. A click goes
 * through StartSwitch to the Switch routine, which advances frame by frame, while Set stops such a
 * routine and jumps straight to the end. The two paths share animating_, which blocks further
 * clicks, and running_, the handle Set needs to stop the routine.
 */
#include "foundation/screens/ModernToggleElement.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/math/Vector3.h"

namespace Views {

namespace {
void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}
}  // namespace

void ModernToggleElement::Set(bool isOn) {
    // Left running, the routine would go on moving the knob and finally store its own state over
    // this one.
    if (animating_) {
        StopRoutine(running_);
        running_ = {};
        animating_ = false;
    }
    // Stored before the event, so a listener reading State() gets the new value; at the half-way
    // event of a click it still gets the old one.
    state_ = isOn;
    ShowLooks(isOn);
    stateChanged_.Invoke(isOn);
    const auto& end = isOn ? parts_.opened : parts_.closed;
    parts_.knob->SetLocalPosition(end->localPosition());
}

void ModernToggleElement::OnPointerClick(engine::ui::PointerEventData& /*eventData*/) {
    if (animating_) return;
    if (!state_) {
        StartSwitch(true);
        SetShown(parts_.offIcon, true);
        SetShown(parts_.onIcon, false);
    } else {
        SetShown(parts_.onIcon, false);
        SetShown(parts_.offIcon, true);
        StartSwitch(false);
    }
}

void ModernToggleElement::StartSwitch(bool towardsOn) {
    // Set before the routine starts, because a switch that ends in its first step clears the flag;
    // set afterwards, it would stay true and block clicks until the next Set.
    animating_ = true;
    auto handle = towardsOn ? StartRoutine(Switch(parts_.closed, parts_.opened, true))
                            : StartRoutine(Switch(parts_.opened, parts_.closed, false));
    // A switch that ended inside its first step has cleared the flag already.
    if (animating_) running_ = handle;
}

// t is the share of the way already covered, so a switch started from a knob
// in mid-way takes only the rest of the time.
engine::Routine ModernToggleElement::Switch(engine::Ref<engine::Transform> from,
                                            engine::Ref<engine::Transform> to, bool finalState) {
    const engine::Vector3 start = from->localPosition();
    const engine::Vector3 end = to->localPosition();
    const float length = engine::Vector3::Distance(start, end);
    // With ends at x = 0 and 40 and the knob at 10, t starts at 0.25 and 0.2 s of travel shrinks
    // to 0.15 s. Coinciding ends give 1, which avoids dividing by zero.
    float t = length > 0.0f
                  ? engine::Vector3::Distance(start, parts_.knob->localPosition()) / length
                  : 1.0f;
    const bool startedAtEnd = t >= 1.0f;  // nothing to switch: no event
    bool halfWay = false;
    while (t < 1.0f) {
        parts_.knob->SetLocalPosition(start + (end - start) * std::clamp(t, 0.0f, 1.0f));
        if (!halfWay && t > 0.5f) {
            halfWay = true;
            ShowLooks(finalState);
            stateChanged_.Invoke(finalState);
        }
        co_await engine::NextFrame();
        // A 0.016 s frame adds 0.08 at a duration of 0.2 s, so a full switch takes 13 frames; a
        // duration of zero ends after one.
        t = animationDuration_ > 0.0f ? t + engine::Time::unscaledDeltaTime() / animationDuration_
                                      : 1.0f;
    }
    if (!halfWay && !startedAtEnd) {  // a long frame (or no duration) jumped past half-way
        ShowLooks(finalState);
        stateChanged_.Invoke(finalState);
    }
    // The loop leaves before drawing t = 1, so the knob is put exactly on its end here.
    parts_.knob->SetPosition(to->position());
    running_ = {};
    animating_ = false;
    state_ = finalState;
}

void ModernToggleElement::ShowLooks(bool on) {
    SetShown(parts_.onKnob, on);
    SetShown(parts_.onIcon, on);
    SetShown(parts_.offKnob, !on);
    SetShown(parts_.offIcon, !on);
}

void ModernToggleElement::Describe(engine::Describer& d) {
    d.Field("state", state_)
        .Field("animationDuration", animationDuration_)
        .Field("knob", parts_.knob)
        .Field("closed", parts_.closed)
        .Field("opened", parts_.opened)
        .Field("offIcon", parts_.offIcon)
        .Field("onIcon", parts_.onIcon)
        .Field("offKnob", parts_.offKnob)
        .Field("onKnob", parts_.onKnob);
}

}  // namespace Views
