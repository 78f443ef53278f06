/*
 * Keeps lists of the enabled surfaces, agents and terrains and answers from them where agents may
 * walk and how high the ground is. Components enter their list in OnEnable and leave it in
 * OnDisable, so lookups see enabled ones only. SetDestination checks for a surface and records the
 * target; the per-frame system then calls Step, which turns the request into a straight path and
 * moves the transform. Step itself consults neither surfaces nor terrains. Height queries go from
 * Terrain, which makes the point local, to its HeightField, which interpolates.
 */
#include "engine/navigation/Navigation.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/StaticRegistry.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/navigation/Terrain.h"

namespace engine {

namespace {

// Enabled members only: each registers in OnEnable and leaves in OnDisable.
struct NavigationWorld {
    std::vector<NavMeshSurface*> surfaces;
    std::vector<NavMeshAgent*> agents;
    std::vector<Terrain*> terrains;
};

// The lists are built on first use. The reset lambda needs no capture because world has static
// storage.
NavigationWorld& World() {
    static NavigationWorld world;
    static ResetOnce reset([] { world = NavigationWorld{}; });
    return world;
}

// Skips an item already listed, so no agent is stepped twice in a frame. Appending keeps the order
// of enabling, which decides the winner in Under and activeTerrain.
template <class T>
void Join(std::vector<T*>& list, T* item) {
    if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}

// Keeps the order of the remaining items and does nothing when the item is not listed.
template <class T>
void Leave(std::vector<T*>& list, T* item) {
    std::erase(list, item);
}

void StepAgents() {
    const float dt = Time::deltaTime();
    // A copy: an agent's step may run no game code, but stay safe against re-entry.
    const auto agents = World().agents;
    for (NavMeshAgent* agent : agents) agent->Step(dt);
}

}  // namespace

void InstallNavigation(Engine& engine) {
    World() = NavigationWorld{};
    auto& types = engine.Types();
    types.Register<NavMeshSurface>();
    types.Register<NavMeshAgent>();
    types.Register<Terrain>();
    types.Register<HeightField>();
    engine.AddSystem(SystemPhase::Animation, [] { StepAgents(); });
}

// ---- surface -------------------------------------------------------------------------

bool NavMeshSurface::Contains(const Vector3& point) const {
    // Only the object's position counts; its rotation and scale do not. With the default size at
    // the origin the box spans -50..50 in x and z and -5..5 in y, borders included.
    const Vector3 c = transform().position() + center;
    return std::fabs(point.x - c.x) <= size.x * 0.5f && std::fabs(point.z - c.z) <= size.z * 0.5f &&
           std::fabs(point.y - c.y) <= size.y * 0.5f;
}

NavMeshSurface* NavMeshSurface::Under(const Vector3& point) {
    // Where surfaces overlap, the one enabled first wins.
    for (NavMeshSurface* s : World().surfaces)
        if (s->Contains(point)) return s;
    return nullptr;
}

void NavMeshSurface::OnEnable() {
    Join(World().surfaces, this);
}
void NavMeshSurface::OnDisable() {
    Leave(World().surfaces, this);
}
void NavMeshSurface::Describe(Describer& d) {
    d.Field("center", center).Field("size", size);
}

// ---- agent ---------------------------------------------------------------------------

bool NavMeshAgent::SetDestination(const Vector3& target) {
    // A refused call leaves the earlier destination and path untouched.
    if (!isOnNavMesh()) {
        LogError(
            "\"SetDestination\" can only be called on an active agent that has been placed "
            "on a NavMesh.");
        return false;
    }
    destination_ = target;
    // Until the next Step, remainingDistance_ and hasPath_ still describe the previous path, so
    // callers should look at pathPending first.
    pathPending_ = true;
    return true;
}

bool NavMeshAgent::isOnNavMesh() const {
    return isActiveAndEnabled() && NavMeshSurface::Under(transform().position()) != nullptr;
}

// The distance becomes 0 here, unlike the infinity of an agent that never had a path. destination_
// keeps its old value but has no effect while hasPath_ is false.
void NavMeshAgent::ResetPath() {
    hasPath_ = pathPending_ = false;
    velocity_ = Vector3::zero();
    remainingDistance_ = 0;
}

void NavMeshAgent::Warp(const Vector3& position) {
    transform().SetPosition(position);
    ResetPath();
}

void NavMeshAgent::Step(float dt) {
    // Runs before the isStopped test, so a stopped agent still gets its path and a distance to
    // read.
    if (pathPending_) {
        // The straight path is ready at the first step after it was asked for.
        pathPending_ = false;
        hasPath_ = true;
        remainingDistance_ = Vector3::Distance(transform().position(), destination_);
    }
    // The path survives a stop or a zero time step, so walking resumes once isStopped is cleared
    // or time runs again.
    if (!hasPath_ || isStopped || dt <= 0) {
        velocity_ = Vector3::zero();
        return;
    }
    Transform& t = transform();
    const Vector3 to = destination_ - t.position();
    const float distance = to.magnitude();
    // The small floor matters when stoppingDistance is 0: it keeps the division by distance below
    // away from zero. hasPath_ stays true on arrival, so an agent moved off its destination walks
    // back.
    if (distance <= std::max(stoppingDistance, 1e-4f)) {
        remainingDistance_ = distance;
        velocity_ = Vector3::zero();
        return;
    }
    float pace = speed;
    // The speed from which a constant deceleration stops in the distance left is sqrt(2 *
    // acceleration * distance). With the defaults, braking starts about 0.77 units out (3.5 * 3.5
    // / 16), and at 0.25 units the pace is 2.
    if (autoBraking && acceleration > 0) {
        // Slows so that it comes to rest on the destination.
        const float braking =
            std::sqrt(2.0f * acceleration * std::max(0.0f, distance - stoppingDistance));
        // The lower bound of 0.1 keeps the agent from creeping ever more slowly near the end,
        // unless speed itself is lower.
        pace = std::min(pace, std::max(braking, 0.1f));
    }
    // Capped so that a long frame cannot overshoot: a pace of 3.5 over 0.1 s would cover 0.35, but
    // with 0.2 left the agent moves 0.2.
    const float stepLength = std::min(pace * dt, distance);
    const Vector3 direction = to / distance;
    t.SetPosition(t.position() + direction * stepLength);
    velocity_ = direction * pace;
    remainingDistance_ = distance - stepLength;
    if (updateRotation) {
        // Height is dropped so the agent turns toward its heading without pitching on a climb. A
        // nearly vertical direction has no usable heading, so the rotation is then left alone.
        const Vector3 flat{direction.x, 0, direction.z};
        if (flat.sqrMagnitude() > 1e-8f)
            t.SetRotation(Quaternion::RotateTowards(t.rotation(), Quaternion::LookRotation(flat),
                                                    angularSpeed * dt));
    }
}

void NavMeshAgent::OnEnable() {
    Join(World().agents, this);
}
// Only the motion ends; destination and path are kept, so the agent continues when enabled again.
void NavMeshAgent::OnDisable() {
    Leave(World().agents, this);
    velocity_ = Vector3::zero();
}
void NavMeshAgent::Describe(Describer& d) {
    d.Field("speed", speed)
        .Field("angularSpeed", angularSpeed)
        .Field("acceleration", acceleration)
        .Field("stoppingDistance", stoppingDistance)
        .Field("autoBraking", autoBraking)
        .Field("updateRotation", updateRotation)
        .Field("isStopped", isStopped);
}

// ---- terrain -------------------------------------------------------------------------

float HeightField::HeightAt(float x, float z) const {
    const int n = resolution;
    // Guards the divisions and the indexing below. The product is taken in size_t so that a large
    // resolution does not overflow int.
    if (n < 2 || heights.size() != static_cast<std::size_t>(n) * static_cast<std::size_t>(n) ||
        size.x <= 0 || size.z <= 0)
        return 0;
    const float gx = Mathf::Clamp(x / size.x, 0.0f, 1.0f) * static_cast<float>(n - 1);
    const float gz = Mathf::Clamp(z / size.z, 0.0f, 1.0f) * static_cast<float>(n - 1);
    // The cell index stops at n - 2 so that x0 + 1 stays inside the grid. With resolution 3 and
    // size.x 100, x = 75 gives gx 1.5, cell 1, fraction 0.5; x = 100 gives gx 2, still cell 1,
    // fraction 1.
    const int x0 = std::min(static_cast<int>(gx), n - 2);
    const int z0 = std::min(static_cast<int>(gz), n - 2);
    const float fx = gx - static_cast<float>(x0);
    const float fz = gz - static_cast<float>(z0);
    auto at = [&](int ix, int iz) {
        return heights[static_cast<std::size_t>(iz) * static_cast<std::size_t>(n) +
                       static_cast<std::size_t>(ix)];
    };
    // Blends along x on the two rows that enclose the point, then along z between them.
    const float near = at(x0, z0) + (at(x0 + 1, z0) - at(x0, z0)) * fx;
    const float far = at(x0, z0 + 1) + (at(x0 + 1, z0 + 1) - at(x0, z0 + 1)) * fx;
    return (near + (far - near) * fz) * size.y;
}

void HeightField::Describe(Describer& d) {
    d.Field("size", size).Field("resolution", resolution).Field("heights", heights);
}

Ref<Terrain> Terrain::activeTerrain() {
    const auto& terrains = World().terrains;
    if (terrains.empty()) return {};
    // The cast holds because only Terrain objects join this list.
    return Ref<Terrain>(std::static_pointer_cast<Terrain>(terrains.front()->shared_from_this()));
}

float Terrain::SampleHeight(const Vector3& worldPosition) const {
    if (!terrainData) return 0;
    // Only the terrain's position is taken off, so its rotation and scale do not affect the
    // sample, and neither does the height of worldPosition.
    const Vector3 origin = transform().position();
    return terrainData->HeightAt(worldPosition.x - origin.x, worldPosition.z - origin.z);
}

void Terrain::OnEnable() {
    Join(World().terrains, this);
}
void Terrain::OnDisable() {
    Leave(World().terrains, this);
}
void Terrain::Describe(Describer& d) {
    d.Field("terrainData", terrainData);
}

}  // namespace engine
