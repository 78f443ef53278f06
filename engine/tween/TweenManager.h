#pragma once
// The tween manager: the single list of playing top-level tweens, advanced
// once per frame in the engine's tween phase (after Update and animation,
// before LateUpdate). Tweens made or killed by callbacks during the advance
// take effect from the next frame. The steady state allocates nothing per
// frame. State resets with every launch. Main thread only.

#include <memory>
#include <vector>

#include "engine/tween/Tween.h"

namespace engine {

class Engine;

class TweenManager {
public:
    [[nodiscard]] static TweenManager& Instance();

    /// Adds a new top-level tween (Tweens::To and friends call this).
    void Add(const TweenPtr& tween);
    /// One frame: advances every playing tween by its clock's frame time.
    void Update();
    /// Kills every tween, running OnKill.
    void Clear();

    /// Visits the live top-level tweens (not nested ones) in creation order.
    template <class F>
    void ForEach(F&& visit) const {
        for (const auto& t : tweens_)
            if (t->IsActive() && !t->IsNested()) visit(t);
        for (const auto& t : added_)
            if (t->IsActive() && !t->IsNested()) visit(t);
    }
    [[nodiscard]] std::size_t ActiveCount() const;

private:
    friend void InstallTweens(Engine& engine);
    /// Forgets every tween without callbacks (a new launch).
    void Reset();

    std::vector<TweenPtr> tweens_;
    std::vector<TweenPtr> added_;  // made during an advance
    bool updating_ = false;
};

/// Plugs the tween manager into the engine's tween phase and starts it empty.
/// Called once per launch at boot.
void InstallTweens(Engine& engine);

}  // namespace engine
