/*
 * Lists the IK components' solver values under fixed field names for a Describer and answers two
 * questions about weights. The solver structs hold plain values, so the components that own one
 * reach through `solver`, while the grip and the controllers describe their own links and weight.
 * The field names are strings of their own, so renaming a member does not rename the described
 * field.
 */
#include "platform/ik/IkComponents.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/math/Mathf.h"

namespace platform {

// The stored weight stays as written and only this read is limited: 1.5 gives 1, -0.2 gives 0.
float IKSolverAim::EffectiveWeight() const {
    return engine::Mathf::Clamp01(IKPositionWeight);
}

void AimIK::Describe(engine::Describer& d) {
    d.Field("target", solver.target)
        .Field("transform", solver.transform)
        .Field("axis", solver.axis)
        .Field("IKPositionWeight", solver.IKPositionWeight)
        .Field("poleWeight", solver.poleWeight)
        .Field("fixTransforms", solver.fixTransforms);
}

void LookAtIK::Describe(engine::Describer& d) {
    d.Field("target", solver.target)
        .Field("head", solver.head)
        .Field("IKPositionWeight", solver.IKPositionWeight)
        .Field("bodyWeight", solver.bodyWeight)
        .Field("headWeight", solver.headWeight)
        .Field("eyesWeight", solver.eyesWeight)
        .Field("clampWeight", solver.clampWeight);
}

// Only the overall weight is listed; the effectors are not described.
void FullBodyBipedIK::Describe(engine::Describer& d) {
    d.Field("IKPositionWeight", solver.IKPositionWeight);
}

void LimbIK::Describe(engine::Describer& d) {
    d.Field("target", solver.target)
        .Field("bendGoal", solver.bendGoal)
        .Field("IKPositionWeight", solver.IKPositionWeight)
        .Field("IKRotationWeight", solver.IKRotationWeight);
}

// A weight of exactly 0 counts as released.
bool TwoHandGrip::IsHolding() const {
    return enabled() && aim && leftArmIK && weight > 0.0f;
}

void TwoHandGrip::Describe(engine::Describer& d) {
    d.Field("aim", aim).Field("leftArmIK", leftArmIK).Field("weight", weight);
}

void AimController::Describe(engine::Describer& d) {
    d.Field("ik", ik).Field("target", target).Field("weight", weight);
}

void LookAtController::Describe(engine::Describer& d) {
    d.Field("ik", ik).Field("target", target).Field("weight", weight);
}

}  // namespace platform
