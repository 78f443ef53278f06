/*
 * Keeps a body's settings and motion in fields and mirrors them into the physics world while the
 * body is part of it. The handle's record decides which side answers: with one, reads and forces
 * go to the world; without one, reads use the stored fields or the transform, and forces are
 * dropped. OnEnable joins the world, and OnDisable copies the motion back before leaving, so a
 * body that is switched off and on keeps its velocity.
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {
PhysicsWorld* WorldOf(const PhysicsHandle& handle) {
    // A null record means this body hasn't joined, even if a world exists, so callers must not
    // pass the body to it.
    return handle.record ? PhysicsWorld::Current() : nullptr;
}
}  // namespace

Rigidbody::~Rigidbody() {
    // Covers a body destroyed while still joined; after OnDisable has removed it, the world should
    // not keep a pointer to it.
    if (auto* world = WorldOf(handle_)) world->RemoveBody(*this);
}

void Rigidbody::OnEnable() {
    if (auto* world = PhysicsWorld::Current()) world->AddBody(*this);
}

void Rigidbody::OnDisable() {
    if (auto* world = WorldOf(handle_)) {
        // Both velocities must be read before RemoveBody, while the world still holds the body's
        // motion.
        velocity_ = world->Velocity(*this);
        angularVelocity_ = world->AngularVelocity(*this);
        world->RemoveBody(*this);
    }
}

void Rigidbody::SettingsChanged() {
    if (auto* world = WorldOf(handle_)) world->BodyChanged(*this);
}

void Rigidbody::SetMass(float mass) {
    // Zero and negative masses become 1e-7, which keeps the mass above zero.
    mass_ = std::max(mass, 1e-7f);
    SettingsChanged();
}
void Rigidbody::SetDrag(float drag) {
    drag_ = std::max(drag, 0.0f);
    SettingsChanged();
}
void Rigidbody::SetAngularDrag(float drag) {
    angularDrag_ = std::max(drag, 0.0f);
    SettingsChanged();
}
void Rigidbody::SetUseGravity(bool use) {
    useGravity_ = use;
    SettingsChanged();
}
void Rigidbody::SetIsKinematic(bool kinematic) {
    if (isKinematic_ == kinematic) return;
    // The current motion is saved before the flag flips, while the world still simulates the body
    // in its old mode.
    if (auto* world = WorldOf(handle_)) {
        velocity_ = world->Velocity(*this);
        angularVelocity_ = world->AngularVelocity(*this);
    }
    isKinematic_ = kinematic;
    SettingsChanged();
}
void Rigidbody::SetConstraints(RigidbodyConstraints constraints) {
    constraints_ = constraints;
    SettingsChanged();
}

Vector3 Rigidbody::centerOfMass() const {
    if (auto* world = WorldOf(handle_)) return world->CenterOfMass(*this);
    return centerOfMass_;
}
void Rigidbody::SetCenterOfMass(const Vector3& local) {
    centerOfMass_ = local;
    // The flag tells a centre deliberately set to (0, 0, 0) apart from one that was never set.
    hasCenterOfMass_ = true;
    SettingsChanged();
}
void Rigidbody::ResetCenterOfMass() {
    hasCenterOfMass_ = false;
    centerOfMass_ = Vector3::zero();
    SettingsChanged();
}
Vector3 Rigidbody::worldCenterOfMass() const {
    // The local centre is rotated and then moved, with no scale applied. A body at (1, 0, 0)
    // without rotation and a centre of (0, 2, 0) gives (1, 2, 0).
    return position() + rotation() * centerOfMass();
}

Vector3 Rigidbody::velocity() const {
    auto* world = WorldOf(handle_);
    return world ? world->Velocity(*this) : velocity_;
}
void Rigidbody::SetVelocity(const Vector3& v) {
    // The field is written even when the body is in the world, but velocity() then asks the world,
    // because simulation changes the value.
    velocity_ = v;
    if (auto* world = WorldOf(handle_)) world->SetVelocity(*this, v);
}
Vector3 Rigidbody::angularVelocity() const {
    auto* world = WorldOf(handle_);
    return world ? world->AngularVelocity(*this) : angularVelocity_;
}
void Rigidbody::SetAngularVelocity(const Vector3& w) {
    angularVelocity_ = w;
    if (auto* world = WorldOf(handle_)) world->SetAngularVelocity(*this, w);
}

Vector3 Rigidbody::position() const {
    auto* world = WorldOf(handle_);
    return world ? world->BodyPosition(*this) : transform().position();
}
Quaternion Rigidbody::rotation() const {
    auto* world = WorldOf(handle_);
    return world ? world->BodyRotation(*this) : transform().rotation();
}
void Rigidbody::MovePosition(const Vector3& p) {
    if (auto* world = WorldOf(handle_))
        world->MoveBody(*this, &p, nullptr);
    else
        transform().SetPosition(p);
}
void Rigidbody::MoveRotation(const Quaternion& q) {
    if (auto* world = WorldOf(handle_))
        world->MoveBody(*this, nullptr, &q);
    else
        transform().SetRotation(q);
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    if (auto* world = WorldOf(handle_)) world->AddForce(*this, force, nullptr, mode);
}
void Rigidbody::AddRelativeForce(const Vector3& force, ForceMode mode) {
    // Turns the force from body axes to world axes using the rotation at the time of the call.
    AddForce(rotation() * force, mode);
}
void Rigidbody::AddForceAtPosition(const Vector3& force, const Vector3& position, ForceMode mode) {
    if (auto* world = WorldOf(handle_)) world->AddForce(*this, force, &position, mode);
}
void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
    if (auto* world = WorldOf(handle_)) world->AddTorque(*this, torque, mode);
}
void Rigidbody::AddRelativeTorque(const Vector3& torque, ForceMode mode) {
    AddTorque(rotation() * torque, mode);
}

void Rigidbody::AddExplosionForce(float force, const Vector3& position, float radius,
                                  float upwardsModifier, ForceMode mode) {
    auto* world = WorldOf(handle_);
    if (!world || isKinematic_) return;
    // Starting from the centre of mass gives a body without colliders a point to measure the
    // distance from.
    Vector3 nearest = worldCenterOfMass();
    world->ClosestPointOnBody(*this, position, nearest);
    float scale = 1.0f;
    if (radius > 0) {
        const float distance = Vector3::Distance(nearest, position);
        if (distance >= radius) return;
        // With radius 10 and the nearest point 4 away, scale is 1 - 4/10 = 0.6, so a force of 500
        // pushes with 300.
        scale = 1.0f - distance / radius;
    }
    // Lowering the origin tilts the push upwards without affecting the falloff above. For an
    // explosion at (0, 0, 0), a modifier of 2 and a centre of mass at (3, 2, 0), the direction is
    // (3, 4, 0) / 5 = (0.6, 0.8, 0).
    const Vector3 from = position - Vector3::up() * upwardsModifier;
    Vector3 direction = worldCenterOfMass() - from;
    const float length = direction.magnitude();
    // When the two points nearly coincide there is no usable direction, and dividing by the length
    // could blow up, so the push goes straight up.
    direction = length > 1e-6f ? direction / length : Vector3::up();
    world->AddForce(*this, direction * (force * scale), nullptr, mode);
}

void Rigidbody::Sleep() {
    if (auto* world = WorldOf(handle_)) world->SetSleeping(*this, true);
}
void Rigidbody::WakeUp() {
    if (auto* world = WorldOf(handle_)) world->SetSleeping(*this, false);
}
bool Rigidbody::IsSleeping() const {
    auto* world = WorldOf(handle_);
    // A body outside the world counts as awake.
    return world && world->IsSleeping(*this);
}

void Rigidbody::Describe(Describer& d) {
    d.Field("mass", mass_)
        .Field("drag", drag_)
        .Field("angularDrag", angularDrag_)
        .Field("useGravity", useGravity_)
        .Field("isKinematic", isKinematic_)
        .Field("constraints", constraints_)
        .Field("interpolation", interpolation_)
        .Field("velocity", velocity_)
        .Field("angularVelocity", angularVelocity_);
}

}  // namespace engine
