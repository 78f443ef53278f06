/*
 * Adds the IK, rigging, ragdoll, action-camera, motor, markdown and vehicle component types to the
 * registry it is given, one Register call per type. It keeps no state; RegisterPlatformTypes runs
 * it after the path managers, so a component type added to these packages needs its own line here
 * to arrive by that route.
 */
#include "platform/StandIns.h"

#include "platform/actioncam/ActionCamera.h"
#include "platform/ik/IkComponents.h"
#include "platform/ik/Rigging.h"
#include "platform/markdown/MarkdownText.h"
#include "platform/motor/FirstPersonMotor.h"
#include "platform/ragdoll/Ragdoll.h"
#include "platform/vehicles/CarController.h"

namespace platform {

void RegisterPlatformStandIns(engine::TypeRegistry& types) {
    types.Register<AimIK>();
    types.Register<LookAtIK>();
    types.Register<FullBodyBipedIK>();
    types.Register<LimbIK>();
    types.Register<TwoHandGrip>();
    types.Register<AimController>();
    types.Register<LookAtController>();
    types.Register<MultiAimConstraint>();
    types.Register<RigBuilder>();
    types.Register<RagdollBone>();
    types.Register<Ragdoll>();
    types.Register<HitReaction>();
    types.Register<ActionCameraHolder>();
    types.Register<FirstPersonMotor>();
    types.Register<MarkdownText>();
    types.Register<CarController>();
    types.Register<AIDriver>();
    types.Register<AICarController>();
}

}  // namespace platform
