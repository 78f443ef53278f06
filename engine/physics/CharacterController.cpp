/*
 * Feeds the controller's capsule to the physics world and hands each Move to it, while the world
 * is there and the controller is registered. Otherwise Move shifts the transform directly. Setters
 * that alter the capsule report the change through ShapeChanged.
 */
#include "engine/physics/CharacterController.h"

#include "engine/physics/PhysicsWorld.h"

namespace engine {

CollisionFlags CharacterController::Move(const Vector3& motion) {
    ThrowIfDestroyed();
    // The handle's record is set only while the controller takes part in the world.
    auto* world = PhysicsHandle_().record ? PhysicsWorld::Current() : nullptr;
    if (!world) {
        // Not in the world (disabled): nothing to collide with.
        transform().SetPosition(transform().position() + motion);
        // Clears the previous result, so isGrounded and velocity do not keep reporting an earlier
        // contact.
        SetMoveResult(CollisionFlags::None, Vector3::zero());
        return CollisionFlags::None;
    }
    return world->MoveController(*this, motion);
}

void CharacterController::SetCenter(const Vector3& c) {
    center_ = c;
    ShapeChanged();
}
void CharacterController::SetRadius(float r) {
    radius_ = r;
    ShapeChanged();
}
void CharacterController::SetHeight(float h) {
    height_ = h;
    ShapeChanged();
}

ColliderShape CharacterController::Shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Capsule;
    s.center = center_;
    s.radius = radius_;
    s.height = height_;
    // Axis 1 is y, which keeps the capsule upright in the object's space.
    s.direction = 1;
    return s;
}

void CharacterController::Describe(Describer& d) {
    d.Field("center", center_)
        .Field("radius", radius_)
        .Field("height", height_)
        .Field("slopeLimit", slopeLimit_)
        .Field("stepOffset", stepOffset_)
        .Field("skinWidth", skinWidth_)
        .Field("minMoveDistance", minMoveDistance_);
}

}  // namespace engine
