/*
 * Turns pointer input into widget state: press and hover flags, button clicks, toggle flips and
 * slider values. Presses and clicks act only on a widget that is active, enabled and interactable,
 * while value setters called from code skip that test. The slider's value, range and rounding
 * setters end in Set, which clamps, stores, updates the visuals and then notifies. The visuals are
 * anchors worked out from the normalised value, so they need no state of their own.
 */
#include "engine/ui/Selectables.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

// ---- Selectable ------------------------------------------------------------------------

bool Selectable::IsInteractable() const {
    if (!interactable_ || IsDestroyed()) return false;
    auto go = gameObject();
    return go && CanvasGroup::AllowsInteraction(*go);
}

void Selectable::OnPointerDown(PointerEventData&) {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    pressed_ = true;
    EventSystem::Current().SetSelectedGameObject(gameObject());
}

void Selectable::OnPointerUp(PointerEventData&) {
    // Not gated like the press: a widget that stopped being interactable while held down must
    // still let go.
    pressed_ = false;
}

void Selectable::OnPointerEnter(PointerEventData&) {
    hovered_ = true;
}

void Selectable::OnPointerExit(PointerEventData&) {
    hovered_ = false;
}

void Selectable::OnDisable() {
    // A disabled widget may miss the release or exit that would clear these flags, and would come
    // back looking pressed or hovered.
    pressed_ = false;
    hovered_ = false;
}

void Selectable::Describe(Describer& d) {
    d.Field("interactable", interactable_);
}

// ---- Button ------------------------------------------------------------------------------

void Button::OnPointerClick(PointerEventData&) {
    Press();
}

void Button::Press() {
    // The test sits here and not in the click handler, so that calls from code and real clicks
    // obey the same conditions.
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    onClick_.Invoke();
}

// ---- Toggle ------------------------------------------------------------------------------

void Toggle::SetIsOn(bool value) {
    if (value == isOn_) return;
    // Stored before the event, so a listener reads the new state, and one that sets the same value
    // again returns at the check above instead of recursing.
    isOn_ = value;
    onValueChanged_.Invoke(isOn_);
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    SetIsOn(!isOn_);
}

void Toggle::Describe(Describer& d) {
    Selectable::Describe(d);
    d.Field("isOn", isOn_);
}

// ---- Slider ------------------------------------------------------------------------------

float Slider::Clamped(float value) const {
    // The bounds may be given in reverse: a minimum of 10 and a maximum of 0 still clamp to 0..10.
    const float lo = std::min(minValue_, maxValue_), hi = std::max(minValue_, maxValue_);
    float v = Mathf::Clamp(value, lo, hi);
    if (wholeNumbers_) v = Mathf::Round(v);
    return v;
}

float Slider::value() const {
    // Clamped on reading too, since the stored value can lie outside the range until Set or
    // OnEnable has run.
    return Clamped(value_);
}

void Slider::Set(float value, bool notify) {
    const float v = Clamped(value);
    const bool changed = v != value_;  // against the stored value: a range change may clamp it
    value_ = v;
    // Needed even when the value is unchanged: a value of 5 fills half of 0..10 but only a quarter
    // of 0..20. It precedes the event, so listeners find the visuals up to date.
    UpdateVisuals();
    if (changed && notify) onValueChanged_.Invoke(v);
}

void Slider::SetValue(float value) {
    Set(value, true);
}

void Slider::SetValueWithoutNotify(float value) {
    Set(value, false);
}

void Slider::SetMinValue(float value) {
    if (value == minValue_) return;
    minValue_ = value;
    Set(value_, true);
}

void Slider::SetMaxValue(float value) {
    if (value == maxValue_) return;
    maxValue_ = value;
    // Lowering the maximum from 10 to 4 with a value of 7 stores 4 and notifies. The 7 is gone, so
    // raising the maximum again leaves 4.
    Set(value_, true);
}

void Slider::SetWholeNumbers(bool value) {
    if (value == wholeNumbers_) return;
    wholeNumbers_ = value;
    Set(value_, true);
}

void Slider::SetDirection(SliderDirection direction) {
    direction_ = direction;
    UpdateVisuals();
}

float Slider::normalizedValue() const {
    if (Mathf::Approximately(minValue_, maxValue_)) return 0.0f;
    return Mathf::InverseLerp(minValue_, maxValue_, value());
}

void Slider::SetNormalizedValue(float value) {
    SetValue(Mathf::Lerp(minValue_, maxValue_, value));
}

void Slider::SetFillRect(Ref<RectTransform> rect) {
    fillRect_ = std::move(rect);
    UpdateVisuals();
}

void Slider::SetHandleRect(Ref<RectTransform> rect) {
    handleRect_ = std::move(rect);
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    const bool reversed =
        direction_ == SliderDirection::RightToLeft || direction_ == SliderDirection::TopToBottom;
    const int axis =
        direction_ == SliderDirection::LeftToRight || direction_ == SliderDirection::RightToLeft
            ? 0
            : 1;
    const float n = normalizedValue();
    if (fillRect_) {
        // The fill spans the whole rectangle across the axis and part of it along the axis. At 0.3
        // it covers 0 to 0.3, or 0.7 to 1 when reversed, growing from the far edge.
        Vector2 lo = Vector2::zero(), hi = Vector2::one();
        if (reversed)
            lo[axis] = 1.0f - n;
        else
            hi[axis] = n;
        fillRect_->SetAnchors(lo, hi);
    }
    if (handleRect_) {
        Vector2 lo = Vector2::zero(), hi = Vector2::one();
        // Both anchors meet at one point along the axis, so the handle moves with the value
        // without being stretched by it.
        lo[axis] = hi[axis] = reversed ? 1.0f - n : n;
        handleRect_->SetAnchors(lo, hi);
    }
}

void Slider::OnPointerDown(PointerEventData& eventData) {
    Selectable::OnPointerDown(eventData);
    // The base handler does not report whether it accepted the press, so the same test is repeated
    // before the value moves.
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    auto rect = GetComponent<RectTransform>();
    if (!rect) return;
    const Rect screen = rect->ScreenRect();
    const bool horizontal =
        direction_ == SliderDirection::LeftToRight || direction_ == SliderDirection::RightToLeft;
    const float extent = horizontal ? screen.width : screen.height;
    if (extent <= 0.0f) return;
    // On a slider starting at x 100 and 200 wide, a press at 150 gives 0.25. Right to left this
    // becomes 0.75, which is 7.5 in a range of 0..10.
    float n = horizontal ? (eventData.position.x - screen.x) / extent
                         : (eventData.position.y - screen.y) / extent;
    n = Mathf::Clamp01(n);
    if (direction_ == SliderDirection::RightToLeft || direction_ == SliderDirection::TopToBottom)
        n = 1.0f - n;
    SetNormalizedValue(n);
}

void Slider::OnEnable() {
    // Brings a stored value into range without raising the event.
    value_ = Clamped(value_);
    UpdateVisuals();
}

void Slider::Describe(Describer& d) {
    Selectable::Describe(d);
    d.Field("fillRect", fillRect_)
        .Field("handleRect", handleRect_)
        .Field("direction", direction_)
        .Field("minValue", minValue_)
        .Field("maxValue", maxValue_)
        .Field("wholeNumbers", wholeNumbers_)
        .Field("value", value_);
}

}  // namespace engine::ui
