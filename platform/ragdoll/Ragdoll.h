#pragma once
// Stand-ins for the ragdoll package. A `Ragdoll` switches a character between
// the animated pose (every body rigid body kinematic, no gravity) and the
// simulated ragdoll (bodies free, gravity on). Body parts are the rigid bodies
// below the ragdoll's object; each body-part collider carries a `RagdollBone`
// with its bone index and whether it is the head. A `HitReaction` records
// every hit it is given (collider, force, point, resolved bone) instead of
// bending the bones. Both log their changes under their type name so a
// headless run shows them. Main thread only.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Enum.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace platform {

enum class RagdollState { Animated = 0, Ragdoll = 1 };

constexpr auto EnumNames(RagdollState) {
    return std::array{engine::EnumEntry<RagdollState>{RagdollState::Animated, "Animated"},
                      engine::EnumEntry<RagdollState>{RagdollState::Ragdoll, "Ragdoll"}};
}

/// Per-bone data on a body-part collider.
class RagdollBone : public engine::Component {
public:
    int boneIndex = 0;
    bool isHead = false;

    void Describe(engine::Describer& d) override;
};

class Ragdoll : public engine::Component {
public:
    /// Applies the starting state to the bodies.
    void Awake() override;

    [[nodiscard]] RagdollState state() const { return state_; }
    [[nodiscard]] bool IsRagdoll() const { return state_ == RagdollState::Ragdoll; }
    /// Frees the bodies (true) or hands them back to the animation (false);
    /// repeated calls with the same value change nothing and log nothing.
    void SetRagdoll(bool ragdoll);

    /// The body rigid bodies below this object (inactive ones included).
    [[nodiscard]] std::vector<engine::Ref<engine::Rigidbody>> bodies() const;
    /// The body-part colliders, those carrying a `RagdollBone`.
    [[nodiscard]] std::vector<engine::Ref<engine::Collider>> boneColliders() const;
    /// How often the state actually changed.
    [[nodiscard]] int switchCount() const { return switchCount_; }

    void Describe(engine::Describer& d) override;

private:
    void ApplyToBodies() const;

    RagdollState state_ = RagdollState::Animated;
    int switchCount_ = 0;
};

struct RecordedHit {
    engine::Ref<engine::Collider> collider;
    engine::Vector3 force{};
    engine::Vector3 point{};
    int boneIndex = -1;  // -1 when the collider carries no bone data
    bool isHead = false;
};

class HitReaction : public engine::Component {
public:
    /// Reacts to a hit on `collider`; a hit without a collider is refused
    /// with a warning, as the real package would fault on it.
    void Hit(const engine::Ref<engine::Collider>& collider, engine::Vector3 force,
             engine::Vector3 point);
    /// The hits received, oldest first.
    [[nodiscard]] const std::vector<RecordedHit>& hits() const { return hits_; }

private:
    std::vector<RecordedHit> hits_;
};

}  // namespace platform
