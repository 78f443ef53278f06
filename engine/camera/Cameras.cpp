/*
 * Connects the camera layer to the engine: InstallCameras clears shared state, registers the types
 * and adds a system that later updates the brains every frame through RunCameraRig.
 */
#include "engine/camera/Cameras.h"

#include "engine/camera/Camera.h"
#include "engine/camera/CameraBlendTable.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/CameraPath.h"
#include "engine/camera/CameraRegistry.h"
#include "engine/camera/Impulse.h"
#include "engine/camera/TargetGroup.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

namespace {
void RunCameraRig() {
    // A snapshot: handlers raised by a brain may enable or disable brains.
    const auto brains = detail::Cameras().brains;
    for (const auto& brain : brains) {
        // The snapshot can hold brains that were destroyed or disabled by a handler of an earlier
        // brain in this same pass, so each is checked just before its turn.
        if (!brain || !brain->isActiveAndEnabled()) continue;
        Guarded([&] { brain->ManualUpdate(); }, brain.shared());
    }
}
}  // namespace

void InstallCameras(Engine& engine) {
    // The registry is emptied before the rig is added, so no brain or camera entry from a previous
    // launch is updated.
    detail::Cameras().Reset();
    ImpulseManager::Instance().Reset();
    auto& types = engine.Types();
    types.Register<Camera>();
    types.Register<ImageEffect>();
    types.Register<VirtualCamera>();
    types.Register<CameraBrain>();
    types.Register<CameraBlendTable>();
    types.Register<CameraPath>();
    types.Register<TargetGroup>();
    types.Register<ImpulseSource>();
    types.Register<ImpulseListener>();
    engine.AddSystem(SystemPhase::AfterLateUpdate, [] { RunCameraRig(); });
}

}  // namespace engine
