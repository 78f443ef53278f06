/*
 * Advances the top-level tweens once per frame and drops those that have ended. Add puts a tween
 * into the main list, or into a waiting list while Update is walking the main one, and Update
 * merges the two after its walk. InstallTweens hooks Update into the engine's tween phase.
 */
#include "engine/tween/TweenManager.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/StaticRegistry.h"
#include "engine/core/Time.h"

namespace engine {

TweenManager& TweenManager::Instance() {
    static TweenManager manager;
    static ResetOnce reset([] { manager.Reset(); });
    return manager;
}

void TweenManager::Add(const TweenPtr& tween) {
    if (!tween) return;
    (updating_ ? added_ : tweens_).push_back(tween);
}

void TweenManager::Update() {
    updating_ = true;
    const float scaled = Time::deltaTime();
    const float real = Time::unscaledDeltaTime();
    // Index loop: callbacks may add tweens (they go to added_) but never touch tweens_.
    for (std::size_t i = 0; i < tweens_.size(); ++i) {
        Tween& t = *tweens_[i];
        if (!t.active_ || t.nested_) continue;
        // Tested before the pause check, so a paused tween whose target is destroyed is killed
        // too.
        if (t.TargetLost()) {
            t.KillSilently();
            continue;
        }
        if (!t.playing_) continue;
        t.Advance(t.ignoreTimeScale_ ? real : scaled);
    }
    std::erase_if(tweens_, [](const TweenPtr& t) { return !t->active_ || t->nested_; });
    if (!added_.empty()) {
        tweens_.insert(tweens_.end(), added_.begin(), added_.end());
        added_.clear();
    }
    updating_ = false;
}

void TweenManager::Clear() {
    // Both lists are emptied before the first OnKill runs, so a tween made in that callback lands
    // in a fresh list, not the one being walked.
    auto all = std::move(tweens_);
    tweens_.clear();
    all.insert(all.end(), added_.begin(), added_.end());
    added_.clear();
    for (auto& t : all)
        if (t->IsActive() && !t->IsNested()) t->Kill();
}

void TweenManager::Reset() {
    tweens_.clear();
    added_.clear();
    updating_ = false;
}

std::size_t TweenManager::ActiveCount() const {
    std::size_t n = 0;
    ForEach([&](const TweenPtr&) { ++n; });
    return n;
}

void InstallTweens(Engine& engine) {
    TweenManager::Instance().Reset();
    engine.AddSystem(SystemPhase::Tweens, [] { TweenManager::Instance().Update(); });
}

}  // namespace engine
