#pragma once
// Adapters between the camera rig and the director. CameraBrainHelper learns
// from the brain when it activates a camera with one to come from, then
// polls every 0.1 s (game time) until the brain no longer blends and raises
// onCameraBlendCompleteEvent(active camera, camera left); one poll runs at a
// time, a further activation only replaces the camera left.
// SimplifiedCameraBrainHelper re-raises blend start and blend complete as
// one-camera scene events, to which the scene binds the director's
// ActivateFROMEvent and Closed. CustomLockCameraY pins the final camera
// height. Main thread only.

#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Component.h"
#include "engine/core/SceneEvent.h"

namespace _Game_Assets::Scripts {

class CameraBrainHelper : public engine::Component {
public:
    using CameraPairEvent =
        engine::SceneEvent<engine::Ref<engine::VirtualCamera>, engine::Ref<engine::VirtualCamera>>;
    static constexpr float CHECK_BRAIN_IS_BLENDING_REPEAT_RATE = 0.1f;

    void Awake() override;
    void OnDestroy() override;
    void Describe(engine::Describer& d) override;

    void OnCameraActivatedEventHandler(engine::Ref<engine::VirtualCamera> toCamera,
                                       engine::Ref<engine::VirtualCamera> fromCamera);
    void CheckBrainIsBlending();

    engine::Ref<engine::CameraBrain> cameraBrain;
    std::shared_ptr<CameraPairEvent> onCameraBlendCompleteEvent =
        std::make_shared<CameraPairEvent>();
    engine::Ref<engine::VirtualCamera> fromCamera;

private:
    bool pending_ = false;
};

}  // namespace _Game_Assets::Scripts

namespace Corwick::CameraRig {

class SimplifiedCameraBrainHelper : public engine::Component {
public:
    using CameraEvent = engine::SceneEvent<engine::Ref<engine::VirtualCamera>>;

    void Awake() override;
    void OnDestroy() override;
    void Describe(engine::Describer& d) override;

    void OnCameraBlendStartEventHandler(engine::Ref<engine::VirtualCamera> toCamera,
                                        engine::Ref<engine::VirtualCamera> fromCamera);
    void OnCameraBlendCompleteEventHandler(engine::Ref<engine::VirtualCamera> toCamera,
                                           engine::Ref<engine::VirtualCamera> fromCamera);

    engine::Ref<_Game_Assets::Scripts::CameraBrainHelper> brainHelper;
    engine::Ref<engine::CameraBrain> cameraBrain;
    std::shared_ptr<CameraEvent> onCameraBlendToCompleteEvent = std::make_shared<CameraEvent>();
    std::shared_ptr<CameraEvent> onCameraBlendFromCompleteEvent = std::make_shared<CameraEvent>();
    std::shared_ptr<CameraEvent> onCameraActivatedToEvent = std::make_shared<CameraEvent>();
    std::shared_ptr<CameraEvent> onCameraActivatedFromEvent = std::make_shared<CameraEvent>();
};

}  // namespace Corwick::CameraRig

namespace Managers {

/// Pins the height of its camera's final position.
class CustomLockCameraY : public engine::CameraExtension {
public:
    void PostPipelineStage(engine::VirtualCamera& camera, engine::CameraStage stage,
                           engine::CameraState& state, float deltaTime) override;
    void Describe(engine::Describer& d) override { d.Field("m_YPosition", m_YPosition); }

    float m_YPosition = 10.0f;
};

}  // namespace Managers
