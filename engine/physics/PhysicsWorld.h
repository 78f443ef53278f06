#pragma once
// The physics world behind the facade (engine use: components and Physics
// call it; game code uses Physics.h and the components). The back end lives
// in engine/physics/bullet/ and is the only code that sees the physics
// library. One instance per launch; Current() is null when none is installed.

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Bounds.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

/// Layer names, the collision matrix and gravity of the project settings.
struct PhysicsSettings {
    std::array<std::string, 32> layerNames;
    /// Bit j of row i: layers i and j collide. Kept symmetric.
    std::array<std::uint32_t, 32> collisionMasks;
    Vector3 gravity{0, -9.81f, 0};

    /// Built-in layer names, every layer colliding, standard gravity.
    [[nodiscard]] static PhysicsSettings Defaults();
    /// Reads "layers", "collisionMatrix" and "gravity"; bad entries are logged
    /// and skipped, a missing or unreadable file gives the defaults.
    [[nodiscard]] static PhysicsSettings Read(const std::filesystem::path& projectSettings);
    void SetLayersCollide(int a, int b, bool collide);
};

class PhysicsWorld {
public:
    explicit PhysicsWorld(PhysicsSettings settings);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    [[nodiscard]] static PhysicsWorld* Current();
    /// Replaces the launch's world (null removes it).
    static void SetCurrent(std::unique_ptr<PhysicsWorld> world);

    [[nodiscard]] PhysicsSettings& settings();

    // ---- membership (component OnEnable/OnDisable and setters) ----
    void AddCollider(Collider& c);
    void RemoveCollider(Collider& c);
    void ColliderChanged(Collider& c);
    void AddBody(Rigidbody& rb);
    void RemoveBody(Rigidbody& rb);
    void BodyChanged(Rigidbody& rb);

    // ---- bodies ----
    [[nodiscard]] Vector3 Velocity(const Rigidbody& rb) const;
    void SetVelocity(Rigidbody& rb, const Vector3& v);
    [[nodiscard]] Vector3 AngularVelocity(const Rigidbody& rb) const;
    void SetAngularVelocity(Rigidbody& rb, const Vector3& w);
    void AddForce(Rigidbody& rb, const Vector3& force, const Vector3* atPosition, ForceMode mode);
    void AddTorque(Rigidbody& rb, const Vector3& torque, ForceMode mode);
    void MoveBody(Rigidbody& rb, const Vector3* position, const Quaternion* rotation);
    [[nodiscard]] Vector3 BodyPosition(const Rigidbody& rb) const;
    [[nodiscard]] Quaternion BodyRotation(const Rigidbody& rb) const;
    [[nodiscard]] Vector3 CenterOfMass(const Rigidbody& rb) const;
    void SetSleeping(Rigidbody& rb, bool sleeping);
    [[nodiscard]] bool IsSleeping(const Rigidbody& rb) const;
    /// The nearest point of the body's colliders to `position`; false without colliders.
    bool ClosestPointOnBody(const Rigidbody& rb, const Vector3& position, Vector3& out) const;

    // ---- colliders ----
    [[nodiscard]] Ref<Rigidbody> AttachedBody(const Collider& c) const;
    [[nodiscard]] Bounds ColliderBounds(const Collider& c) const;
    [[nodiscard]] Vector3 ClosestPoint(const Collider& c, const Vector3& position) const;
    CollisionFlags MoveController(CharacterController& cc, const Vector3& motion);

    // ---- queries ----
    bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit* hit,
                 const QueryParams& params);
    std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction,
                                       const QueryParams& params);
    bool SphereCast(const Vector3& origin, float radius, const Vector3& direction,
                    std::vector<RaycastHit>& hits, bool all, const QueryParams& params);
    std::vector<Ref<Collider>> OverlapSphere(const Vector3& position, float radius,
                                             const QueryParams& params, bool firstOnly);

    // ---- rules and world ----
    void IgnoreCollision(const Collider& a, const Collider& b, bool ignore);
    [[nodiscard]] bool GetIgnoreCollision(const Collider& a, const Collider& b) const;
    void LayerRulesChanged();
    void SetGravity(const Vector3& g);
    bool queriesHitTriggers = true;

    void SyncTransforms();
    /// One fixed step: sync, simulate `dt`, write poses back, deliver calls.
    void Step(float dt);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
