/*
 * Turns the brain's camera activations into scene events for the start and the end of a blend, and
 * can hold a camera at a fixed height. An activation takes two paths: SimplifiedCameraBrainHelper
 * passes it on at once as blend start, while CameraBrainHelper remembers the camera being left and
 * polls until the brain stops blending. The completion event then reaches
 * SimplifiedCameraBrainHelper, which splits the pair into one event per camera. Both helpers
 * subscribe in Awake and must unsubscribe in OnDestroy with the same object and method.
 */
#include "game/combat/camera/CameraRigHelpers.h"
#include "engine/core/GameObject.h"

namespace _Game_Assets::Scripts {

void CameraBrainHelper::Awake() {
    if (cameraBrain)
        cameraBrain->CameraActivated += engine::Bind<void(engine::Ref<engine::VirtualCamera>,
                                                          engine::Ref<engine::VirtualCamera>)>(
            this, &CameraBrainHelper::OnCameraActivatedEventHandler);
}

void CameraBrainHelper::OnDestroy() {
    // The brain may already be destroyed; its event still holds this helper.
    if (auto* brain = cameraBrain.get())
        brain->CameraActivated -= engine::Bind<void(engine::Ref<engine::VirtualCamera>,
                                                    engine::Ref<engine::VirtualCamera>)>(
            this, &CameraBrainHelper::OnCameraActivatedEventHandler);
}

void CameraBrainHelper::OnCameraActivatedEventHandler(
    engine::Ref<engine::VirtualCamera> /*toCamera*/, engine::Ref<engine::VirtualCamera> from) {
    if (!from) return;  // the first camera of a scene blends from nothing
    // Stored before the pending test, so a blend that is cut short still updates it: with A to B
    // and then B to C during one poll, the single completion reports C as active and B as left.
    fromCamera = std::move(from);
    if (pending_) return;
    pending_ = true;
    // The method is found by this string, which must match the receiver registered in Describe and
    // the name given to CancelInvoke.
    InvokeRepeating("CheckBrainIsBlending", 0.0f, CHECK_BRAIN_IS_BLENDING_REPEAT_RATE);
}

void CameraBrainHelper::CheckBrainIsBlending() {
    if (!cameraBrain || cameraBrain->IsBlending()) return;
    CancelInvoke("CheckBrainIsBlending");
    pending_ = false;
    // Poll flag and stored camera are cleared before the event is raised, so a listener that
    // activates another camera can start a fresh poll without its fromCamera being wiped
    // afterwards.
    const auto from = fromCamera;
    fromCamera.Reset();
    if (onCameraBlendCompleteEvent)
        onCameraBlendCompleteEvent->Invoke(cameraBrain->ActiveVirtualCamera(), from);
}

void CameraBrainHelper::Describe(engine::Describer& d) {
    d.Field("cameraBrain", cameraBrain)
        .Field("onCameraBlendCompleteEvent", onCameraBlendCompleteEvent);
    d.Receiver("CheckBrainIsBlending", [this] { CheckBrainIsBlending(); });
}

}  // namespace _Game_Assets::Scripts

namespace Corwick::CameraRig {

using CameraPair = void(engine::Ref<engine::VirtualCamera>, engine::Ref<engine::VirtualCamera>);

void SimplifiedCameraBrainHelper::Awake() {
    // The helper's event is created by its member initializer, not in its Awake, so this
    // subscription does not depend on which component wakes first.
    if (brainHelper && brainHelper->onCameraBlendCompleteEvent)
        *brainHelper->onCameraBlendCompleteEvent += engine::Bind<CameraPair>(
            this, &SimplifiedCameraBrainHelper::OnCameraBlendCompleteEventHandler);
    if (cameraBrain)
        cameraBrain->CameraActivated += engine::Bind<CameraPair>(
            this, &SimplifiedCameraBrainHelper::OnCameraBlendStartEventHandler);
}

void SimplifiedCameraBrainHelper::OnDestroy() {
    // Either source may already be destroyed; their events still hold this helper.
    if (auto* helper = brainHelper.get(); helper && helper->onCameraBlendCompleteEvent)
        *helper->onCameraBlendCompleteEvent -= engine::Bind<CameraPair>(
            this, &SimplifiedCameraBrainHelper::OnCameraBlendCompleteEventHandler);
    if (auto* brain = cameraBrain.get())
        brain->CameraActivated -= engine::Bind<CameraPair>(
            this, &SimplifiedCameraBrainHelper::OnCameraBlendStartEventHandler);
}

void SimplifiedCameraBrainHelper::OnCameraBlendStartEventHandler(
    engine::Ref<engine::VirtualCamera> toCamera, engine::Ref<engine::VirtualCamera> fromCamera) {
    if (onCameraActivatedToEvent) onCameraActivatedToEvent->Invoke(toCamera);
    if (onCameraActivatedFromEvent) onCameraActivatedFromEvent->Invoke(fromCamera);
}

void SimplifiedCameraBrainHelper::OnCameraBlendCompleteEventHandler(
    engine::Ref<engine::VirtualCamera> toCamera, engine::Ref<engine::VirtualCamera> fromCamera) {
    if (onCameraBlendToCompleteEvent) onCameraBlendToCompleteEvent->Invoke(toCamera);
    if (onCameraBlendFromCompleteEvent) onCameraBlendFromCompleteEvent->Invoke(fromCamera);
}

void SimplifiedCameraBrainHelper::Describe(engine::Describer& d) {
    d.Field("brainHelper", brainHelper)
        .Field("cameraBrain", cameraBrain)
        .Field("onCameraBlendToCompleteEvent", onCameraBlendToCompleteEvent)
        .Field("onCameraBlendFromCompleteEvent", onCameraBlendFromCompleteEvent)
        .Field("onCameraActivatedToEvent", onCameraActivatedToEvent)
        .Field("onCameraActivatedFromEvent", onCameraActivatedFromEvent);
}

}  // namespace Corwick::CameraRig

namespace Managers {

void CustomLockCameraY::PostPipelineStage(engine::VirtualCamera& /*camera*/,
                                          engine::CameraStage stage, engine::CameraState& state,
                                          float /*deltaTime*/) {
    // Only height is replaced, and only at Finalize, so the earlier stages work with the unpinned
    // position; with m_YPosition 10, (3, 4, 7) becomes (3, 10, 7).
    if (stage == engine::CameraStage::Finalize) state.RawPosition.y = m_YPosition;
}

}  // namespace Managers
