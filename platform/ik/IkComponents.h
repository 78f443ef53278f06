#pragma once
// Stand-ins for the IK solver package the characters carry. Nothing is solved
// here: each component keeps the solver values the game writes (targets,
// weights, axes, effectors) so that the game's logic and tests can read them
// back. Enabling and disabling is the component's own `SetEnabled`. Values are
// not clamped on write, as the game only writes weights in [0, 1]; the
// solvers read them clamped. Main thread only.

#include <array>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"

namespace platform {

/// Aim solver: turns `transform` (the aimed bone) so that `axis` points at the target.
struct IKSolverAim {
    engine::Ref<engine::Transform> target;
    engine::Ref<engine::Transform> transform;
    engine::Vector3 axis{0.0f, 0.0f, 1.0f};
    engine::Vector3 IKPosition{};
    float IKPositionWeight = 1.0f;
    float poleWeight = 0.0f;
    bool fixTransforms = true;

    /// The weight the solver applies, in [0, 1].
    [[nodiscard]] float EffectiveWeight() const;
};

class AimIK : public engine::Component {
public:
    IKSolverAim solver;
    void Describe(engine::Describer& d) override;
};

/// Look-at solver: body, head and eyes turn towards the target.
struct IKSolverLookAt {
    engine::Ref<engine::Transform> target;
    engine::Ref<engine::Transform> head;
    engine::Vector3 IKPosition{};
    float IKPositionWeight = 1.0f;
    float bodyWeight = 0.5f;
    float headWeight = 0.5f;
    float eyesWeight = 1.0f;
    float clampWeight = 0.5f;
};

class LookAtIK : public engine::Component {
public:
    IKSolverLookAt solver;
    void Describe(engine::Describer& d) override;
};

/// The full-body solver's effectors.
enum class FullBodyEffector {
    Body = 0,
    LeftShoulder,
    RightShoulder,
    LeftThigh,
    RightThigh,
    LeftHand,
    RightHand,
    LeftFoot,
    RightFoot,
};

struct IKEffector {
    engine::Vector3 position{};
    float positionWeight = 0.0f;
    float rotationWeight = 0.0f;
};

struct IKSolverFullBodyBiped {
    float IKPositionWeight = 1.0f;
    std::array<IKEffector, 9> effectors{};

    [[nodiscard]] IKEffector& Effector(FullBodyEffector e) {
        return effectors.at(static_cast<std::size_t>(e));
    }
    [[nodiscard]] const IKEffector& Effector(FullBodyEffector e) const {
        return effectors.at(static_cast<std::size_t>(e));
    }
};

class FullBodyBipedIK : public engine::Component {
public:
    IKSolverFullBodyBiped solver;
    void Describe(engine::Describer& d) override;
};

/// Three-bone limb solver (the left arm on a two-handed weapon).
struct IKSolverLimb {
    engine::Ref<engine::Transform> target;
    engine::Ref<engine::Transform> bendGoal;
    float IKPositionWeight = 1.0f;
    float IKRotationWeight = 1.0f;
};

class LimbIK : public engine::Component {
public:
    IKSolverLimb solver;
    void Describe(engine::Describer& d) override;
};

/// Keeps the second hand on the gun: links an aim solver to the off-hand limb solver.
class TwoHandGrip : public engine::Component {
public:
    engine::Ref<AimIK> aim;
    engine::Ref<LimbIK> leftArmIK;
    float weight = 1.0f;

    /// True when both solvers are linked and the grip is on.
    [[nodiscard]] bool IsHolding() const;
    void Describe(engine::Describer& d) override;
};

/// Drives an aim solver towards `target` with a weight ramp.
class AimController : public engine::Component {
public:
    engine::Ref<AimIK> ik;
    engine::Ref<engine::Transform> target;
    float weight = 1.0f;

    void ClearTarget() { target = {}; }
    void Describe(engine::Describer& d) override;
};

/// Drives a look-at solver towards `target`.
class LookAtController : public engine::Component {
public:
    engine::Ref<LookAtIK> ik;
    engine::Ref<engine::Transform> target;
    float weight = 1.0f;

    void ClearTarget() { target = {}; }
    void Describe(engine::Describer& d) override;
};

}  // namespace platform
