#pragma once
// Selectables: the widgets a pointer operates. Each has its own interactable
// flag; IsInteractable() also asks every enclosing CanvasGroup. A press on an
// interactable selectable makes it the event system's selected object.
// Button raises onClick on a click; Toggle flips isOn; Slider holds a value
// clamped to min..max (rounded with wholeNumbers) and moves it to the pressed
// point. Value events fire only on a real change.

#include <array>

#include "engine/core/Component.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/UiEvent.h"

namespace engine::ui {

class RectTransform;

class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
public:
    [[nodiscard]] bool interactable() const { return interactable_; }
    void SetInteractable(bool value) { interactable_ = value; }
    /// Own flag, and every enclosing CanvasGroup allows interaction.
    [[nodiscard]] bool IsInteractable() const;
    [[nodiscard]] bool IsPressed() const { return pressed_; }
    [[nodiscard]] bool IsHighlighted() const { return hovered_; }

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnPointerEnter(PointerEventData& eventData) override;
    void OnPointerExit(PointerEventData& eventData) override;
    void OnDisable() override;
    void Describe(Describer& d) override;

protected:
    bool interactable_ = true;
    bool pressed_ = false;
    bool hovered_ = false;
};

class Button : public Selectable, public IPointerClickHandler {
public:
    [[nodiscard]] UiEvent<>& onClick() { return onClick_; }
    /// The click handler: raises onClick when active and interactable.
    void OnPointerClick(PointerEventData& eventData) override;
    /// Presses the button as a click would (same conditions).
    void Press();

private:
    UiEvent<> onClick_;
};

class Toggle : public Selectable, public IPointerClickHandler {
public:
    [[nodiscard]] bool isOn() const { return isOn_; }
    /// Raises onValueChanged when the state changes.
    void SetIsOn(bool value);
    void SetIsOnWithoutNotify(bool value) { isOn_ = value; }
    [[nodiscard]] UiEvent<bool>& onValueChanged() { return onValueChanged_; }
    /// A click flips the state when active and interactable.
    void OnPointerClick(PointerEventData& eventData) override;
    void Describe(Describer& d) override;

private:
    bool isOn_ = true;
    UiEvent<bool> onValueChanged_;
};

enum class SliderDirection { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };
constexpr auto EnumNames(SliderDirection) {
    using D = SliderDirection;
    return std::array{
        EnumEntry<D>{D::LeftToRight, "LeftToRight"}, EnumEntry<D>{D::RightToLeft, "RightToLeft"},
        EnumEntry<D>{D::BottomToTop, "BottomToTop"}, EnumEntry<D>{D::TopToBottom, "TopToBottom"}};
}

class Slider : public Selectable {
public:
    [[nodiscard]] float minValue() const { return minValue_; }
    [[nodiscard]] float maxValue() const { return maxValue_; }
    [[nodiscard]] bool wholeNumbers() const { return wholeNumbers_; }
    /// Changing the range or rounding re-clamps the value (and may notify).
    void SetMinValue(float value);
    void SetMaxValue(float value);
    void SetWholeNumbers(bool value);
    [[nodiscard]] SliderDirection direction() const { return direction_; }
    void SetDirection(SliderDirection direction);

    /// Clamped to min..max, rounded with wholeNumbers.
    [[nodiscard]] float value() const;
    /// Raises onValueChanged when the stored value changes.
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    /// value mapped to 0..1 over the range (0 when the range is empty).
    [[nodiscard]] float normalizedValue() const;
    void SetNormalizedValue(float value);
    [[nodiscard]] UiEvent<float>& onValueChanged() { return onValueChanged_; }

    /// Optional visuals: the fill's anchors and the handle's anchors follow the value.
    [[nodiscard]] const Ref<RectTransform>& fillRect() const { return fillRect_; }
    void SetFillRect(Ref<RectTransform> rect);
    [[nodiscard]] const Ref<RectTransform>& handleRect() const { return handleRect_; }
    void SetHandleRect(Ref<RectTransform> rect);

    /// A press moves the value to the pressed point along the slider.
    void OnPointerDown(PointerEventData& eventData) override;
    void OnEnable() override;
    void Describe(Describer& d) override;

private:
    [[nodiscard]] float Clamped(float value) const;
    void Set(float value, bool notify);
    void UpdateVisuals();

    Ref<RectTransform> fillRect_;
    Ref<RectTransform> handleRect_;
    SliderDirection direction_ = SliderDirection::LeftToRight;
    float minValue_ = 0.0f;
    float maxValue_ = 1.0f;
    bool wholeNumbers_ = false;
    float value_ = 0.0f;
    UiEvent<float> onValueChanged_;
};

}  // namespace engine::ui
