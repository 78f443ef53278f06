/*
 * Reduces the weighted members to a centre and a bounding radius, and moves the group's own
 * transform to that centre. One liveness test decides which members count, so the emptiness check,
 * the centre and the radius agree. Centre and radius are computed anew on each call, so edits to
 * the member list take effect at once.
 */
#include "engine/camera/TargetGroup.h"

#include "engine/math/Mathf.h"

namespace engine {

namespace {
bool Live(const TargetGroup::Target& t) {
    // Negative weights are left out too, which keeps the weight sum positive whenever a member
    // counts.
    return t.target && t.weight > 0.0f;
}
}  // namespace

void TargetGroup::Target::Describe(Describer& d) {
    d.Field("target", target).Field("weight", weight).Field("radius", radius);
}

void TargetGroup::AddMember(const Ref<Transform>& target, float weight, float radius) {
    if (!target) return;
    if (const int index = FindMember(*target); index >= 0) {
        targets_[static_cast<std::size_t>(index)].weight = weight;
        targets_[static_cast<std::size_t>(index)].radius = radius;
        return;
    }
    targets_.push_back({target, weight, radius});
}

void TargetGroup::RemoveMember(const Transform& target) {
    std::erase_if(targets_, [&](const Target& t) { return t.target.get() == &target; });
}

int TargetGroup::FindMember(const Transform& target) const {
    for (std::size_t i = 0; i < targets_.size(); ++i)
        if (targets_[i].target.get() == &target) return static_cast<int>(i);
    return -1;
}

bool TargetGroup::IsEmpty() const {
    for (const auto& t : targets_)
        if (Live(t)) return false;
    return true;
}

Vector3 TargetGroup::Position() const {
    Vector3 sum = Vector3::zero();
    float weights = 0.0f;
    for (const auto& t : targets_) {
        if (!Live(t)) continue;
        sum += t.target->position() * t.weight;
        weights += t.weight;
    }
    // Members at x 0 with weight 1 and x 10 with weight 3 give 30 / 4 = 7.5.
    return weights > 0.0f ? sum / weights : transform().position();
}

float TargetGroup::Radius() const {
    // The weights shift this centre but do not scale a member's reach: distance plus its full
    // radius counts.
    const Vector3 centre = Position();
    float radius = 0.0f;
    for (const auto& t : targets_)
        if (Live(t))
            radius = Mathf::Max(radius, Vector3::Distance(centre, t.target->position()) + t.radius);
    return radius;
}

void TargetGroup::LateUpdate() {
    if (!IsEmpty()) transform().SetPosition(Position());
}

void TargetGroup::Describe(Describer& d) {
    d.Field("Targets", targets_);
}

}  // namespace engine
