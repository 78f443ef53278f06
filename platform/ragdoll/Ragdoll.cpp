/*
 * Pushes one state value onto a character's rigid bodies, and separately keeps a growing list of
 * hits. Awake and SetRagdoll both end in ApplyToBodies, which derives the physics flags from the
 * state and looks the bodies up at that moment. Hit reads the bone data from the struck collider
 * and leaves the ragdoll state alone.
 */
#include "platform/ragdoll/Ragdoll.h"

#include <sstream>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"

namespace platform {

void RagdollBone::Describe(engine::Describer& d) {
    d.Field("boneIndex", boneIndex).Field("isHead", isHead);
}

void Ragdoll::Awake() {
    // Goes straight to the bodies: SetRagdoll(false) would return early here, as the state already
    // is Animated, and the bodies would keep whatever flags they came with.
    ApplyToBodies();
}

void Ragdoll::SetRagdoll(bool ragdoll) {
    const RagdollState next = ragdoll ? RagdollState::Ragdoll : RagdollState::Animated;
    if (next == state_) return;
    // Must be set before ApplyToBodies, which takes no argument and reads the new state through
    // IsRagdoll.
    state_ = next;
    ++switchCount_;
    ApplyToBodies();
    engine::Log(engine::LogType::Log, gameObject()->name() + " " + engine::EnumToString(state_),
                "Ragdoll");
}

std::vector<engine::Ref<engine::Rigidbody>> Ragdoll::bodies() const {
    return GetComponentsInChildren<engine::Rigidbody>(true);
}

std::vector<engine::Ref<engine::Collider>> Ragdoll::boneColliders() const {
    std::vector<engine::Ref<engine::Collider>> result;
    for (const auto& collider : GetComponentsInChildren<engine::Collider>(true))
        if (collider->GetComponent<RagdollBone>()) result.push_back(collider);
    return result;
}

void Ragdoll::Describe(engine::Describer& d) {
    d.Field("state", state_);
}

void Ragdoll::ApplyToBodies() const {
    const bool free = IsRagdoll();
    // A body added below this object after a switch keeps its own flags until the next real change
    // of state.
    for (const auto& body : bodies()) {
        body->SetIsKinematic(!free);
        body->SetUseGravity(free);
    }
}

void HitReaction::Hit(const engine::Ref<engine::Collider>& collider, engine::Vector3 force,
                      engine::Vector3 point) {
    if (!collider) {
        engine::Log(engine::LogType::Warning, "hit without a collider ignored", "HitReaction");
        return;
    }
    RecordedHit hit{collider, force, point};
    if (auto bone = collider->GetComponent<RagdollBone>()) {
        hit.boneIndex = bone->boneIndex;
        hit.isHead = bone->isHead;
    }
    // A collider without a RagdollBone is still recorded, with bone index -1 and isHead false.
    hits_.push_back(hit);
    std::ostringstream text;
    text << gameObject()->name() << " bone " << hit.boneIndex << " force " << force.magnitude();
    engine::Log(engine::LogType::Log, text.str(), "HitReaction");
}

}  // namespace platform
