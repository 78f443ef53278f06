#pragma once
// Ready-made tweens of common targets. Each tween has its target object set
// (so Tweens::Kill(target) finds it, and it dies silently with the object)
// and reads the start value when it starts.

#include <memory>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Tween.h"

namespace engine {

class Transform;
namespace ui {
class CanvasGroup;
class Graphic;
class Image;
class RectTransform;
class Slider;
}  // namespace ui

// ---- transforms ----
std::shared_ptr<Tweener<Vector3>> TweenLocalScale(Transform& target, Vector3 end, float duration);
/// Uniform scale.
std::shared_ptr<Tweener<Vector3>> TweenLocalScale(Transform& target, float end, float duration);
/// Punches the local scale by `punch` and back: `vibrato` swings over the
/// duration, each smaller by `elasticity` (0..1); ends on the start scale.
std::shared_ptr<Tweener<float>> TweenPunchScale(Transform& target, Vector3 punch, float duration,
                                                int vibrato = 10, float elasticity = 1.0f);
/// Punches the local rotation by the Euler angles `punch` (degrees) and back,
/// swinging as TweenPunchScale does; ends on the start rotation.
std::shared_ptr<Tweener<float>> TweenPunchRotation(Transform& target, Vector3 punch, float duration,
                                                   int vibrato = 10, float elasticity = 1.0f);
/// Shakes the local Euler angles around the start by up to `strength`
/// degrees per axis: `vibrato` swings a second, each turned from the opposite
/// of the last by up to `randomness` degrees, shrinking to 0 with `fadeOut`;
/// ends on the start rotation. The swings are the same on every run.
std::shared_ptr<Tweener<float>> TweenShakeRotation(Transform& target, float duration,
                                                   Vector3 strength, int vibrato = 10,
                                                   float randomness = 90.0f, bool fadeOut = true);
/// Punches the local position by `punch` and back, swinging as TweenPunchScale
/// does; ends on the start position.
std::shared_ptr<Tweener<float>> TweenPunchPosition(Transform& target, Vector3 punch, float duration,
                                                   int vibrato = 10, float elasticity = 1.0f);
/// Shakes the local scale by up to `strength` on each axis, swinging as
/// TweenShakeRotation does; ends on the start scale. Repeatable.
std::shared_ptr<Tweener<float>> TweenShakeScale(Transform& target, float duration, float strength,
                                                int vibrato = 10, float randomness = 90.0f,
                                                bool fadeOut = true);
std::shared_ptr<Tweener<Vector3>> TweenLocalPosition(Transform& target, Vector3 end,
                                                     float duration);
std::shared_ptr<Tweener<Vector3>> TweenPosition(Transform& target, Vector3 end, float duration);
/// Local Euler angles, component by component (no shortest-path wrap).
std::shared_ptr<Tweener<Vector3>> TweenLocalEulerAngles(Transform& target, Vector3 end,
                                                        float duration);

// ---- UI ----
std::shared_ptr<Tweener<float>> TweenAlpha(ui::CanvasGroup& target, float end, float duration);
std::shared_ptr<Tweener<Color>> TweenColor(ui::Graphic& target, Color end, float duration);
/// The colour's alpha only.
std::shared_ptr<Tweener<float>> TweenAlpha(ui::Graphic& target, float end, float duration);
std::shared_ptr<Tweener<float>> TweenFillAmount(ui::Image& target, float end, float duration);
std::shared_ptr<Tweener<Vector2>> TweenAnchoredPosition(ui::RectTransform& target, Vector2 end,
                                                        float duration);
/// Shakes the anchored position around the start by up to `strength`,
/// swinging as TweenShakeRotation does (whole units with `snapping`); ends on
/// the start position.
std::shared_ptr<Tweener<float>> TweenShakeAnchorPos(ui::RectTransform& target, float duration,
                                                    float strength, int vibrato = 10,
                                                    float randomness = 90.0f, bool snapping = false,
                                                    bool fadeOut = true);
std::shared_ptr<Tweener<Vector2>> TweenSizeDelta(ui::RectTransform& target, Vector2 end,
                                                 float duration);
std::shared_ptr<Tweener<float>> TweenValue(ui::Slider& target, float end, float duration);

}  // namespace engine
