#pragma once
// Tweens: a value animated from a start to an end over a duration, through a
// getter and a setter, or a sequence of such tweens on one timeline. A tween
// plays as soon as it is made: the tween manager advances it once per frame
// (after Update and animation, before LateUpdate) on scaled time, or on real
// time with SetIgnoreTimeScale. It waits out its delay, captures its start
// value from the getter, runs its loops and, once complete, is killed. A
// killed tween stays a valid object: its queries answer "inactive" and its
// controls do nothing. A tween whose target engine object is destroyed is
// killed silently (OnKill runs, OnComplete does not).
// Main thread only. Callbacks are guarded: an exception is logged and the
// tween goes on.

#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/tween/Ease.h"

namespace engine {

enum class LoopType {
    Restart,      // every loop runs start -> end
    Yoyo,         // odd loops run back, end -> start
    Incremental,  // every loop adds the change again (start + k * change -> end + k * change)
};

constexpr auto EnumNames(LoopType) {
    return std::array{EnumEntry<LoopType>{LoopType::Restart, "Restart"},
                      EnumEntry<LoopType>{LoopType::Yoyo, "Yoyo"},
                      EnumEntry<LoopType>{LoopType::Incremental, "Incremental"}};
}

class Sequence;
class TweenManager;

class Tween : public std::enable_shared_from_this<Tween> {
public:
    using Callback = std::function<void()>;
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;
    virtual ~Tween();

    // ---- settings (chainable; meant before the tween starts) ----
    Tween& SetEase(Ease ease);
    /// `overshootOrAmplitude`: back overshoot or elastic amplitude; `period`: elastic period.
    Tween& SetEase(Ease ease, float overshootOrAmplitude, float period = 0.0f);
    Tween& SetEase(EaseFunction curve);
    Tween& SetDelay(float seconds);
    /// `loops` -1 loops forever (inside a sequence it counts as 1).
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    /// Real (unscaled) time instead of the game's scaled time.
    Tween& SetIgnoreTimeScale(bool ignore = true);
    /// This tween's own speed factor on top of its clock.
    Tween& SetTimeScale(float scale);
    /// Identity for Tweens::Kill(target) and friends; an engine object is also
    /// watched: once destroyed, the tween is killed silently.
    Tween& SetTarget(const Object& target);
    Tween& SetTarget(const void* target);
    Tween& SetId(std::string id);

    Tween& OnStart(Callback callback);         // once, when the delay has passed
    Tween& OnUpdate(Callback callback);        // after every advance
    Tween& OnStepComplete(Callback callback);  // at the end of every loop
    Tween& OnComplete(Callback callback);      // when all loops are done
    Tween& OnKill(Callback callback);          // when killed, completed or not

    /// The shared handle (to keep after a chain of settings).
    [[nodiscard]] std::shared_ptr<Tween> Handle() { return shared_from_this(); }

    // ---- control (ignored on killed and nested tweens) ----
    /// Stops the tween for good; with `complete` it first jumps to the end
    /// (OnComplete runs). OnKill runs either way.
    void Kill(bool complete = false);
    /// Jumps to the end and completes (OnComplete, then the tween is killed).
    /// An endless tween completes at the end of its current loop.
    void Complete();
    void Pause();
    void Play();
    void TogglePause();
    /// Jumps to `position` seconds (loops included, delay excluded).
    void Goto(float position, bool andPlay = false);

    // ---- queries ----
    [[nodiscard]] bool IsActive() const { return active_; }
    /// Active, not paused (a tween in its delay counts as playing).
    [[nodiscard]] bool IsPlaying() const { return active_ && playing_; }
    [[nodiscard]] bool IsComplete() const { return complete_; }
    [[nodiscard]] bool IsNested() const { return nested_; }
    [[nodiscard]] bool HasStarted() const { return started_; }
    /// One loop, or all loops (infinity for endless tweens); delay excluded.
    [[nodiscard]] float Duration(bool includeLoops = true) const;
    [[nodiscard]] float Elapsed(bool includeLoops = true) const;
    [[nodiscard]] float ElapsedPercentage(bool includeLoops = true) const;
    [[nodiscard]] int CompletedLoops() const { return completedLoops_; }
    [[nodiscard]] int Loops() const { return loops_; }
    [[nodiscard]] LoopType GetLoopType() const { return loopType_; }
    [[nodiscard]] float Delay() const { return delay_; }
    [[nodiscard]] bool IgnoresTimeScale() const { return ignoreTimeScale_; }
    [[nodiscard]] const void* Target() const { return target_; }
    [[nodiscard]] const std::string& Id() const { return id_; }
    /// Eased progress 0..1 at normalised time `t` with this tween's curve.
    [[nodiscard]] float EaseAt(float t) const;

protected:
    explicit Tween(float duration);

    /// Captures start values (first time the tween is reached).
    virtual void Startup() {}
    /// Shows the state at `position` within loop `loop` (0-based), coming
    /// from the previous state. False when the target is gone.
    virtual bool Apply(int prevLoop, float prevPosition, int loop, float position,
                       bool entering) = 0;
    /// Back to the start of the timeline, no callbacks (restart loops of a parent).
    virtual void Rewind();
    /// Whether a watched target was destroyed.
    [[nodiscard]] virtual bool TargetLost() const;
    /// Runs OnKill (and nested tweens' OnKill).
    virtual void FireKill();

    /// Moves to `full` seconds of the timeline (loops included, delay excluded).
    void GotoFull(float full);
    /// Driven by a parent sequence: `local` seconds since its insertion point.
    void GotoFromParent(float local);
    void Fire(const Callback& callback);
    /// Killed without callbacks but OnKill (lost target).
    void KillSilently();

    float duration_;
    int loops_ = 1;
    LoopType loopType_ = LoopType::Restart;

private:
    friend class Sequence;
    friend class TweenManager;
    /// One advance by the manager: `delta` seconds of this tween's clock.
    void Advance(float delta);
    void MarkKilled();

    Ease ease_ = Ease::Unset;
    std::optional<float> easeParam_;
    float easePeriod_ = 0.0f;
    EaseFunction curve_;
    float delay_ = 0.0f;
    float timeScale_ = 1.0f;
    bool ignoreTimeScale_ = false;
    const void* target_ = nullptr;
    const Object* watched_ = nullptr;
    std::weak_ptr<const Object> watchedLife_;
    std::string id_;
    Callback onStart_, onUpdate_, onStepComplete_, onComplete_, onKill_;

    // state
    bool active_ = true;
    bool playing_ = true;
    bool started_ = false;
    bool complete_ = false;
    bool delayDone_ = false;
    float delayElapsed_ = 0.0f;
    float full_ = 0.0f;  // timeline position, loops included
    int completedLoops_ = 0;
    float position_ = 0.0f;  // within the current loop
    bool nested_ = false;    // driven by a sequence
    bool applied_ = false;   // shown at least once since start or rewind
};

using TweenPtr = std::shared_ptr<Tween>;

/// A value tween over a getter and a setter.
template <class T>
class Tweener final : public Tween {
public:
    using Getter = std::function<T()>;
    using Setter = std::function<void(const T&)>;

    Tweener(Getter getter, Setter setter, T end, float duration)
        : Tween(duration), getter_(std::move(getter)), setter_(std::move(setter)), end_(end) {}

    /// Plays from `from` to the current value; the target jumps to `from` now.
    Tweener& From(const T& from) {
        if (HasStarted()) return *this;
        fromValue_ = from;
        if (setter_) Set(from);
        return *this;
    }
    /// Plays from the value given at creation to the current one.
    Tweener& From() { return From(end_); }
    /// The end value is an offset from the start value.
    Tweener& SetRelative(bool relative = true) {
        relative_ = relative;
        return *this;
    }
    /// New end value; a running tween keeps its start and position.
    Tweener& ChangeEndValue(const T& end) {
        end_ = end;
        if (HasStarted()) change_ = end_ - start_;
        return *this;
    }
    [[nodiscard]] const T& StartValue() const { return start_; }
    [[nodiscard]] const T& EndValue() const { return end_; }

private:
    void Startup() override {
        const T current = getter_ ? getter_() : T{};
        if (fromValue_) {
            start_ = *fromValue_;
            end_ = relative_ ? *fromValue_ + current : current;
        } else {
            start_ = current;
            if (relative_) end_ = current + end_;
        }
        change_ = end_ - start_;
    }
    bool Apply(int, float, int loop, float position, bool) override {
        if (IsComplete()) return Set(FinalValue(loop));
        const float d = duration_;
        float t = d > 0.0f ? position / d : 1.0f;
        if (loopType_ == LoopType::Yoyo && (loop % 2) == 1) t = 1.0f - t;
        const float e = EaseAt(t);
        const float base = loopType_ == LoopType::Incremental ? static_cast<float>(loop) : 0.0f;
        return Set(start_ + change_ * (base + e));
    }
    /// Where a finished tween rests, written as is: start + change * eased misses it in floats.
    /// The end value, the start where a yoyo ends coming back, or one more change per
    /// incremental loop.
    [[nodiscard]] T FinalValue(int loop) const {
        if (loopType_ == LoopType::Yoyo && (loop % 2) == 1) return start_;
        if (loopType_ == LoopType::Incremental && loop > 0) {
            return end_ + change_ * static_cast<float>(loop);
        }
        return end_;
    }
    void Rewind() override {
        if (HasStarted()) Set(start_);
        Tween::Rewind();
    }
    bool Set(const T& value);

    Getter getter_;
    Setter setter_;
    T start_{};
    T end_{};
    T change_{};
    std::optional<T> fromValue_;
    bool relative_ = false;
};

namespace detail {
void LogSetterFailure(const std::exception& e);
}

// A setter whose target is gone ends the tween: silently for a missing or
// empty reference, logged for anything else.
template <class T>
bool Tweener<T>::Set(const T& value) {
    if (!setter_) return true;
    try {
        setter_(value);
        return true;
    } catch (const MissingReferenceException&) {
        return false;
    } catch (const NullReferenceException&) {
        return false;
    } catch (const std::exception& e) {
        detail::LogSetterFailure(e);
        return false;
    }
}

}  // namespace engine
