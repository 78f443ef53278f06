/*
 * Turns a projectile's notices into one recorded form: the four On methods each fill a
 * PresetNotice and pass it to Record, which logs it and then stores it. The holder is looked up in
 * the loaded scenes and lends out its environment and camera as pointers, null when the matching
 * flag is off.
 */
#include "platform/actioncam/ActionCamera.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneManager.h"

namespace platform {

void ActionCameraPreset::OnShot(const engine::Ref<engine::GameObject>& projectile) {
    // The distance is copied into the notice, so a later change of baseDistance leaves earlier
    // notices as they were.
    Record({PresetNoticeKind::Shot, projectile, {}, {}, baseDistance});
}

void ActionCameraPreset::OnFirstDetect(const engine::Ref<engine::GameObject>& projectile,
                                       const engine::Ref<engine::Component>& reaction,
                                       engine::Vector3 point) {
    Record({PresetNoticeKind::FirstDetect, projectile, reaction, point, baseDistance});
}

void ActionCameraPreset::OnTargetDetect(const engine::Ref<engine::GameObject>& projectile,
                                        const engine::Ref<engine::Component>& reaction,
                                        engine::Vector3 point) {
    Record({PresetNoticeKind::TargetDetect, projectile, reaction, point, baseDistance});
}

void ActionCameraPreset::OnDestroy() {
    Record({PresetNoticeKind::Destroy, {}, {}, {}, baseDistance});
}

void ActionCameraPreset::Record(PresetNotice notice) {
    // The text is built before the notice is moved into the list, because the move may empty it. A
    // shot by an object named Rocket logs "Shot Rocket"; a Destroy notice has no projectile and
    // logs the kind alone.
    std::string text = engine::EnumToString(notice.kind);
    if (notice.projectile) text += " " + notice.projectile->name();
    engine::Log(engine::LogType::Log, std::move(text), "ActionCamera");
    notices_.Add(std::move(notice));
}

ActionCamera::ActionCamera() : preset_(std::make_shared<ActionCameraPreset>()) {}

engine::Ref<ActionCameraHolder> ActionCameraHolder::Find() {
    return engine::FindObjectOfType<ActionCameraHolder>();
}

ActionEnvironment* ActionCameraHolder::environment() {
    // Points at a member of this component, so the pointer must not outlive the holder.
    return hasEnvironment_ ? &environment_ : nullptr;
}

ActionCamera* ActionCameraHolder::actionCamera() {
    return hasActionCamera_ ? &camera_ : nullptr;
}

void ActionCameraHolder::Describe(engine::Describer& d) {
    d.Field("hasEnvironment", hasEnvironment_)
        .Field("wind", environment_.wind)
        .Field("hasActionCamera", hasActionCamera_);
}

}  // namespace platform
