/*
 * Edits the source list of an aim constraint and counts the rig builds that were accepted.
 */
#include "platform/ik/Rigging.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"

namespace platform {

void MultiAimConstraint::SetFirstSource(engine::Ref<engine::Transform> source, float sourceWeight) {
    // front() on an empty vector is undefined, so a slot must exist before the assignment. Sources
    // after the first are kept.
    if (sourceObjects.empty()) sourceObjects.push_back({});
    sourceObjects.front() = {std::move(source), sourceWeight};
}

void MultiAimConstraint::Describe(engine::Describer& d) {
    d.Field("weight", weight).Field("constrainedObject", constrainedObject);
}

bool RigBuilder::Build() {
    if (!enabled()) return false;
    // Counts accepted builds only; a call while disabled leaves it unchanged.
    ++buildCount_;
    return true;
}

}  // namespace platform
