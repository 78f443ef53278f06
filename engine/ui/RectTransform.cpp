/*
 * Keeps a UI rectangle's layout values and its Transform in agreement, and derives sizes, corners
 * and hit tests from them. Sync is the centre: it decides whether the Transform or anchored_
 * changed last, then writes the local position as anchor reference plus anchored_. Setters that
 * alter the layout go through Reshape, which syncs the subtree before and after the change. Sizes
 * are worked out on demand by recursion through the parent rectangles, and world corners are read
 * only after SyncChain has settled the ancestors.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

namespace engine::ui {

namespace {
// Exact comparison, so even the smallest change to x or y counts as a write.
bool SameXY(const Vector3& p, Vector2 v) {
    return p.x == v.x && p.y == v.y;
}
bool Same(Vector2 a, Vector2 b) {
    return a.x == b.x && a.y == b.y;
}
}  // namespace

// Syncing the original first brings direct writes to its Transform into anchored_. The cached
// neighbours are not carried over, as they point into the original's hierarchy.
RectTransform::RectTransform(const RectTransform& other)
    : Component(other),
      anchorMin_(other.anchorMin_),
      anchorMax_(other.anchorMax_),
      pivot_(other.pivot_),
      sizeDelta_(other.sizeDelta_),
      pending_(Pending::KeepAnchored) {
    // A copy keeps the original's anchoredPosition under whatever parent it gets.
    if (other.Attached() && !other.IsDestroyed()) other.Sync();
    anchored_ = mirror_ = other.anchored_;
}

// While this is false there is no Transform to read: setters only store their values, and the
// first Sync after attaching applies them.
bool RectTransform::Attached() const {
    return !Engine_().owner.expired() && !IsDestroyed();
}

// ---- sync with the Transform ---------------------------------------------------------

void RectTransform::Sync() const {
    if (!Attached()) return;
    Transform& t = transform();
    const Vector3 local = t.localPosition();
    // A difference from mirror_ means anchored_ was set since the last sync, and it then wins over
    // any Transform change.
    const bool fieldWritten = !Same(anchored_, mirror_);
    const Vector2 ref = AnchorReference();
    bool adopt = false;
    switch (pending_) {
        case Pending::AdoptTransform:
            adopt = !fieldWritten;
            break;
        case Pending::KeepAnchored:
            adopt = false;
            break;
        case Pending::None:
            // Only a local position other than the one left by the last sync is a direct write.
            // With reference 100 and anchored 10, local is 110; if someone sets 130, anchored
            // becomes 30. If instead the reference moves to 120, local is still 110, so anchored
            // stays 10 and local becomes 130.
            adopt = !fieldWritten && !SameXY(local, writtenLocal_);
            break;
    }
    if (adopt) anchored_ = {local.x - ref.x, local.y - ref.y};
    const Vector2 want = ref + anchored_;
    // The layout owns only x and y; z is kept as found.
    if (!SameXY(local, want)) t.SetLocalPosition({want.x, want.y, local.z});
    writtenLocal_ = want;
    mirror_ = anchored_;
    pending_ = Pending::None;
}

void RectTransform::SyncChain() const {
    if (!Attached()) return;
    const Neighbours& near = Looked();
    for (Canvas* canvas : near.canvases)
        if (canvas->isRootCanvas()) canvas->ApplyScreenLayout();
    // The chain is stored nearest first, so the reverse walk syncs the farthest ancestor first and
    // this rectangle last.
    for (auto it = near.chain.rbegin(); it != near.chain.rend(); ++it) (*it)->Sync();
}

// The chain passes over ancestors without a RectTransform, but parent is taken from the direct
// parent only. The raw pointers hold only until the scene changes, so callers must not keep them.
const RectTransform::Neighbours& RectTransform::Looked() const {
    return neighbours_.Get([this] {
        Neighbours near;
        for (Transform* t = &transform(); t; t = t->parent()) {
            const auto go = t->gameObject();
            if (auto rt = go->GetComponent<RectTransform>()) near.chain.push_back(rt.get());
            if (auto canvas = go->GetComponent<Canvas>()) near.canvases.push_back(canvas.get());
        }
        near.canvas = GetComponent<Canvas>().get();
        if (const Transform* parent = transform().parent())
            near.parent = parent->gameObject()->GetComponent<RectTransform>().get();
        return near;
    });
}

namespace {
// Parents first, through objects without a rectangle too.
void SyncBelow(const Transform& t) {
    for (Transform* child : t.children()) {
        if (auto rt = child->gameObject()->GetComponent<RectTransform>()) rt->Sync();
        SyncBelow(*child);
    }
}
}  // namespace

void RectTransform::SyncSubtree() const {
    if (!Attached()) return;
    Sync();
    SyncBelow(transform());
}

// Without the first sync a direct write would be measured against the new reference. Say local x
// was set to 10 with reference 0 and the change moves the reference to 100: anchored becomes 10
// and local ends at 110, instead of anchored turning into -90.
template <class F>
void RectTransform::Reshape(F&& change) {
    SyncSubtree();  // take over direct transform writes under the old layout
    change();
    SyncSubtree();
}

void RectTransform::Awake() {
    Sync();
}

// ---- layout values -----------------------------------------------------------------------

Vector2 RectTransform::anchoredPosition() const {
    Sync();
    return anchored_;
}

void RectTransform::SetAnchoredPosition(Vector2 value) {
    Sync();
    anchored_ = value;
    Sync();
}

void RectTransform::SetAnchorMin(Vector2 value) {
    // An unchanged value skips both subtree walks, which matters to callers that set it every
    // frame, such as layout groups.
    if (!Same(value, anchorMin_)) Reshape([&] { anchorMin_ = value; });
}

void RectTransform::SetAnchorMax(Vector2 value) {
    if (!Same(value, anchorMax_)) Reshape([&] { anchorMax_ = value; });
}

void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    if (!Same(min, anchorMin_) || !Same(max, anchorMax_))
        Reshape([&] {
            anchorMin_ = min;
            anchorMax_ = max;
        });
}

void RectTransform::SetPivot(Vector2 value) {
    if (!Same(value, pivot_)) Reshape([&] { pivot_ = value; });
}

void RectTransform::SetSizeDelta(Vector2 value) {
    if (!Same(value, sizeDelta_)) Reshape([&] { sizeDelta_ = value; });
}

Vector2 RectTransform::offsetMin() const {
    return anchoredPosition() - Vector2::Scale(sizeDelta_, pivot_);
}

Vector2 RectTransform::offsetMax() const {
    return anchoredPosition() + Vector2::Scale(sizeDelta_, Vector2::one() - pivot_);
}

// Moves the lower-left corner and leaves the upper-right one in place. With size 100, a centred
// pivot and anchored 0, setting -70 gives offset -20, size 120 and anchored -10, so the edges are
// -70 and 50.
void RectTransform::SetOffsetMin(Vector2 value) {
    const Vector2 offset = value - offsetMin();
    const Vector2 anchored = anchoredPosition();
    SetSizeDelta(sizeDelta_ - offset);
    SetAnchoredPosition(anchored + Vector2::Scale(offset, Vector2::one() - pivot_));
}

void RectTransform::SetOffsetMax(Vector2 value) {
    const Vector2 offset = value - offsetMax();
    const Vector2 anchored = anchoredPosition();
    SetSizeDelta(sizeDelta_ + offset);
    // The pivot moves by its share of the growth, which holds the lower-left corner still; a pivot
    // of 0 does not move.
    SetAnchoredPosition(anchored + Vector2::Scale(offset, pivot_));
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const Vector2 parent = ParentRect().size();
    Vector2 delta = sizeDelta_;
    const int i = axis == Axis::Horizontal ? 0 : 1;
    // Solves Size for sizeDelta: in a parent 400 wide with anchors 0 and 1, a width of 300 needs
    // -100.
    delta[i] = size - parent[i] * (anchorMax_[i] - anchorMin_[i]);
    SetSizeDelta(delta);
}

// ---- geometry ----------------------------------------------------------------------------

Vector2 RectTransform::Size() const {
    if (Attached()) {
        // A root canvas in screen space takes its size from the canvas, so its anchors and
        // sizeDelta have no effect on it.
        if (const Canvas* canvas = Looked().canvas;
            canvas && canvas->isRootCanvas() && canvas->renderMode() != RenderMode::WorldSpace)
            return canvas->ScreenSpaceSize();
    }
    return Vector2::Scale(anchorMax_ - anchorMin_, ParentRect().size()) + sizeDelta_;
}

Rect RectTransform::ParentRect() const {
    if (!Attached()) return Rect::zero();
    const RectTransform* parent = Looked().parent;
    // With no parent rectangle the anchors' span adds nothing and sizeDelta is the whole size.
    return parent ? parent->rect() : Rect::zero();
}

Vector2 RectTransform::AnchorReference() const {
    const Rect parent = ParentRect();
    const Vector2 lo = parent.min() + Vector2::Scale(parent.size(), anchorMin_);
    const Vector2 hi = parent.min() + Vector2::Scale(parent.size(), anchorMax_);
    return lo + Vector2::Scale(hi - lo, pivot_);
}

Rect RectTransform::rect() const {
    const Vector2 size = Size();
    return Rect{-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

Ref<RectTransform> RectTransform::parentRect() const {
    if (!Attached()) return {};
    return RefTo(Looked().parent);
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    SyncChain();
    const Rect r = rect();
    const Transform& t = transform();
    return {
        t.TransformPoint({r.xMin(), r.yMin(), 0.0f}), t.TransformPoint({r.xMin(), r.yMax(), 0.0f}),
        t.TransformPoint({r.xMax(), r.yMax(), 0.0f}), t.TransformPoint({r.xMax(), r.yMin(), 0.0f})};
}

Rect RectTransform::ScreenRect() const {
    const auto c = GetWorldCorners();
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (const auto& p : c) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return Rect::MinMaxRect(x0, y0, x1, y1);
}

bool RectTransform::ContainsScreenPoint(Vector2 point) const {
    return QuadContains(GetWorldCorners(), point);
}

bool RectTransform::QuadContains(const std::array<Vector3, 4>& c, Vector2 point) {
    // Inside the convex quad: the same turn against every edge (a zero-area
    // quad, such as a zero scale, contains nothing).
    float area = 0.0f;
    // Sums twice the signed area. Its sign tells the winding, so mirrored quads work too.
    for (int i = 0; i < 4; ++i) {
        const auto& a = c[i];
        const auto& b = c[(i + 1) % 4];
        area += a.x * b.y - b.x * a.y;
    }
    if (area == 0.0f) return false;
    for (int i = 0; i < 4; ++i) {
        const auto& a = c[i];
        const auto& b = c[(i + 1) % 4];
        const float cross = (b.x - a.x) * (point.y - a.y) - (b.y - a.y) * (point.x - a.x);
        // A cross product of zero passes, so points on an edge count as inside.
        if (area > 0.0f ? cross < 0.0f : cross > 0.0f) return false;
    }
    return true;
}

void RectTransform::Describe(Describer& d) {
    // Before the first sync, pending_ must stay as it is, since syncing here would settle early
    // which side to trust.
    if (pending_ == Pending::None) Sync();
    d.Field("anchorMin", anchorMin_)
        .Field("anchorMax", anchorMax_)
        .Field("anchoredPosition", anchored_)
        .Field("sizeDelta", sizeDelta_)
        .Field("pivot", pivot_);
}

}  // namespace engine::ui
