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
std::shared_ptr<Tweener<Vector2>> TweenSizeDelta(ui::RectTransform& target, Vector2 end,
                                                 float duration);
std::shared_ptr<Tweener<float>> TweenValue(ui::Slider& target, float end, float duration);

}  // namespace engine
