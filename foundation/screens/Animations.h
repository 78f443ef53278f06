#pragma once
// Transition animations a view plays on its content root. An animation is a
// plain object stored inside a view; Play calls `onComplete` once, when the
// animation ends. Main thread only.

#include <functional>
#include <memory>

#include "engine/core/Reflection.h"
#include "engine/tween/Ease.h"

namespace engine {
class Transform;
}

namespace Bindmere::Animations {

class IAnimation {
public:
    using Action = std::function<void()>;
    virtual ~IAnimation() = default;
    /// Plays on `contentRoot`; `onComplete` (may be empty) runs at the end.
    virtual void Play(engine::Transform& contentRoot, Action onComplete) = 0;
    /// A copy for a copied view.
    [[nodiscard]] virtual std::unique_ptr<IAnimation> Clone() const = 0;
};

/// Opening: switches the root on and scales it uniformly 0 -> 1. Closing:
/// scales it 1 -> 0, then switches it off. On real time unless useTimeScale,
/// so popups work while the game is frozen at time scale 0.
class ScaleAnimation final : public IAnimation {
public:
    ScaleAnimation() = default;
    explicit ScaleAnimation(bool open, float duration = 0.12f,
                            engine::Ease easeMode = engine::Ease::OutBack,
                            bool useTimeScale = false)
        : open_(open), useTimeScale_(useTimeScale), duration_(duration), easeMode_(easeMode) {}

    void Play(engine::Transform& contentRoot, Action onComplete) override;
    [[nodiscard]] std::unique_ptr<IAnimation> Clone() const override {
        return std::make_unique<ScaleAnimation>(*this);
    }

    [[nodiscard]] bool open() const { return open_; }
    [[nodiscard]] bool useTimeScale() const { return useTimeScale_; }
    [[nodiscard]] float duration() const { return duration_; }
    [[nodiscard]] engine::Ease easeMode() const { return easeMode_; }

    void Describe(engine::Describer& d) {
        d.Field("open", open_)
            .Field("useTimeScale", useTimeScale_)
            .Field("duration", duration_)
            .Field("easeMode", easeMode_);
    }

private:
    bool open_ = false;
    bool useTimeScale_ = false;
    float duration_ = 0.12f;
    engine::Ease easeMode_ = engine::Ease::OutBack;
};

}  // namespace Bindmere::Animations
