#pragma once
// Transform: position, rotation and scale of a game object, local to its
// parent, with ordered children. Every game object has exactly one, as its
// first component. World values are derived from the parent chain on read.

#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

class Transform;

/// Hears that a transform's world pose moved: a write to it or to an
/// ancestor, or a new parent (the physics world, which mirrors the poses of
/// its colliders and bodies). Main thread only.
class PoseObserver {
public:
    /// Called at the first such write after the world pose was last worked
    /// out (by localToWorldMatrix(), rotation() or what builds on them): an
    /// observer that reads localToWorldMatrix() when it acts on the call
    /// hears every later write. Must not read or write poses from inside it.
    virtual void PoseMoved(Transform& moved) = 0;

protected:
    ~PoseObserver() = default;
};

class Transform final : public Component {
public:
    // ---- hierarchy ----
    [[nodiscard]] Transform* parent() const { return parent_; }
    /// Re-parents; with keepWorld the world pose is kept, else the local one.
    /// The object moves to the parent's scene. Null makes it a root.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    [[nodiscard]] int childCount() const { return static_cast<int>(children_.size()); }
    [[nodiscard]] Transform& GetChild(int index) const;
    [[nodiscard]] const std::vector<Transform*>& children() const { return children_; }
    [[nodiscard]] int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    [[nodiscard]] Transform& root();
    /// Child by name; a path "a/b" walks down. Null when absent.
    [[nodiscard]] Transform* Find(std::string_view path) const;
    [[nodiscard]] bool IsChildOf(const Transform& ancestor) const;
    void DetachChildren();

    // ---- local pose ----
    [[nodiscard]] const Vector3& localPosition() const { return localPosition_; }
    void SetLocalPosition(const Vector3& p) {
        localPosition_ = p;
        PoseWritten();
    }
    [[nodiscard]] const Quaternion& localRotation() const { return localRotation_; }
    void SetLocalRotation(const Quaternion& q);
    [[nodiscard]] const Vector3& localScale() const { return localScale_; }
    void SetLocalScale(const Vector3& s) {
        localScale_ = s;
        PoseWritten();
    }
    [[nodiscard]] Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void SetLocalEulerAngles(const Vector3& e) { SetLocalRotation(Quaternion::Euler(e)); }

    // ---- world pose ----
    [[nodiscard]] Vector3 position() const;
    void SetPosition(const Vector3& p);
    [[nodiscard]] Quaternion rotation() const;
    void SetRotation(const Quaternion& q);
    [[nodiscard]] Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void SetEulerAngles(const Vector3& e) { SetRotation(Quaternion::Euler(e)); }
    [[nodiscard]] Vector3 lossyScale() const;
    void SetPositionAndRotation(const Vector3& p, const Quaternion& q);

    [[nodiscard]] Vector3 forward() const { return rotation() * Vector3::forward(); }
    [[nodiscard]] Vector3 right() const { return rotation() * Vector3::right(); }
    [[nodiscard]] Vector3 up() const { return rotation() * Vector3::up(); }
    void SetForward(const Vector3& f) { SetRotation(Quaternion::LookRotation(f)); }

    [[nodiscard]] Matrix4x4 localToWorldMatrix() const;
    [[nodiscard]] Matrix4x4 worldToLocalMatrix() const;
    [[nodiscard]] Vector3 TransformPoint(const Vector3& p) const;
    [[nodiscard]] Vector3 InverseTransformPoint(const Vector3& p) const;
    [[nodiscard]] Vector3 TransformDirection(const Vector3& d) const { return rotation() * d; }
    [[nodiscard]] Vector3 InverseTransformDirection(const Vector3& d) const;
    [[nodiscard]] Vector3 TransformVector(const Vector3& v) const;

    void Translate(const Vector3& delta, bool relativeToSelf = true);
    void Rotate(const Vector3& eulers, bool relativeToSelf = true);
    void RotateAround(const Vector3& point, const Vector3& axis, float angle);
    void LookAt(const Vector3& target, const Vector3& worldUp = Vector3::up());
    void LookAt(const Transform& target, const Vector3& worldUp = Vector3::up()) {
        LookAt(target.position(), worldUp);
    }

    void Describe(Describer& d) override;

    // ---- engine use ----
    /// The one observer of this transform's world pose, or null to have none.
    /// Setting one reads the pose, so the next change is heard.
    void SetPoseObserver(PoseObserver* observer);

private:
    friend class GameObject;
    friend class SceneManager;
    friend class Engine;
    void RemoveChild(Transform* child);
    void PoseWritten() { InvalidateWorld(); }
    /// Drops the cached world pose of this transform and its descendants. A
    /// cached pose implies cached ancestors, so an already stale one ends the
    /// walk: its observer heard when it went stale and has not read it since.
    void InvalidateWorld() {
        if (!worldValid_) return;
        worldValid_ = false;
        if (observer_) observer_->PoseMoved(*this);
        for (Transform* child : children_) child->InvalidateWorld();
    }
    /// Computes the world pose from the parent's, as the uncached formulas do.
    void CacheWorld() const;

    Vector3 localPosition_ = Vector3::zero();
    Quaternion localRotation_ = Quaternion::identity();
    Vector3 localScale_ = Vector3::one();
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    PoseObserver* observer_ = nullptr;
    // World pose cache, read far more often than written. Main thread only.
    mutable Matrix4x4 world_;
    mutable Quaternion worldRotation_ = Quaternion::identity();
    mutable bool worldValid_ = false;
    // Its inverse, for writes of world values under a parent; made again after
    // every CacheWorld.
    mutable Matrix4x4 worldInverse_;
    mutable bool inverseValid_ = false;
};

}  // namespace engine
