#pragma once
// Axis-aligned 2D rectangle by position and size (screen, viewport and UI space).
// x and y are the minimum corner; a negative width or height is kept as given and
// only the "allowInverse" queries read such a rectangle as its mirror. Value type.

#include <string>

#include "engine/math/Mathf.h"
#include "engine/math/Vector2.h"

namespace engine {

struct Rect {
    float x;
    float y;
    float width;
    float height;

    [[nodiscard]] static constexpr Rect zero() { return {0.0f, 0.0f, 0.0f, 0.0f}; }
    [[nodiscard]] static constexpr Rect MinMaxRect(float xmin, float ymin, float xmax, float ymax) {
        return {xmin, ymin, xmax - xmin, ymax - ymin};
    }
    [[nodiscard]] static constexpr Rect FromPositionSize(Vector2 position, Vector2 size) {
        return {position.x, position.y, size.x, size.y};
    }

    // --- Edges, corners, size ----------------------------------------------------------
    [[nodiscard]] constexpr float xMin() const { return x; }
    [[nodiscard]] constexpr float yMin() const { return y; }
    [[nodiscard]] constexpr float xMax() const { return x + width; }
    [[nodiscard]] constexpr float yMax() const { return y + height; }
    [[nodiscard]] constexpr Vector2 position() const { return {x, y}; }
    [[nodiscard]] constexpr Vector2 size() const { return {width, height}; }
    [[nodiscard]] constexpr Vector2 center() const { return {x + width / 2.0f, y + height / 2.0f}; }
    [[nodiscard]] constexpr Vector2 min() const { return {xMin(), yMin()}; }
    [[nodiscard]] constexpr Vector2 max() const { return {xMax(), yMax()}; }

    /// Edge setters keep the opposite edge where it is.
    constexpr void SetXMin(float value) {
        const float oldMax = xMax();
        x = value;
        width = oldMax - x;
    }
    constexpr void SetYMin(float value) {
        const float oldMax = yMax();
        y = value;
        height = oldMax - y;
    }
    constexpr void SetXMax(float value) { width = value - x; }
    constexpr void SetYMax(float value) { height = value - y; }
    constexpr void SetPosition(Vector2 value) {
        x = value.x;
        y = value.y;
    }
    constexpr void SetSize(Vector2 value) {
        width = value.x;
        height = value.y;
    }
    /// Moves the rectangle so its centre is value; the size stays.
    constexpr void SetCenter(Vector2 value) {
        x = value.x - width / 2.0f;
        y = value.y - height / 2.0f;
    }

    // --- Tests ----------------------------------------------------------------------
    /// Minimum edges inclusive, maximum edges exclusive. A rectangle with a negative size
    /// contains nothing unless allowInverse.
    [[nodiscard]] constexpr bool Contains(Vector2 point, bool allowInverse = false) const {
        const Rect r = allowInverse ? Ordered() : *this;
        return point.x >= r.xMin() && point.x < r.xMax() && point.y >= r.yMin() &&
               point.y < r.yMax();
    }
    /// True when the interiors intersect (touching edges do not overlap).
    [[nodiscard]] constexpr bool Overlaps(Rect other, bool allowInverse = false) const {
        const Rect a = allowInverse ? Ordered() : *this;
        const Rect b = allowInverse ? other.Ordered() : other;
        return b.xMax() > a.xMin() && b.xMin() < a.xMax() && b.yMax() > a.yMin() &&
               b.yMin() < a.yMax();
    }
    /// Point in the rectangle for normalised coordinates (0,0 min corner, 1,1 max corner),
    /// clamped to the rectangle.
    [[nodiscard]] constexpr Vector2 NormalizedToPoint(Vector2 normalized) const {
        return {Mathf::Lerp(x, xMax(), normalized.x), Mathf::Lerp(y, yMax(), normalized.y)};
    }
    /// Normalised coordinates of point, clamped to 0..1.
    [[nodiscard]] constexpr Vector2 PointToNormalized(Vector2 point) const {
        return {Mathf::InverseLerp(x, xMax(), point.x), Mathf::InverseLerp(y, yMax(), point.y)};
    }

    /// "(x:0.00, y:0.00, width:0.00, height:0.00)", invariant culture.
    [[nodiscard]] std::string ToString() const;

private:
    // The same area with non-negative width and height.
    [[nodiscard]] constexpr Rect Ordered() const {
        Rect r = *this;
        if (r.width < 0.0f) {
            r.x += r.width;
            r.width = -r.width;
        }
        if (r.height < 0.0f) {
            r.y += r.height;
            r.height = -r.height;
        }
        return r;
    }
};

/// Exact, as the engine compares rectangles.
[[nodiscard]] constexpr bool operator==(const Rect& a, const Rect& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

}  // namespace engine
