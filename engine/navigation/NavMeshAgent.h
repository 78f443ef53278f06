#pragma once
// A mover on a navigation surface (see Navigation.h). Straight-line paths:
// the kit and the game only set destinations and read the pending flag and
// the remaining distance.

#include <limits>

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

namespace engine {

class NavMeshAgent final : public Component {
public:
    /// Asks for a path to `target`; false (with an error line) when the agent
    /// stands on no navigation surface. The path is ready at the next step.
    bool SetDestination(const Vector3& target);
    [[nodiscard]] Vector3 destination() const { return destination_; }
    [[nodiscard]] bool pathPending() const { return pathPending_; }
    [[nodiscard]] bool hasPath() const { return hasPath_; }
    /// Distance left along the path; infinity until a path was computed.
    [[nodiscard]] float remainingDistance() const { return remainingDistance_; }
    [[nodiscard]] Vector3 velocity() const { return velocity_; }
    [[nodiscard]] bool isOnNavMesh() const;
    /// Drops the path; the agent stands where it is.
    void ResetPath();
    /// Moves the agent to a point at once, dropping its path.
    void Warp(const Vector3& position);

    /// One navigation step of `dt` seconds (the frame's scaled time).
    void Step(float dt);

    void OnEnable() override;
    void OnDisable() override;
    void Describe(Describer& d) override;

    float speed = 3.5f;
    float angularSpeed = 120;  // degrees per second
    float acceleration = 8;    // braking rate with autoBraking
    float stoppingDistance = 0;
    bool autoBraking = true;
    bool updateRotation = true;
    bool isStopped = false;

private:
    Vector3 destination_{0, 0, 0};
    Vector3 velocity_{0, 0, 0};
    float remainingDistance_ = std::numeric_limits<float>::infinity();
    bool pathPending_ = false;
    bool hasPath_ = false;
};

}  // namespace engine
