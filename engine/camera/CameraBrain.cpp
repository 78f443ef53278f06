/*
 * Drives the rendering camera once per frame through ManualUpdate: it advances the running blend,
 * picks the live virtual camera, switches to it if it changed, computes the output state and
 * writes it to the transform and Camera. The steps share active_, blend_ and output_, and their
 * order matters, because SwitchTo relies on output_ still holding the previous frame's state.
 * Events are gathered as notices along the way and raised at the end.
 */
#include "engine/camera/CameraBrain.h"

#include "engine/camera/Camera.h"
#include "engine/camera/CameraRegistry.h"
#include "engine/camera/Impulse.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"

namespace engine {

namespace {
// Float steps of 1/60 s add up to slightly less than the whole; a blend
// within this of its end counts as done.
constexpr float kBlendEndTolerance = 1e-4f;
}  // namespace

float CameraBlendInfo::Progress() const {
    // A zero duration counts as complete, which also avoids dividing by zero.
    return Duration > 0.0f ? Mathf::Clamp01(TimeInBlend / Duration) : 1.0f;
}

// ---- queries ------------------------------------------------------------------------

std::optional<CameraBlendInfo> CameraBrain::ActiveBlend() const {
    if (!blend_) return std::nullopt;
    return blend_->info;
}

// During a blend both ends are live. If a change to C interrupts a blend from A to B, B and C are
// live but A is not, although the frozen pose may still contain part of A.
bool CameraBrain::IsLive(const VirtualCamera& camera) const {
    if (active_.get() == &camera && active_) return true;
    return blend_ && blend_->source.get() == &camera && blend_->source;
}

Ref<Camera> CameraBrain::OutputCamera() const {
    return GetComponent<Camera>();
}

BlendDefinition CameraBrain::LookupBlend(const Ref<VirtualCamera>& from,
                                         const Ref<VirtualCamera>& to) const {
    if (!customBlends_) return defaultBlend_;
    const std::string fromName = from ? from->name() : std::string();
    const std::string toName = to ? to->name() : std::string();
    return customBlends_->GetBlendForVirtualCameras(fromName, toName, defaultBlend_);
}

// ---- frame --------------------------------------------------------------------------

float CameraBrain::FrameDelta() const {
    return ignoreTimeScale_ ? Time::unscaledDeltaTime() : Time::deltaTime();
}

Ref<VirtualCamera> CameraBrain::PickLiveCamera() {
    Ref<VirtualCamera> best;
    for (const auto& candidate : detail::Cameras().virtualCameras) {
        if (!candidate || !candidate->IsCandidate()) continue;
        if (!best || candidate->Priority() > best->Priority() ||
            (candidate->Priority() == best->Priority() &&
             candidate->ActivationSequence() > best->ActivationSequence()))
            best = candidate;
    }
    return best;
}

void CameraBrain::ManualUpdate() {
    const float dt = FrameDelta();
    std::vector<Notice> notices;
    // The blend advances before the live camera is picked, so one that ends this frame is reported
    // as finished even if a switch follows. That switch then finds no blend running and can follow
    // its source instead of freezing the pose.
    if (blend_) {
        blend_->info.TimeInBlend += dt;
        // A 2 s blend is done from about 1.9999 s on.
        if (blend_->info.TimeInBlend >= blend_->info.Duration - kBlendEndTolerance) {
            // The notice copies both handles before the reset below destroys the blend that holds
            // them.
            notices.push_back({Notice::Finished, blend_->info.To, blend_->info.From});
            blend_.reset();
        }
    }

    const Ref<VirtualCamera> live = PickLiveCamera();
    if (live) {
        if (!(live == active_)) SwitchTo(live, notices);
        ComputeOutput(dt);
        WriteOutput();
    } else {
        // Nothing to show: the camera keeps its last pose.
        active_.Reset();
        // The dropped blend gets no finish notice. hasOutput_ stays set, so it is the empty
        // active_ that makes the next camera a cut.
        blend_.reset();
    }

    // The shared pointer keeps this brain alive through the loop, since a handler may release it
    // while its event members are still in use.
    const auto self = weak_from_this().lock();
    // Notices go out in the order they were added: finished, then activated, then started.
    for (const auto& n : notices) {
        const CameraPairEvent& e = n.kind == Notice::Activated ? CameraActivated
                                   : n.kind == Notice::Started ? BlendStarted
                                                               : BlendFinished;
        Guarded([&] { e.Invoke(n.to, n.from); }, self);
    }
}

void CameraBrain::SwitchTo(const Ref<VirtualCamera>& live, std::vector<Notice>& notices) {
    const Ref<VirtualCamera> from = active_ ? active_ : Ref<VirtualCamera>();
    // Must be read before blend_ is cleared below, as it decides whether the new blend follows its
    // source.
    const bool wasBlending = blend_.has_value();
    active_ = live;
    blend_.reset();
    live->ResetDamping();
    notices.push_back({Notice::Activated, live, from});
    // With no camera to come from (the first one, or after none was live) it is a cut.
    if (!hasOutput_ || !from) return;

    const BlendDefinition definition = LookupBlend(from, live);
    // The activation notice is already queued, so a cut raises CameraActivated without
    // BlendStarted.
    if (definition.BlendTime() <= 0.0f) return;
    Blend b;
    b.info.From = from;
    b.info.To = live;
    b.info.Definition = definition;
    b.info.Duration = definition.BlendTime();
    b.source = from;
    // Mid-blend, the new blend starts from the mixed pose shown, frozen.
    b.followSource = !wasBlending;
    // This is last frame's output, because ComputeOutput has not run yet for this one. It is what
    // the blend starts from when the source may not be followed or is no longer a candidate.
    b.sourceState = output_;
    blend_ = b;
    notices.push_back({Notice::Started, live, from});
}

// Needs a non-empty active_, which ManualUpdate ensures. The active camera is updated first, then
// the blend source if it is followed.
void CameraBrain::ComputeOutput(float dt) {
    active_->UpdateCameraState(WorldUp(), dt);
    const CameraState& target = active_->State();
    if (blend_) {
        Blend& b = *blend_;
        // A camera switched off as the blend starts is blended from where it was.
        if (b.followSource && b.source && b.source->IsCandidate()) {
            // A followed source keeps moving during the blend. Once it stops being a candidate
            // this block is skipped and sourceState holds its last pose.
            b.source->UpdateCameraState(WorldUp(), dt);
            b.sourceState = b.source->State();
        }
        // For example, 0.5 s into a 2 s EaseInOut blend progress is 0.25 and the incoming weight
        // about 0.156.
        output_ = CameraState::Lerp(b.sourceState, target, b.info.Weight());
    } else {
        output_ = target;
    }
    // Added after the mix, so the offset is not scaled by the blend weight. It changes only
    // output_, a copy, and leaves the virtual camera's own state alone.
    if (auto listener = GetComponent<ImpulseListener>(); listener && listener->enabled())
        output_.PositionCorrection += listener->CurrentOffset();
    hasOutput_ = true;
}

void CameraBrain::WriteOutput() {
    transform().SetPositionAndRotation(output_.FinalPosition(), output_.FinalOrientation());
    // The pose above is written even without a Camera on this object; only the lens needs one.
    if (auto camera = OutputCamera()) {
        camera->SetFieldOfView(output_.Lens.FieldOfView);
        camera->SetNearClipPlane(output_.Lens.NearClipPlane);
        camera->SetFarClipPlane(output_.Lens.FarClipPlane);
    }
}

// ---- lifecycle ----------------------------------------------------------------------

void CameraBrain::OnEnable() {
    auto& reg = detail::Cameras();
    // Erasing first keeps a single entry for this brain if it is enabled again, and drops entries
    // whose brain is gone.
    detail::EraseFrom(reg.brains, this);
    reg.brains.push_back(RefTo(this));
}

void CameraBrain::OnDisable() {
    detail::EraseFrom(detail::Cameras().brains, this);
}

void CameraBrain::Describe(Describer& d) {
    d.Field("DefaultBlend", defaultBlend_)
        .Field("CustomBlends", customBlends_)
        .Field("IgnoreTimeScale", ignoreTimeScale_)
        .Field("UpdateMethod", updateMethod_);
}

}  // namespace engine
