#pragma once
// The tween library's entry points: value tweens over a getter and a setter
// (float, Vector2, Vector3, Color), sequences, and control by target or id.
// Typical use:
//     auto t = engine::Tweens::To([&] { return x; }, [&](float v) { x = v; }, 1.0f, 0.5f);
//     t->SetEase(engine::Ease::OutBack).SetIgnoreTimeScale().OnComplete([] { ... });
// Helpers for transforms and UI widgets live in TweenTargets.h. The default
// ease is OutQuad. Main thread only.

#include <functional>
#include <memory>
#include <string_view>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"

namespace engine {

class Tweens {
public:
    // ---- making tweens (each plays from the next tween phase) ----
    static std::shared_ptr<Tweener<float>> To(std::function<float()> getter,
                                              std::function<void(const float&)> setter, float end,
                                              float duration);
    static std::shared_ptr<Tweener<Vector2>> To(std::function<Vector2()> getter,
                                                std::function<void(const Vector2&)> setter,
                                                Vector2 end, float duration);
    static std::shared_ptr<Tweener<Vector3>> To(std::function<Vector3()> getter,
                                                std::function<void(const Vector3&)> setter,
                                                Vector3 end, float duration);
    static std::shared_ptr<Tweener<Color>> To(std::function<Color()> getter,
                                              std::function<void(const Color&)> setter, Color end,
                                              float duration);
    /// An empty sequence.
    static SequencePtr Sequence();
    /// A tween that only waits `seconds` and then completes (for OnComplete).
    static TweenPtr Delayed(float seconds, Tween::Callback onComplete);

    // ---- control by target (Tween::SetTarget) or id; each returns how many tweens it touched ----
    static int Kill(const void* target, bool complete = false);
    static int Kill(const Object& target, bool complete = false) {
        return Kill(dynamic_cast<const void*>(&target), complete);
    }
    static int KillById(std::string_view id, bool complete = false);
    static int KillAll(bool complete = false);
    static int Complete(const void* target);
    static int Pause(const void* target);
    static int Pause(const Object& target) { return Pause(dynamic_cast<const void*>(&target)); }
    static int Play(const void* target);
    static int Play(const Object& target) { return Play(dynamic_cast<const void*>(&target)); }

    // ---- queries ----
    /// Whether a live tween has this target (and, with `playing`, is not paused).
    [[nodiscard]] static bool IsTweening(const void* target, bool playing = false);
    [[nodiscard]] static bool IsTweening(const Object& target, bool playing = false) {
        return IsTweening(dynamic_cast<const void*>(&target), playing);
    }
    [[nodiscard]] static int ActiveCount();
    [[nodiscard]] static int PlayingCount();

private:
    template <class T>
    static std::shared_ptr<Tweener<T>> Make(std::function<T()> getter,
                                            std::function<void(const T&)> setter, T end,
                                            float duration);
};

}  // namespace engine
