#pragma once
// ScrollRect: a viewport showing part of a larger content rectangle. The
// normalised position runs 0..1 along each scrollable axis over the range
// the content can move (vertical: 0 shows the content's bottom, 1 its top;
// horizontal: 0 its left edge, 1 its right edge); content no larger than the
// viewport has no range and reads 0. Setting a position moves the content at
// once and raises onValueChanged; there is no inertia headless. Without a
// viewport the scroll view's own rectangle is the viewport. Main thread only.

#include "engine/core/Component.h"
#include "engine/math/Vector2.h"
#include "engine/ui/UiEvent.h"

namespace engine::ui {

class RectTransform;

class ScrollRect final : public Component {
public:
    [[nodiscard]] const Ref<RectTransform>& content() const { return content_; }
    void SetContent(Ref<RectTransform> content) { content_ = std::move(content); }
    [[nodiscard]] const Ref<RectTransform>& viewport() const { return viewport_; }
    void SetViewport(Ref<RectTransform> viewport) { viewport_ = std::move(viewport); }
    [[nodiscard]] bool horizontal() const { return horizontal_; }
    void SetHorizontal(bool value) { horizontal_ = value; }
    [[nodiscard]] bool vertical() const { return vertical_; }
    void SetVertical(bool value) { vertical_ = value; }

    /// 0..1 on each axis (clamped on set); 0 on an axis without range.
    [[nodiscard]] float verticalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(float value);
    [[nodiscard]] float horizontalNormalizedPosition() const;
    void SetHorizontalNormalizedPosition(float value);
    [[nodiscard]] Vector2 normalizedPosition() const;
    void SetNormalizedPosition(Vector2 value);
    [[nodiscard]] UiEvent<Vector2>& onValueChanged() { return onValueChanged_; }

    void Describe(Describer& d) override;

private:
    enum class Axis { X = 0, Y = 1 };
    [[nodiscard]] float Normalized(Axis axis) const;
    void SetNormalized(Axis axis, float value);
    /// How far the content can move along `axis` (0 when it fits).
    [[nodiscard]] float Range(Axis axis) const;
    [[nodiscard]] Ref<RectTransform> Viewport() const;

    Ref<RectTransform> content_;
    Ref<RectTransform> viewport_;
    bool horizontal_ = false;
    bool vertical_ = true;
    UiEvent<Vector2> onValueChanged_;
};

}  // namespace engine::ui
