#include "engine/tween/TweenTargets.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectables.h"

namespace engine {

namespace {
// A getter and setter over `target`, holding it weakly: a target gone (or
// destroyed) reads the default and ignores writes; the manager kills the
// tween at its next advance. Main thread only, so a live check right before
// the call is enough (no lock per frame).
template <class T, class V, class Get, class Set>
std::shared_ptr<Tweener<V>> Make(T& target, V end, float duration, Get get, Set set) {
    std::weak_ptr<Object> life = target.weak_from_this();
    T* raw = &target;
    auto live = [life, raw]() -> T* {
        return !life.expired() && !raw->IsDestroyed() ? raw : nullptr;
    };
    auto tween = Tweens::To(std::function<V()>([live, get]() -> V {
                                T* t = live();
                                return t ? get(*t) : V{};
                            }),
                            std::function<void(const V&)>([live, set](const V& v) {
                                if (T* t = live()) set(*t, v);
                            }),
                            end, duration);
    tween->SetTarget(target);
    return tween;
}

/// A punch: progress 0..1 drives `apply` with the swing factor of that moment, a sine of
/// `vibrato` half-waves shrinking by `elasticity`, exactly 0 at the end.
template <class Apply>
std::shared_ptr<Tweener<float>> Punch(Transform& target, float duration, int vibrato,
                                      float elasticity, Apply apply) {
    auto progress = std::make_shared<float>(0.0f);
    const float swings = static_cast<float>(std::max(1, vibrato));
    const float damping = std::clamp(elasticity, 0.0f, 1.0f);
    auto tween = Make(
        target, 1.0f, duration, [progress](Transform&) { return *progress; },
        [progress, swings, damping, apply](Transform& t, const float& p) {
            *progress = p;
            const float pi = 3.14159265358979f;
            const float swing = std::sin(p * swings * pi) * (1.0f - p * damping);
            apply(t, p >= 1.0f ? 0.0f : swing);
        });
    tween->SetEase(Ease::Linear);
    return tween;
}
/// The swing points of a shake, as unit offsets scaled by the fade: one per
/// 1/vibrato s, each on the far side of the last turned by up to
/// `randomness`, then the start (0). A fixed seed: a shake is repeatable.
std::vector<Vector2> ShakePoints(float duration, int vibrato, float randomness, bool fadeOut) {
    const int swings = std::max(1, static_cast<int>(static_cast<float>(vibrato) * duration));
    std::minstd_rand random(0x5EED);
    std::uniform_real_distribution<float> turn(-randomness, randomness);
    std::vector<Vector2> points;
    float angle = std::uniform_real_distribution<float>(0.0f, 360.0f)(random);
    for (int i = 0; i < swings; ++i) {
        const float size =
            fadeOut ? 1.0f - static_cast<float>(i) / static_cast<float>(swings) : 1.0f;
        const float radians = angle * 3.14159265358979f / 180.0f;
        points.push_back(Vector2{std::cos(radians), std::sin(radians)} * size);
        angle += 180.0f + turn(random);
    }
    points.push_back(Vector2{});
    return points;
}

/// A shake: progress 0..1 walks the points in straight steps and hands `apply`
/// the offset of that moment (exactly 0 at the end).
template <class T, class Apply>
std::shared_ptr<Tweener<float>> Shake(T& target, float duration, int vibrato, float randomness,
                                      bool fadeOut, Apply apply) {
    auto progress = std::make_shared<float>(0.0f);
    auto points = ShakePoints(duration, vibrato, randomness, fadeOut);
    auto tween = Make(
        target, 1.0f, duration, [progress](T&) { return *progress; },
        [progress, points, apply](T& t, const float& p) {
            *progress = p;
            const float along = std::clamp(p, 0.0f, 1.0f) * static_cast<float>(points.size() - 1);
            const auto from = std::min(static_cast<std::size_t>(along), points.size() - 1);
            const auto to = std::min(from + 1, points.size() - 1);
            const float f = along - static_cast<float>(from);
            apply(t, p >= 1.0f ? Vector2{} : points[from] + (points[to] - points[from]) * f);
        });
    tween->SetEase(Ease::Linear);
    return tween;
}
}  // namespace

std::shared_ptr<Tweener<Vector3>> TweenLocalScale(Transform& target, Vector3 end, float duration) {
    return Make(
        target, end, duration, [](Transform& t) { return t.localScale(); },
        [](Transform& t, const Vector3& v) { t.SetLocalScale(v); });
}

std::shared_ptr<Tweener<Vector3>> TweenLocalScale(Transform& target, float end, float duration) {
    return TweenLocalScale(target, Vector3{end, end, end}, duration);
}

std::shared_ptr<Tweener<Vector3>> TweenLocalPosition(Transform& target, Vector3 end,
                                                     float duration) {
    return Make(
        target, end, duration, [](Transform& t) { return t.localPosition(); },
        [](Transform& t, const Vector3& v) { t.SetLocalPosition(v); });
}

std::shared_ptr<Tweener<Vector3>> TweenPosition(Transform& target, Vector3 end, float duration) {
    return Make(
        target, end, duration, [](Transform& t) { return t.position(); },
        [](Transform& t, const Vector3& v) { t.SetPosition(v); });
}

std::shared_ptr<Tweener<Vector3>> TweenLocalEulerAngles(Transform& target, Vector3 end,
                                                        float duration) {
    return Make(
        target, end, duration, [](Transform& t) { return t.localEulerAngles(); },
        [](Transform& t, const Vector3& v) { t.SetLocalEulerAngles(v); });
}

std::shared_ptr<Tweener<float>> TweenAlpha(ui::CanvasGroup& target, float end, float duration) {
    return Make(
        target, end, duration, [](ui::CanvasGroup& g) { return g.alpha(); },
        [](ui::CanvasGroup& g, const float& v) { g.SetAlpha(v); });
}

std::shared_ptr<Tweener<Color>> TweenColor(ui::Graphic& target, Color end, float duration) {
    return Make(
        target, end, duration, [](ui::Graphic& g) { return g.color(); },
        [](ui::Graphic& g, const Color& v) { g.SetColor(v); });
}

std::shared_ptr<Tweener<float>> TweenAlpha(ui::Graphic& target, float end, float duration) {
    return Make(
        target, end, duration, [](ui::Graphic& g) { return g.color().a; },
        [](ui::Graphic& g, const float& v) { g.SetColor(g.color().WithAlpha(v)); });
}

std::shared_ptr<Tweener<float>> TweenFillAmount(ui::Image& target, float end, float duration) {
    return Make(
        target, end, duration, [](ui::Image& i) { return i.fillAmount(); },
        [](ui::Image& i, const float& v) { i.SetFillAmount(v); });
}

std::shared_ptr<Tweener<Vector2>> TweenAnchoredPosition(ui::RectTransform& target, Vector2 end,
                                                        float duration) {
    return Make(
        target, end, duration, [](ui::RectTransform& r) { return r.anchoredPosition(); },
        [](ui::RectTransform& r, const Vector2& v) { r.SetAnchoredPosition(v); });
}

std::shared_ptr<Tweener<Vector2>> TweenSizeDelta(ui::RectTransform& target, Vector2 end,
                                                 float duration) {
    return Make(
        target, end, duration, [](ui::RectTransform& r) { return r.sizeDelta(); },
        [](ui::RectTransform& r, const Vector2& v) { r.SetSizeDelta(v); });
}

std::shared_ptr<Tweener<float>> TweenValue(ui::Slider& target, float end, float duration) {
    return Make(
        target, end, duration, [](ui::Slider& s) { return s.value(); },
        [](ui::Slider& s, const float& v) { s.SetValue(v); });
}

std::shared_ptr<Tweener<float>> TweenPunchScale(Transform& target, Vector3 punch, float duration,
                                                int vibrato, float elasticity) {
    const Vector3 start = target.localScale();
    return Punch(target, duration, vibrato, elasticity, [start, punch](Transform& t, float swing) {
        t.SetLocalScale(start + punch * swing);
    });
}

std::shared_ptr<Tweener<float>> TweenPunchRotation(Transform& target, Vector3 punch, float duration,
                                                   int vibrato, float elasticity) {
    const Quaternion start = target.localRotation();
    return Punch(target, duration, vibrato, elasticity, [start, punch](Transform& t, float swing) {
        t.SetLocalRotation(start * Quaternion::Euler(punch * swing));
    });
}

std::shared_ptr<Tweener<float>> TweenShakeRotation(Transform& target, float duration,
                                                   Vector3 strength, int vibrato, float randomness,
                                                   bool fadeOut) {
    const Vector3 start = target.localEulerAngles();
    return Shake(
        target, duration, vibrato, randomness, fadeOut,
        [start, strength](Transform& t, Vector2 swing) {
            // One swing drives every axis: x and z along it, y across it.
            t.SetLocalEulerAngles(
                start + Vector3{strength.x * swing.x, strength.y * swing.y, strength.z * swing.x});
        });
}

std::shared_ptr<Tweener<float>> TweenShakeAnchorPos(ui::RectTransform& target, float duration,
                                                    float strength, int vibrato, float randomness,
                                                    bool snapping, bool fadeOut) {
    const Vector2 start = target.anchoredPosition();
    return Shake(target, duration, vibrato, randomness, fadeOut,
                 [start, strength, snapping](ui::RectTransform& r, Vector2 swing) {
                     Vector2 offset = swing * strength;
                     if (snapping) offset = {std::round(offset.x), std::round(offset.y)};
                     r.SetAnchoredPosition(start + offset);
                 });
}

std::shared_ptr<Tweener<float>> TweenPunchPosition(Transform& target, Vector3 punch, float duration,
                                                   int vibrato, float elasticity) {
    const Vector3 start = target.localPosition();
    return Punch(target, duration, vibrato, elasticity, [start, punch](Transform& t, float swing) {
        t.SetLocalPosition(start + punch * swing);
    });
}

std::shared_ptr<Tweener<float>> TweenShakeScale(Transform& target, float duration, float strength,
                                                int vibrato, float randomness, bool fadeOut) {
    const Vector3 start = target.localScale();
    return Shake(target, duration, vibrato, std::clamp(randomness, 0.0f, 180.0f), fadeOut,
                 [start, strength](Transform& t, Vector2 swing) {
                     // One swing drives every axis: x and z along it, y across it.
                     t.SetLocalScale(start + Vector3{swing.x, swing.y, swing.x} * strength);
                 });
}

}  // namespace engine
