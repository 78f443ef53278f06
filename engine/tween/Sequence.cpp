/*
 * Plays tweens and callbacks from one timeline by moving a single time across it. The building
 * calls check a tween, then Place takes it over and stretches duration_ to fit; all of this has to
 * happen before the start. When the base class calls Apply, the step is cut at loop boundaries and
 * each stretch goes to Move, which seeks the children and fires the callbacks. Rewinding, killing
 * and the check for lost targets are passed on to the children.
 */
#include "engine/tween/Sequence.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {

Sequence::Sequence() : Tween(0.0f) {}

// Counts the child's delay and all its loops; a callback has no length.
float Sequence::Item::Length() const {
    return tween ? tween->Delay() + tween->Duration(true) : 0.0f;
}

// ---- building --------------------------------------------------------------------------

bool Sequence::CanAdd(const TweenPtr& tween) {
    if (HasStarted() || !IsActive()) {
        LogWarning("Sequence: cannot add to a sequence that has started or was killed.");
        return false;
    }
    // A sequence holding itself would own itself and recurse when played.
    if (!tween || tween.get() == this) {
        LogWarning("Sequence: no tween to add.");
        return false;
    }
    if (tween->IsNested() || !tween->IsActive() || tween->HasStarted()) {
        LogWarning("Sequence: a tween can join one sequence only, before it starts.");
        return false;
    }
    return true;
}

void Sequence::Place(float start, const TweenPtr& tween) {
    // From here the child's public controls do nothing, and it moves only through GotoFromParent.
    tween->nested_ = true;
    tween->playing_ = true;
    if (tween->loops_ < 0) tween->loops_ = 1;  // endless has no end on a timeline
    Item item;
    item.start = start;
    item.tween = tween;
    // An item that ends inside the timeline leaves the length alone: with duration 3, a tween of
    // length 1 at 1 keeps it at 3.
    duration_ = std::max(duration_, start + item.Length());
    lastStart_ = start;
    items_.push_back(std::move(item));
}

Sequence& Sequence::Append(const TweenPtr& tween) {
    if (CanAdd(tween)) Place(duration_, tween);
    return *this;
}

Sequence& Sequence::Join(const TweenPtr& tween) {
    if (CanAdd(tween)) Place(lastStart_, tween);
    return *this;
}

Sequence& Sequence::Insert(float position, const TweenPtr& tween) {
    if (CanAdd(tween)) Place(std::max(0.0f, position), tween);
    return *this;
}

Sequence& Sequence::Prepend(const TweenPtr& tween) {
    if (!CanAdd(tween)) return *this;
    // Cut to one loop before measuring, since an endless tween would shift everything by infinity.
    if (tween->loops_ < 0) tween->loops_ = 1;
    const float shift = tween->Delay() + tween->Duration(true);
    for (auto& item : items_) item.start += shift;
    duration_ += shift;
    Place(0.0f, tween);
    // Place put the new item last; this brings it to the front, because Move visits items in list
    // order.
    std::rotate(items_.begin(), items_.end() - 1, items_.end());
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    // An interval is no item, just a longer timeline.
    if (!HasStarted()) duration_ += std::max(0.0f, seconds);
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
    if (HasStarted()) return *this;
    const float shift = std::max(0.0f, seconds);
    for (auto& item : items_) item.start += shift;
    duration_ += shift;
    // Keeps a following Join aligned with the same tween after the shift.
    lastStart_ += shift;
    return *this;
}

Sequence& Sequence::AppendCallback(Callback callback) {
    return InsertCallback(duration_, std::move(callback));
}

Sequence& Sequence::InsertCallback(float position, Callback callback) {
    if (HasStarted() || !callback) return *this;
    Item item;
    item.start = std::max(0.0f, position);
    item.callback = std::move(callback);
    // lastStart_ is left alone, so a Join after a callback still lines up with the last placed
    // tween.
    duration_ = std::max(duration_, item.start);
    items_.push_back(std::move(item));
    return *this;
}

// ---- playing -------------------------------------------------------------------------------

float Sequence::SequenceTime(int loop, float position) const {
    // Odd yoyo loops run backwards: with duration 5, position 1 of loop 1 is time 4.
    return loopType_ == LoopType::Yoyo && (loop % 2) == 1 ? duration_ - position : position;
}

bool Sequence::Apply(int prevLoop, float prevPosition, int loop, float position, bool entering) {
    float current = entering ? 0.0f : SequenceTime(prevLoop, prevPosition);
    bool includeFrom = entering;
    if (loop < prevLoop) {  // jumped back across loops
        // Going back across loops replays from the very beginning, so callbacks on the way fire
        // again.
        RewindChildren();
        current = 0.0f;
        includeFrom = true;
        prevLoop = 0;
    }
    // With a 4 second loop, going from 3 in loop 0 to 1 in loop 2 moves 3 to 4, 0 to 4, 0 to 1. A
    // yoyo moves 3 to 4, 4 to 0, 0 to 1.
    for (int l = prevLoop; l < loop; ++l) {
        const float loopEnd = SequenceTime(l, duration_);
        if (!Move(current, loopEnd, includeFrom)) return false;
        if (!IsActive()) return true;
        if (loopType_ == LoopType::Yoyo) {
            current = loopEnd;
            // The turning point was covered by the last stretch, so a callback there fires once.
            includeFrom = false;
        } else {
            RewindChildren();
            current = 0.0f;
            includeFrom = true;
        }
    }
    return Move(current, SequenceTime(loop, position), includeFrom);
}

bool Sequence::Move(float from, float to, bool includeFrom) {
    const bool forward = to >= from;
    const std::size_t n = items_.size();
    for (std::size_t k = 0; k < n; ++k) {
        // Backward moves visit the items in reverse, undoing the later ones first.
        const Item& item = items_[forward ? k : n - 1 - k];
        const float s = item.start;
        if (item.callback) {
            // The starting time is left out unless asked for: a callback at 2 fires on a step from
            // 1 to 2, but not again from 2 to 3.
            const bool passed = forward ? ((s > from && s <= to) || (includeFrom && s == from))
                                        : (s >= to && s < from);
            if (passed) {
                Fire(item.callback);
                if (!IsActive()) return true;
            }
            continue;
        }
        const float e = s + item.Length();
        const float lo = forward ? from : to, hi = forward ? to : from;
        if (s > hi || e < lo) continue;
        // A child passed over entirely still lands on its end: start 1, length 2, moving 0 to 5
        // seeks it to 2.
        item.tween->GotoFromParent(std::clamp(to - s, 0.0f, item.Length()));
        // Nested tweens stay active when they complete, so an inactive one has failed, and the
        // whole sequence ends with it.
        if (!item.tween->IsActive()) return false;
        if (!IsActive()) return true;
    }
    return true;
}

void Sequence::RewindChildren() {
    for (auto it = items_.rbegin(); it != items_.rend(); ++it)
        if (it->tween) it->tween->Rewind();
}

void Sequence::Rewind() {
    RewindChildren();
    Tween::Rewind();
}

bool Sequence::TargetLost() const {
    if (Tween::TargetLost()) return true;
    // One lost child is enough to lose the whole sequence.
    return std::any_of(items_.begin(), items_.end(),
                       [](const Item& i) { return i.tween && i.tween->TargetLost(); });
}

void Sequence::FireKill() {
    for (auto& item : items_)
        if (item.tween && item.tween->IsActive()) {
            // Marked first, so the child is already inactive while its kill callback runs.
            // Children that ended earlier are skipped, and the sequence's own callback comes last.
            item.tween->MarkKilled();
            item.tween->FireKill();
        }
    Tween::FireKill();
}

}  // namespace engine
