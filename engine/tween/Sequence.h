#pragma once
// A sequence: tweens and callbacks placed on one timeline and played as one
// tween (delay, loops, ease of time are the sequence's own; nested tweens keep
// their ease, delay and loops, an endless nested tween counts one loop).
// Nested tweens leave the tween manager and are driven only by their
// sequence; their controls are ignored. The timeline is fixed once the
// sequence starts: later additions are refused with a warning.

#include <memory>
#include <vector>

#include "engine/tween/Tween.h"

namespace engine {

class Sequence final : public Tween {
public:
    Sequence();

    /// At the end of the timeline.
    Sequence& Append(const TweenPtr& tween);
    /// At the start of the last appended, joined or inserted tween.
    Sequence& Join(const TweenPtr& tween);
    /// At `position` seconds.
    Sequence& Insert(float position, const TweenPtr& tween);
    /// At the start of the timeline; everything else moves later by its length.
    Sequence& Prepend(const TweenPtr& tween);
    Sequence& AppendInterval(float seconds);
    Sequence& PrependInterval(float seconds);
    Sequence& AppendCallback(Callback callback);
    Sequence& InsertCallback(float position, Callback callback);

    [[nodiscard]] std::size_t ItemCount() const { return items_.size(); }

private:
    struct Item {
        float start = 0.0f;
        TweenPtr tween;     // or
        Callback callback;  // a callback at `start`
        [[nodiscard]] float Length() const;
    };
    bool CanAdd(const TweenPtr& tween);
    void Place(float start, const TweenPtr& tween);
    void Recompute();
    bool Apply(int prevLoop, float prevPosition, int loop, float position, bool entering) override;
    void Rewind() override;
    void RewindChildren();
    [[nodiscard]] bool TargetLost() const override;
    void FireKill() override;
    /// Moves the children from sequence time `from` to `to` (either way);
    /// callbacks at `from` run too when `includeFrom`. False when a child lost its target.
    bool Move(float from, float to, bool includeFrom);
    [[nodiscard]] float SequenceTime(int loop, float position) const;

    std::vector<Item> items_;
    float lastStart_ = 0.0f;
};

using SequencePtr = std::shared_ptr<Sequence>;

}  // namespace engine
