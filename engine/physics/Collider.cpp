/*
 * Connects collider components to the current PhysicsWorld: enabling adds them, disabling or
 * destruction removes them, and setters tell the world that a shape is out of date. Queries go to
 * the world and fall back to neutral answers while the collider is not in it. Each concrete
 * collider keeps its own fields and packs them into a ColliderShape when Shape is called.
 */
#include "engine/physics/Collider.h"

#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {
// Null when the collider is not registered or no world exists, so callers need a single test for
// both.
PhysicsWorld* WorldOf(const PhysicsHandle& handle) {
    return handle.record ? PhysicsWorld::Current() : nullptr;
}
}  // namespace

// Covers a collider destroyed while still registered. The derived part is already gone at this
// point, so RemoveCollider must not call the pure virtual Shape().
Collider::~Collider() {
    if (auto* world = WorldOf(handle_)) world->RemoveCollider(*this);
}

void Collider::SetIsTrigger(bool trigger) {
    // Setting the same value again does not trigger a rebuild.
    if (isTrigger_ == trigger) return;
    isTrigger_ = trigger;
    ShapeChanged();
}

Ref<Rigidbody> Collider::attachedRigidbody() const {
    auto* world = WorldOf(handle_);
    return world ? world->AttachedBody(*this) : Ref<Rigidbody>{};
}

Bounds Collider::bounds() const {
    auto* world = WorldOf(handle_);
    return world ? world->ColliderBounds(*this) : Bounds{};
}

Vector3 Collider::ClosestPoint(const Vector3& position) const {
    auto* world = WorldOf(handle_);
    return world ? world->ClosestPoint(*this, position) : position;
}

void Collider::OnEnable() {
    // Asks for the world directly, since WorldOf would give null before the collider has a record.
    if (auto* world = PhysicsWorld::Current()) world->AddCollider(*this);
}

void Collider::OnDisable() {
    if (auto* world = WorldOf(handle_)) world->RemoveCollider(*this);
}

// Does nothing outside the world; the changed field is still there for the next call to Shape.
void Collider::ShapeChanged() {
    if (auto* world = WorldOf(handle_)) world->ColliderChanged(*this);
}

void Collider::Describe(Describer& d) {
    d.Field("isTrigger", isTrigger_);
}

// ---- shapes -------------------------------------------------------------------------

void BoxCollider::SetCenter(const Vector3& c) {
    center_ = c;
    ShapeChanged();
}
void BoxCollider::SetSize(const Vector3& s) {
    size_ = s;
    ShapeChanged();
}
ColliderShape BoxCollider::Shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Box;
    s.center = center_;
    s.size = size_;
    return s;
}
void BoxCollider::Describe(Describer& d) {
    Collider::Describe(d);
    d.Field("center", center_).Field("size", size_);
}

void SphereCollider::SetCenter(const Vector3& c) {
    center_ = c;
    ShapeChanged();
}
void SphereCollider::SetRadius(float r) {
    radius_ = r;
    ShapeChanged();
}
ColliderShape SphereCollider::Shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Sphere;
    s.center = center_;
    s.radius = radius_;
    return s;
}
void SphereCollider::Describe(Describer& d) {
    Collider::Describe(d);
    d.Field("center", center_).Field("radius", radius_);
}

void CapsuleCollider::SetCenter(const Vector3& c) {
    center_ = c;
    ShapeChanged();
}
void CapsuleCollider::SetRadius(float r) {
    radius_ = r;
    ShapeChanged();
}
void CapsuleCollider::SetHeight(float h) {
    height_ = h;
    ShapeChanged();
}
void CapsuleCollider::SetDirection(int axis) {
    // An invalid axis is refused and the old direction stays in force.
    if (axis < 0 || axis > 2) {
        LogWarning("CapsuleCollider direction must be 0, 1 or 2; got " + std::to_string(axis) +
                   ".");
        return;
    }
    direction_ = axis;
    ShapeChanged();
}
ColliderShape CapsuleCollider::Shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Capsule;
    s.center = center_;
    s.radius = radius_;
    s.height = height_;
    // Describe exposes direction_ without the range check of SetDirection, so the value is checked
    // again here and falls back to the y axis.
    s.direction = (direction_ >= 0 && direction_ <= 2) ? direction_ : 1;
    return s;
}
void CapsuleCollider::Describe(Describer& d) {
    Collider::Describe(d);
    d.Field("center", center_)
        .Field("radius", radius_)
        .Field("height", height_)
        .Field("direction", direction_);
}

void MeshCollider::SetConvex(bool convex) {
    if (!convex)
        LogWarning("MeshCollider on '" + name() +
                   "': only convex meshes are supported; using the hull.");
    // No ShapeChanged is needed: Shape gives the hull whatever this flag says.
    convex_ = convex;
}
void MeshCollider::SetPoints(std::vector<Vector3> points) {
    points_ = std::move(points);
    ShapeChanged();
}
ColliderShape MeshCollider::Shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::ConvexHull;
    // Points into this collider's own storage without copying, so the shape must not outlive the
    // collider, and SetPoints changes what an earlier shape refers to.
    s.points = &points_;
    return s;
}
void MeshCollider::Awake() {
    // Catches a flag that was cleared before Awake, including by a route other than SetConvex.
    if (!convex_)
        LogWarning("MeshCollider on '" + name() +
                   "': only convex meshes are supported; using the hull.");
}
void MeshCollider::Describe(Describer& d) {
    Collider::Describe(d);
    d.Field("convex", convex_).Field("points", points_);
}

}  // namespace engine
