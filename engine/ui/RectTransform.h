#pragma once
// RectTransform: the rectangle of a UI object, a component next to its
// Transform. Anchors (normalised points of the parent rectangle), pivot,
// anchoredPosition (pivot offset from the anchor reference point) and
// sizeDelta (size beyond the anchors' span) give a rectangle in the parent's
// local space, in canvas units. The Transform's local x and y follow
// anchoredPosition; a direct write to the Transform's position (or a
// re-parent that keeps the world position) is taken over as the new
// anchoredPosition. Changing anchors, pivot or size keeps the anchoredPosition
// of this object and of its descendants, as a re-layout would.
// Under a screen-space canvas world units are screen pixels, so the corners
// and ScreenRect() are screen coordinates. Main thread only.

#include <array>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/SceneMemo.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine::ui {

class Canvas;

class RectTransform final : public Component {
public:
    RectTransform() = default;
    RectTransform(const RectTransform& other);

    // ---- layout values ----
    [[nodiscard]] Vector2 anchorMin() const { return anchorMin_; }
    [[nodiscard]] Vector2 anchorMax() const { return anchorMax_; }
    [[nodiscard]] Vector2 pivot() const { return pivot_; }
    [[nodiscard]] Vector2 sizeDelta() const { return sizeDelta_; }
    [[nodiscard]] Vector2 anchoredPosition() const;
    void SetAnchorMin(Vector2 value);
    void SetAnchorMax(Vector2 value);
    void SetAnchors(Vector2 min, Vector2 max);
    void SetPivot(Vector2 value);
    void SetSizeDelta(Vector2 value);
    void SetAnchoredPosition(Vector2 value);
    /// Edge offsets from the anchors (lower-left and upper-right corner).
    [[nodiscard]] Vector2 offsetMin() const;
    [[nodiscard]] Vector2 offsetMax() const;
    void SetOffsetMin(Vector2 value);
    void SetOffsetMax(Vector2 value);
    enum class Axis { Horizontal, Vertical };
    /// Sets the size along one axis without touching the anchors.
    void SetSizeWithCurrentAnchors(Axis axis, float size);

    // ---- geometry ----
    /// The rectangle in this object's local space (pivot at the origin).
    [[nodiscard]] Rect rect() const;
    /// Corners in world space: bottom-left, top-left, top-right, bottom-right.
    [[nodiscard]] std::array<Vector3, 4> GetWorldCorners() const;
    /// Axis-aligned bounds of the world corners (screen pixels under a screen-space canvas).
    [[nodiscard]] Rect ScreenRect() const;
    /// Whether a screen point lies inside the (possibly rotated or scaled) rectangle.
    [[nodiscard]] bool ContainsScreenPoint(Vector2 point) const;
    /// Whether `point` lies inside the convex quad of `corners` (as GetWorldCorners gives them).
    [[nodiscard]] static bool QuadContains(const std::array<Vector3, 4>& corners, Vector2 point);
    /// The RectTransform of the parent object, if it has one.
    [[nodiscard]] Ref<RectTransform> parentRect() const;

    void Awake() override;
    void Describe(Describer& d) override;

    /// Brings the Transform in line with the layout values (engine use: before
    /// geometry is read). Ancestors first with SyncChain.
    void Sync() const;
    void SyncChain() const;

private:
    // What the first Sync trusts: the Transform (a new component) or the
    // anchoredPosition (a copy made by Instantiate).
    enum class Pending { None, AdoptTransform, KeepAnchored };
    // The components layout reads on the way to the canvas, nearly every
    // frame: looked up again only after the scene has changed.
    struct Neighbours {
        RectTransform* parent = nullptr;          // the parent object's
        Canvas* canvas = nullptr;                 // this object's
        std::vector<const RectTransform*> chain;  // this and every ancestor's, nearest first
        std::vector<Canvas*> canvases;            // on this object and its ancestors
    };

    /// Only while attached.
    [[nodiscard]] const Neighbours& Looked() const;

    [[nodiscard]] Vector2 Size() const;
    [[nodiscard]] Rect ParentRect() const;
    [[nodiscard]] Vector2 AnchorReference() const;
    [[nodiscard]] bool Attached() const;
    /// Runs `change` keeping the anchoredPosition of this subtree.
    template <class F>
    void Reshape(F&& change);
    void SyncSubtree() const;

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 sizeDelta_{100.0f, 100.0f};
    mutable Vector2 anchored_{0.0f, 0.0f};
    mutable Vector2 mirror_{0.0f, 0.0f};        // anchored_ as of the last sync
    mutable Vector2 writtenLocal_{0.0f, 0.0f};  // local x, y the last sync left
    mutable Pending pending_ = Pending::AdoptTransform;
    SceneMemo<Neighbours> neighbours_;
};

}  // namespace engine::ui
