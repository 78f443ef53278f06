/*
 * Converts between a content rectangle's offset and a 0..1 scroll position, one axis at a time.
 * Reads and writes both start from Range, the surplus of content over viewport, and then compare
 * the minimum edges of the two rectangles. The position is not stored but worked out from the
 * rectangles on each call, so content moved by other code shows up in the next read. The public
 * getters and setters are thin wrappers round Normalized and SetNormalized.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

namespace {
// The content is a child of the viewport: its rectangle in the viewport's space.
Rect ContentBounds(const RectTransform& content) {
    content.SyncChain();
    const Rect own = content.rect();
    const Vector3 at = content.transform().localPosition();
    return {at.x + own.x, at.y + own.y, own.width, own.height};
}
float Along(const Vector2 v, int axis) {
    return axis == 0 ? v.x : v.y;
}
}  // namespace

Ref<RectTransform> ScrollRect::Viewport() const {
    if (viewport_) return viewport_;
    return GetComponent<RectTransform>();
}

float ScrollRect::Range(Axis axis) const {
    const auto view = Viewport();
    // The zero is also a guard: callers dereference the content and the viewport only after seeing
    // a positive range.
    if (!content_ || !view) return 0.0f;
    const int a = static_cast<int>(axis);
    return std::max(0.0f, Along(content_->rect().size(), a) - Along(view->rect().size(), a));
}

float ScrollRect::Normalized(Axis axis) const {
    const float range = Range(axis);
    if (range <= 0.0f) return 0.0f;
    const int a = static_cast<int>(axis);
    const float viewMin = Along(Viewport()->rect().min(), a);
    const float contentMin = Along(ContentBounds(*content_).min(), a);
    // A viewport from -50 to 50 and content 300 high give a range of 200: a content bottom at -50
    // reads 0, one at -250 reads 1.
    const float t = (viewMin - contentMin) / range;
    // Vertical 0 shows the bottom: the content's bottom edge meets the viewport's.
    return std::clamp(t, 0.0f, 1.0f);
}

void ScrollRect::SetNormalized(Axis axis, float value) {
    const float range = Range(axis);
    if (range <= 0.0f) return;
    const int a = static_cast<int>(axis);
    // Has to be read before the content moves. It is clamped, so content lying outside the range
    // is pulled back to the end without an event if that end is the target.
    const float before = Normalized(axis);
    const float target = std::clamp(value, 0.0f, 1.0f);
    const float viewMin = Along(Viewport()->rect().min(), a);
    const float contentMin = Along(ContentBounds(*content_).min(), a);
    // With the viewport's edge at -50, a range of 200 and a target of 0.25, the content's edge
    // belongs at -100; from -50 that is a shift of -50.
    const float shift = (viewMin - target * range) - contentMin;
    Vector2 position = content_->anchoredPosition();
    (a == 0 ? position.x : position.y) += shift;
    content_->SetAnchoredPosition(position);
    if (before != target) onValueChanged_.Invoke(normalizedPosition());
}

float ScrollRect::verticalNormalizedPosition() const {
    return Normalized(Axis::Y);
}
void ScrollRect::SetVerticalNormalizedPosition(float value) {
    SetNormalized(Axis::Y, value);
}
float ScrollRect::horizontalNormalizedPosition() const {
    return Normalized(Axis::X);
}
void ScrollRect::SetHorizontalNormalizedPosition(float value) {
    SetNormalized(Axis::X, value);
}

Vector2 ScrollRect::normalizedPosition() const {
    return {horizontalNormalizedPosition(), verticalNormalizedPosition()};
}

void ScrollRect::SetNormalizedPosition(Vector2 value) {
    // Each axis raises its own event, so a change on both raises two, the first still carrying the
    // old vertical position.
    SetHorizontalNormalizedPosition(value.x);
    SetVerticalNormalizedPosition(value.y);
}

void ScrollRect::Describe(Describer& d) {
    d.Field("content", content_)
        .Field("viewport", viewport_)
        .Field("horizontal", horizontal_)
        .Field("vertical", vertical_);
}

}  // namespace engine::ui
