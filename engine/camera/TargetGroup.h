#pragma once
// A target group: weighted members a camera frames together. The group's
// position is the weight-averaged position of its live members (weight above
// 0, target not destroyed); its radius bounds every such member's sphere.
// The group moves its own transform to that position every LateUpdate, so a
// virtual camera can follow or look at the group's object. An empty group
// (or one whose weights are all 0) stays where it is. Main thread only.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace engine {

class TargetGroup final : public Component {
public:
    struct Target {
        Ref<Transform> target;
        float weight = 1.0f;
        float radius = 1.0f;
        void Describe(Describer& d);
    };

    // ---- members ----
    /// Adds a member; a transform already in the group gets the new weight and radius.
    void AddMember(const Ref<Transform>& target, float weight, float radius);
    void RemoveMember(const Transform& target);
    /// Index of the member, or -1.
    [[nodiscard]] int FindMember(const Transform& target) const;
    void Clear() { targets_.clear(); }
    /// Members in order; weights and radii may be edited in place.
    [[nodiscard]] std::vector<Target>& Targets() { return targets_; }
    [[nodiscard]] const std::vector<Target>& Targets() const { return targets_; }
    /// No live member.
    [[nodiscard]] bool IsEmpty() const;

    // ---- shape ----
    /// Weighted centre of the live members; the group's own position when empty.
    [[nodiscard]] Vector3 Position() const;
    /// Radius of a sphere about Position() holding every live member's sphere.
    [[nodiscard]] float Radius() const;

    void LateUpdate() override;
    void Describe(Describer& d) override;

private:
    std::vector<Target> targets_;
};

}  // namespace engine
