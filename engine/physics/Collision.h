#pragma once
// What a collision call carries: the other collider, its body, the contacts
// of this step and the velocity of the two bodies relative to each other.

#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"

namespace engine {

class Collider;
class Rigidbody;
class GameObject;

struct ContactPoint {
    Vector3 point{0, 0, 0};
    /// Points away from the other collider, toward this one.
    Vector3 normal{0, 0, 0};
    Ref<Collider> thisCollider;
    Ref<Collider> otherCollider;
    /// Negative while the two shapes overlap.
    float separation = 0;
};

struct Collision {
    /// The other side.
    Ref<Collider> collider;
    Ref<Rigidbody> rigidbody;
    Ref<GameObject> gameObject;
    /// The other body's transform, or the other collider's when it has no body.
    Ref<Transform> transform;
    std::vector<ContactPoint> contacts;
    /// The other side's velocity minus this side's, as they were before the step.
    Vector3 relativeVelocity{0, 0, 0};

    [[nodiscard]] int contactCount() const { return static_cast<int>(contacts.size()); }
};

}  // namespace engine
