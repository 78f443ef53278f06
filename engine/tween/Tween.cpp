/*
 * Runs a tween's clock: delay, loops, completion and the order of callbacks. Advance, Goto,
 * Complete and a parent sequence all end in GotoFull, which takes the time over all loops without
 * the delay, splits it into loop and position, and calls the virtual Apply to set the value. Once
 * active_ is cleared it is not set again here. A callback may kill the tween, so active_ is
 * checked again before the work goes on.
 */
#include "engine/tween/Tween.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/tween/TweenManager.h"

namespace engine {

namespace detail {
void LogSetterFailure(const std::exception& e) {
    LogException(e);
}
}  // namespace detail

Tween::Tween(float duration) : duration_(std::max(0.0f, duration)) {}

Tween::~Tween() = default;

// ---- settings ------------------------------------------------------------------------

Tween& Tween::SetEase(Ease ease) {
    ease_ = ease;
    easeParam_.reset();
    easePeriod_ = 0.0f;
    // EaseAt prefers a custom curve, so one left in place would hide the new ease.
    curve_ = nullptr;
    return *this;
}

Tween& Tween::SetEase(Ease ease, float overshootOrAmplitude, float period) {
    // Comes first because it clears the parameters set below.
    SetEase(ease);
    easeParam_ = overshootOrAmplitude;
    easePeriod_ = period;
    return *this;
}

Tween& Tween::SetEase(EaseFunction curve) {
    // An empty function falls back to the ease set by enum.
    curve_ = std::move(curve);
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    if (!started_) delay_ = std::max(0.0f, seconds);
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    if (started_) return *this;
    // Any negative count means endless and is stored as -1; 0 becomes 1.
    loops_ = loops < 0 ? -1 : std::max(1, loops);
    loopType_ = type;
    return *this;
}

Tween& Tween::SetIgnoreTimeScale(bool ignore) {
    ignoreTimeScale_ = ignore;
    return *this;
}

Tween& Tween::SetTimeScale(float scale) {
    timeScale_ = scale;
    return *this;
}

Tween& Tween::SetTarget(const Object& target) {
    target_ = dynamic_cast<const void*>(&target);  // the whole object, whatever base holds Object
    watched_ = &target;
    // Lets TargetLost see that the object is gone without keeping it alive.
    watchedLife_ = target.weak_from_this();
    return *this;
}

Tween& Tween::SetTarget(const void* target) {
    target_ = target;
    // A plain pointer identifies the target but its lifetime is not watched.
    watched_ = nullptr;
    watchedLife_.reset();
    return *this;
}

Tween& Tween::SetId(std::string id) {
    id_ = std::move(id);
    return *this;
}

Tween& Tween::OnStart(Callback callback) {
    onStart_ = std::move(callback);
    return *this;
}
Tween& Tween::OnUpdate(Callback callback) {
    onUpdate_ = std::move(callback);
    return *this;
}
Tween& Tween::OnStepComplete(Callback callback) {
    onStepComplete_ = std::move(callback);
    return *this;
}
Tween& Tween::OnComplete(Callback callback) {
    onComplete_ = std::move(callback);
    return *this;
}
Tween& Tween::OnKill(Callback callback) {
    onKill_ = std::move(callback);
    return *this;
}

// ---- control -------------------------------------------------------------------------

void Tween::Kill(bool complete) {
    if (!active_ || nested_) return;
    if (complete) Complete();
    // Completing usually kills the tween already; without this check the kill callback would fire
    // twice.
    if (!active_) return;
    MarkKilled();
    FireKill();
}

void Tween::Complete() {
    if (!active_ || nested_) return;
    // Keep this object alive while its callbacks run, even if the caller's handle goes.
    const auto self = shared_from_this();
    // Has to precede the Duration call, which is infinite for an endless tween. With 2 loops done,
    // loops_ becomes 3.
    if (loops_ < 0) loops_ = completedLoops_ + 1;  // endless: the end of the current loop
    delayDone_ = true;
    GotoFull(Duration(true));
}

void Tween::Pause() {
    if (active_ && !nested_) playing_ = false;
}

void Tween::Play() {
    if (active_ && !nested_) playing_ = true;
}

void Tween::TogglePause() {
    if (active_ && !nested_) playing_ = !playing_;
}

void Tween::Goto(float position, bool andPlay) {
    if (!active_ || nested_) return;
    const auto self = shared_from_this();
    delayDone_ = true;
    // The position counts across loops: with duration 2, going to 5 lands at 1 second in loop 2.
    GotoFull(std::max(0.0f, position));
    if (andPlay && active_) playing_ = true;
}

// ---- queries -------------------------------------------------------------------------

float Tween::Duration(bool includeLoops) const {
    if (!includeLoops) return duration_;
    if (loops_ < 0) return std::numeric_limits<float>::infinity();
    return duration_ * static_cast<float>(loops_);
}

float Tween::Elapsed(bool includeLoops) const {
    return includeLoops ? full_ : position_;
}

float Tween::ElapsedPercentage(bool includeLoops) const {
    const float d = Duration(includeLoops);
    // An endless tween has no overall fraction and reports 0.
    if (std::isinf(d)) return 0.0f;
    if (d <= 0.0f) return complete_ ? 1.0f : 0.0f;
    if (!includeLoops && complete_) return 1.0f;
    return std::min(1.0f, Elapsed(includeLoops) / d);
}

float Tween::EaseAt(float t) const {
    // A custom curve wins over explicit parameters, and those over the standard ones.
    if (curve_) return curve_(t);
    if (easeParam_) return EaseEvaluate(ease_, t, *easeParam_, easePeriod_);
    return EaseEvaluate(ease_, t);
}

// ---- the timeline --------------------------------------------------------------------

void Tween::Advance(float delta) {
    delta *= timeScale_;
    if (!delayDone_) {
        delayElapsed_ += delta;
        if (delayElapsed_ < delay_) return;
        // Time beyond the delay is carried into play: with delay 1, 0.9 elapsed and a step of 0.3,
        // the tween starts 0.2 in.
        delta = delayElapsed_ - delay_;
        delayElapsed_ = delay_;
        delayDone_ = true;
    }
    GotoFull(full_ + delta);
}

void Tween::GotoFull(float full) {
    if (!active_) return;
    if (!started_) {
        started_ = true;
        // Runs before any duration is read below, because a derived tween may work out its
        // duration here.
        Startup();
        Fire(onStart_);
        if (!active_) return;
    }
    const int prevLoops = completedLoops_;
    const float prevPosition = position_;
    const bool entering = !applied_;
    const float total = Duration(true);
    const bool wasComplete = complete_;
    int valueLoop;
    // Zero duration finishes at once, which also keeps it out of the divisions below.
    if (full >= total || duration_ <= 0.0f) {
        complete_ = true;
        full_ = std::isinf(total) ? full : total;
        completedLoops_ = loops_ < 0 ? prevLoops + 1 : loops_;
        position_ = duration_;
        // The end belongs to the last loop at its full length: 3 loops of 2 seconds at time 6 give
        // loop 2, position 2, not loop 3, position 0.
        valueLoop = completedLoops_ - 1;
    } else {
        complete_ = false;
        full_ = full;
        // For the same tween at time 5, two loops are done and the position is 1.
        completedLoops_ = static_cast<int>(std::floor(full / duration_));
        position_ = full - static_cast<float>(completedLoops_) * duration_;
        valueLoop = completedLoops_;
    }
    // A finished tween last showed its final loop, one below the completed count, so the previous
    // loop is adjusted in the same way.
    const int prevValueLoop = wasComplete ? prevLoops - 1 : prevLoops;
    if (!Apply(prevValueLoop, prevPosition, valueLoop, position_, entering)) {
        // The value could not be set: the kill callback fires, but no update or completion
        // callback does.
        KillSilently();
        return;
    }
    applied_ = true;
    if (!active_) return;                  // a sequence callback killed it
    if (wasComplete && complete_) return;  // already at the end: nothing new
    Fire(onUpdate_);
    // A long step that ends several loops fires once for each; a jump backwards fires none.
    for (int i = prevLoops; i < completedLoops_ && active_; ++i) Fire(onStepComplete_);
    if (complete_ && active_) {
        Fire(onComplete_);
        // A nested tween stays active after completing, so its sequence can rewind and replay it.
        if (!nested_ && active_) {
            MarkKilled();
            FireKill();
        }
    }
}

void Tween::GotoFromParent(float local) {
    // The parent's time includes the delay, so a child still in its delay does not start early.
    // Once started, going back into the delay holds it at time 0.
    if (local < delay_ && !started_) return;
    delayDone_ = true;
    GotoFull(std::max(0.0f, local - delay_));
}

void Tween::Rewind() {
    // The started flag is kept, so a replay does not run Startup again or fire onStart. Clearing
    // applied_ makes the next Apply count as entering.
    full_ = 0.0f;
    position_ = 0.0f;
    completedLoops_ = 0;
    complete_ = false;
    applied_ = false;
}

bool Tween::TargetLost() const {
    if (!watched_) return false;
    // Expiry is tested first because the raw pointer must not be followed once the object is gone.
    return watchedLife_.expired() || watched_->IsDestroyed();
}

void Tween::FireKill() {
    Fire(onKill_);
}

void Tween::Fire(const Callback& callback) {
    if (callback) Guarded(callback);
}

void Tween::MarkKilled() {
    // Cleared before the kill callbacks run, so a Kill made from one returns at once.
    active_ = false;
    playing_ = false;
}

void Tween::KillSilently() {
    // Works on nested tweens too, which Kill ignores.
    if (!active_) return;
    MarkKilled();
    FireKill();
}

}  // namespace engine
