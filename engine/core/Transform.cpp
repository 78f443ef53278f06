/*
 * Stores each pose relative to the parent and works out world values on demand. A read of the
 * world matrix or rotation fills the cache from the root downwards, and a write changes the local
 * values and drops the cache of the whole subtree. World setters therefore first convert their
 * argument into the parent's space. Changes to the hierarchy also report to the scene index, and a
 * new parent can move the subtree to another scene and change whether it is active.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneIndex.h"

namespace engine {

namespace detail {
void ApplyActivation(GameObject& root, bool was, bool now);
}

namespace {
// The object must be alive and owned elsewhere: the pointer locked here is gone by the time the
// caller uses the reference.
GameObject& Owner(const Transform& t) {
    return *t.Engine_().owner.lock();
}

// Moves the object and all its descendants, as each is owned by its scene separately. Does nothing
// without a target or when the object is already there.
void MoveToScene(GameObject& go, Scene* target) {
    if (!target || go.scene() == target) return;
    std::vector<GameObject*> subtree{&go};
    // Walks by index because the list grows inside the loop, which would invalidate iterators.
    for (std::size_t i = 0; i < subtree.size(); ++i)
        for (Transform* child : subtree[i]->transform().children())
            subtree.push_back(child->gameObject().get());
    for (GameObject* g : subtree) {
        Scene* from = g->scene();
        if (!from) continue;
        // Ownership passes from the old scene to the new one; an object the old scene does not
        // hand over is left alone.
        if (auto owned = from->Release(g)) target->Adopt(std::move(owned));
    }
}
}  // namespace

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    ThrowIfDestroyed();
    if (parent == parent_) return;
    // A cycle would make the walks up the parent chain, such as root(), run for ever.
    if (parent && (parent == this || parent->IsChildOf(*this))) {
        LogError("Cannot make a transform a child of itself or of one of its descendants.");
        return;
    }
    GameObject& go = Owner(*this);
    // Activity and world pose have to be read before parent_ changes, since all of them depend on
    // the old chain.
    const bool was = go.activeInHierarchy();
    const Vector3 worldPos = position();
    const Quaternion worldRot = rotation();
    const Vector3 worldScale = lossyScale();

    if (parent_) parent_->RemoveChild(this);
    parent_ = parent;
    InvalidateWorld();
    detail::SceneChanged();
    // A transform that becomes a root stays in the scene it was in.
    if (parent_) {
        parent_->children_.push_back(this);
        MoveToScene(go, Owner(*parent_).scene());
    }
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        // Divides axis by axis: a world scale of 6 under a parent scale of 2 gives a local 3.
        // Under a parent scale of 0 no local value could restore the world one, so it is used as
        // it stands.
        const Vector3 parentScale = parent_ ? parent_->lossyScale() : Vector3::one();
        auto safeDiv = [](float a, float b) { return b == 0.0f ? a : a / b; };
        localScale_ =
            Vector3{safeDiv(worldScale.x, parentScale.x), safeDiv(worldScale.y, parentScale.y),
                    safeDiv(worldScale.z, parentScale.z)};
    }
    // localScale_ was written directly above, so a pose cached since the first invalidation has to
    // go as well.
    PoseWritten();
    detail::ApplyActivation(go, was, go.activeInHierarchy());
}

void Transform::RemoveChild(Transform* child) {
    std::erase(children_, child);
    detail::SceneChanged();
}

Transform& Transform::GetChild(int index) const {
    ThrowIfDestroyed();
    if (index < 0 || index >= childCount())
        throw ArgumentOutOfRangeException("Transform child out of bounds");
    return *children_[static_cast<std::size_t>(index)];
}

// A root is looked up among the scene's root objects; without a scene, or when not listed there,
// the index is 0.
int Transform::GetSiblingIndex() const {
    if (!parent_) {
        auto* scene = Owner(*this).scene();
        if (!scene) return 0;
        int i = 0;
        for (const auto& root : scene->GetRootGameObjects()) {
            if (&root->transform() == this) return i;
            ++i;
        }
        return 0;
    }
    const auto& sib = parent_->children_;
    return static_cast<int>(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;  // roots keep creation order
    auto& sib = parent_->children_;
    std::erase(sib, this);
    // Clamped after the removal, so the index counts the other siblings only. Moving A in A, B, C
    // to index 2 gives B, C, A, and larger values do the same, as when SetAsLastSibling passes 3.
    index = std::clamp(index, 0, static_cast<int>(sib.size()));
    sib.insert(sib.begin() + index, this);
    detail::SceneChanged();
}

void Transform::SetAsLastSibling() {
    if (parent_) SetSiblingIndex(parent_->childCount());
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

// Looks at direct children only for each part of the path. If two children are called "a" and the
// first has no "b", the search for "a/b" goes on with the second.
Transform* Transform::Find(std::string_view path) const {
    const auto slash = path.find('/');
    const auto head = path.substr(0, slash);
    for (Transform* child : children_) {
        if (Owner(*child).name() != head) continue;
        if (slash == std::string_view::npos) return child;
        if (auto* found = child->Find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

// A transform counts as a child of itself.
bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &ancestor) return true;
    return false;
}

void Transform::DetachChildren() {
    // Copied because each SetParent call removes an entry from children_.
    const auto children = children_;
    for (Transform* c : children) c->SetParent(nullptr, true);
}

void Transform::SetLocalRotation(const Quaternion& q) {
    localRotation_ = q.normalized();
    PoseWritten();
}

Vector3 Transform::position() const {
    // Uses the parent's matrix and leaves this transform's own cache untouched, so reading the
    // position alone does not make an observer hear the next write.
    return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(const Vector3& p) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
    PoseWritten();
}

Quaternion Transform::rotation() const {
    if (!worldValid_) CacheWorld();
    return worldRotation_;
}

// Asking the parent for its matrix caches the parent first, which keeps the rule that a valid
// cache has valid ancestors. The rotation is built from quaternions apart from the matrix, so
// scale does not enter it. A parent at x = 10 with scale 2 puts a child at local x = 1 at world x
// = 12 when nothing is rotated.
void Transform::CacheWorld() const {
    const auto local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
    world_ = parent_ ? parent_->localToWorldMatrix() * local : local;
    worldRotation_ = parent_ ? parent_->rotation() * localRotation_ : localRotation_;
    worldValid_ = true;
    inverseValid_ = false;
}

void Transform::SetRotation(const Quaternion& q) {
    // World rotation is parent times local, so local is the parent's inverse times world. The
    // product is normalized again to stop rounding errors from building up.
    localRotation_ =
        (parent_ ? Quaternion::Inverse(parent_->rotation()) * q.normalized() : q.normalized())
            .normalized();
    PoseWritten();
}

Vector3 Transform::lossyScale() const {
    if (!parent_) return localScale_;
    // Multiplies scales axis by axis up the chain and ignores rotation, so it is not cached and
    // can differ from the stretch in the world matrix.
    return Vector3::Scale(parent_->lossyScale(), localScale_);
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    SetPosition(p);
    SetRotation(q);
}

Matrix4x4 Transform::localToWorldMatrix() const {
    if (!worldValid_) CacheWorld();
    return world_;
}

Matrix4x4 Transform::worldToLocalMatrix() const {
    // Must come before the inverse check, because CacheWorld marks the old inverse as stale.
    if (!worldValid_) CacheWorld();
    if (!inverseValid_) {
        worldInverse_ = world_.inverse();
        inverseValid_ = true;
    }
    return worldInverse_;
}

Vector3 Transform::TransformPoint(const Vector3& p) const {
    return localToWorldMatrix().MultiplyPoint3x4(p);
}

Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
    return worldToLocalMatrix().MultiplyPoint3x4(p);
}

Vector3 Transform::InverseTransformDirection(const Vector3& d) const {
    // Uses the rotation alone, so neither scale nor position affects the result.
    return Quaternion::Inverse(rotation()) * d;
}

Vector3 Transform::TransformVector(const Vector3& v) const {
    return localToWorldMatrix().MultiplyVector(v);
}

void Transform::Translate(const Vector3& delta, bool relativeToSelf) {
    SetPosition(position() + (relativeToSelf ? TransformDirection(delta) : delta));
}

void Transform::Rotate(const Vector3& eulers, bool relativeToSelf) {
    const auto q = Quaternion::Euler(eulers);
    // Multiplying on the right turns about the transform's own axes, on the left about the world
    // axes.
    if (relativeToSelf)
        SetLocalRotation(localRotation_ * q);
    else
        SetRotation(q * rotation());
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float angle) {
    const auto q = Quaternion::AngleAxis(angle, axis);
    // Turns the offset from the point and adds the point back. Half a turn about y around x = 1
    // takes x = 3 to x = -1.
    SetPosition(point + q * (position() - point));
    SetRotation(q * rotation());
}

void Transform::LookAt(const Vector3& target, const Vector3& worldUp) {
    const auto dir = target - position();
    // A target closer than about 0.000001 units gives no usable direction, so the rotation stays
    // as it is.
    if (dir.sqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(dir, worldUp));
}

void Transform::SetPoseObserver(PoseObserver* observer) {
    observer_ = observer;
    // InvalidateWorld returns before calling the observer if the cache is already stale, so it has
    // to be valid from the start.
    if (observer && !worldValid_) CacheWorld();
}

// Lists the stored local values, not the world pose.
void Transform::Describe(Describer& d) {
    d.Field("position", localPosition_)
        .Field("rotation", localRotation_)
        .Field("scale", localScale_);
}

}  // namespace engine
