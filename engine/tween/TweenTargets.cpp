/*
 * Builds tweens for transforms and UI components from a getter and a setter of one property. Make
 * wraps the pair in a liveness check, creates the tween through Tweens::To, which also registers
 * it with the manager, and ties it to its target. The punch tweens go through Punch instead: it
 * animates a hidden progress value and turns it into an offset from a pose captured at the call.
 */
#include "engine/tween/TweenTargets.h"

#include <algorithm>
#include <cmath>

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
    // The target must already be owned by a shared_ptr, otherwise this weak_ptr starts out expired
    // and the tween never touches the object.
    std::weak_ptr<Object> life = target.weak_from_this();
    T* raw = &target;
    auto live = [life, raw]() -> T* {
        // The order matters: `raw` may dangle once the weak_ptr has expired, so it is dereferenced
        // only after that test. IsDestroyed then covers an object that was destroyed while
        // something still holds a reference to it.
        return !life.expired() && !raw->IsDestroyed() ? raw : nullptr;
    };
    // The std::function types are spelled out so that the To overload for V is an exact match; V
    // itself is deduced from the type of `end`.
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
    // Getter and setter share this one float, since the tween needs a property to read and write.
    // It begins at 0, so the tween starts at 0 and runs to 1.
    auto progress = std::make_shared<float>(0.0f);
    // At least one half-wave, because a factor of 0 would hold the sine at 0 and nothing would
    // move.
    const float swings = static_cast<float>(std::max(1, vibrato));
    const float damping = std::clamp(elasticity, 0.0f, 1.0f);
    auto tween = Make(
        target, 1.0f, duration, [progress](Transform&) { return *progress; },
        [progress, swings, damping, apply](Transform& t, const float& p) {
            *progress = p;
            const float pi = 3.14159265358979f;
            // With vibrato 10 and elasticity 1, p = 0.05 gives sin(0.5 pi) * 0.95 = 0.95, and p =
            // 0.15 gives sin(1.5 pi) * 0.85 = -0.85. With elasticity 0 every swing keeps its full
            // size.
            const float swing = std::sin(p * swings * pi) * (1.0f - p * damping);
            // The sine of a multiple of pi is not exactly 0 in floats, so the last write is forced
            // to 0 and the target rests on its captured start.
            apply(t, p >= 1.0f ? 0.0f : swing);
        });
    // Linear progress makes all half-waves equally long; a curved ease would stretch some and
    // squeeze others.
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
    // The start is read once, in Startup, and every write is a world position, so a parent that
    // moves meanwhile does not shift the path.
    return Make(
        target, end, duration, [](Transform& t) { return t.position(); },
        [](Transform& t, const Vector3& v) { t.SetPosition(v); });
}

std::shared_ptr<Tweener<Vector3>> TweenLocalEulerAngles(Transform& target, Vector3 end,
                                                        float duration) {
    // Each angle is interpolated as a plain number: from 350 to 10 it turns back through 340
    // degrees, not forward through 20.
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
    // The colour is read again at each write and only its alpha replaced, so changes others make
    // to red, green and blue during the tween survive. TweenColor writes all four components.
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
    // Read at the call, not when the tween starts, so a scale set during a delay is overwritten by
    // the first write. With start 1, punch 0.2 and swing 0.95 the scale is 1.19.
    const Vector3 start = target.localScale();
    return Punch(target, duration, vibrato, elasticity, [start, punch](Transform& t, float swing) {
        t.SetLocalScale(start + punch * swing);
    });
}

std::shared_ptr<Tweener<float>> TweenPunchRotation(Transform& target, Vector3 punch, float duration,
                                                   int vibrato, float elasticity) {
    const Quaternion start = target.localRotation();
    return Punch(target, duration, vibrato, elasticity, [start, punch](Transform& t, float swing) {
        // The angles are scaled before they become a quaternion: a punch of 30 degrees at swing
        // -0.85 turns by -25.5, and swing 0 leaves `start` unchanged.
        t.SetLocalRotation(start * Quaternion::Euler(punch * swing));
    });
}

}  // namespace engine
