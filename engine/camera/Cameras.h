#pragma once
// The camera layer: rendering cameras (Camera, ImageEffect) and the camera
// rig (VirtualCamera with its stages and extensions, CameraBrain and blend
// tables, CameraPath, TargetGroup, impulses). The rig runs once per frame in
// the engine's camera phase, after LateUpdate: every enabled brain on an
// active object picks, blends and writes its camera's pose and lens.

namespace engine {

class Engine;

/// Registers the layer's component and asset types, resets its state for a
/// new launch and plugs the rig into the camera phase. Called once per
/// launch at boot.
void InstallCameras(Engine& engine);

}  // namespace engine
