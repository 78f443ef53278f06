#pragma once
// Physics: the world's queries, collision rules and gravity.
//
// Model: one physics world per launch, installed at boot. Colliders and
// rigid bodies join it while enabled on active objects. Each fixed step the
// engine syncs transform writes into the world, steps it by fixedDeltaTime,
// writes dynamic bodies' poses back to their transforms, then calls
// OnTriggerEnter/Stay/Exit (a body of any kind or a character controller on
// one side; both objects hear, and so do the objects of their bodies) and
// OnCollisionEnter (a non-kinematic body involved), guarded. Queries first
// sync transform writes made since the last step, so they see the scene as
// it is now. Layers collide as the project settings' matrix says
// ("collisionMatrix": {"ignore": [["A", "B"], ...]}; absent: all collide),
// with gravity from "gravity". Main thread only.

#include <limits>
#include <vector>

#include "engine/core/Enum.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "engine/physics/LayerMask.h"

namespace engine {

class Engine;
class Collider;
class Rigidbody;

enum class QueryTriggerInteraction { UseGlobal = 0, Ignore = 1, Collide = 2 };

constexpr auto EnumNames(QueryTriggerInteraction) {
    return std::array{
        EnumEntry<QueryTriggerInteraction>{QueryTriggerInteraction::UseGlobal, "UseGlobal"},
        EnumEntry<QueryTriggerInteraction>{QueryTriggerInteraction::Ignore, "Ignore"},
        EnumEntry<QueryTriggerInteraction>{QueryTriggerInteraction::Collide, "Collide"}};
}

struct QueryParams {
    int layerMask = kDefaultRaycastLayers;
    float maxDistance = std::numeric_limits<float>::infinity();
    QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide;
};

struct RaycastHit {
    Vector3 point{0, 0, 0};
    Vector3 normal{0, 0, 0};
    float distance = 0;
    Ref<Collider> collider;
    /// The collider's body; empty for a static collider.
    Ref<Rigidbody> rigidbody;
    /// The body's transform, or the collider's when it has no body.
    Ref<Transform> transform;
};

class Physics {
public:
    static constexpr int IgnoreRaycastLayer = 1 << 2;
    static constexpr int DefaultRaycastLayers = kDefaultRaycastLayers;
    static constexpr int AllLayers = kAllLayers;

    // ---- queries: a ray or sweep starting inside a collider does not hit it ----
    /// The nearest hit along the ray within params.maxDistance.
    static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hitInfo,
                        const QueryParams& params = {});
    static bool Raycast(const Vector3& origin, const Vector3& direction,
                        const QueryParams& params = {});
    /// One hit per collider, nearest first.
    [[nodiscard]] static std::vector<RaycastHit> RaycastAll(const Vector3& origin,
                                                            const Vector3& direction,
                                                            const QueryParams& params = {});
    /// The nearest hit of a sphere swept along the direction.
    static bool SphereCast(const Vector3& origin, float radius, const Vector3& direction,
                           RaycastHit& hitInfo, const QueryParams& params = {});
    [[nodiscard]] static std::vector<RaycastHit> SphereCastAll(const Vector3& origin, float radius,
                                                               const Vector3& direction,
                                                               const QueryParams& params = {});
    /// Colliders touching or inside the sphere (maxDistance unused), in the
    /// order they joined the world.
    [[nodiscard]] static std::vector<Ref<Collider>> OverlapSphere(const Vector3& position,
                                                                  float radius,
                                                                  const QueryParams& params = {});
    [[nodiscard]] static bool CheckSphere(const Vector3& position, float radius,
                                          const QueryParams& params = {});

    // ---- collision rules (simulation only; queries ignore them) ----
    /// Until either collider leaves the world.
    static void IgnoreCollision(const Collider& a, const Collider& b, bool ignore = true);
    [[nodiscard]] static bool GetIgnoreCollision(const Collider& a, const Collider& b);
    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    [[nodiscard]] static bool GetIgnoreLayerCollision(int layer1, int layer2);

    // ---- world ----
    [[nodiscard]] static Vector3 gravity();
    static void SetGravity(const Vector3& g);
    /// What QueryTriggerInteraction::UseGlobal means; true by default.
    [[nodiscard]] static bool queriesHitTriggers();
    static void SetQueriesHitTriggers(bool hit);
    /// Pushes transform writes into the world now (queries and steps do it themselves).
    static void SyncTransforms();
};

/// Creates the launch's physics world from the project settings, plugs the
/// step into the engine's fixed steps and registers the physics component
/// types. Called once per launch by the engine.
void InstallPhysics(Engine& engine);

}  // namespace engine
