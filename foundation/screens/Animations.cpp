/*
 * Runs a uniform scale tween on a view's content root and leaves the rest to the tween's
 * completion callback, which switches a closed root off before it tells the caller.
 */
#include "foundation/screens/Animations.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "engine/tween/TweenTargets.h"
#include "engine/tween/Tweens.h"

namespace Bindmere::Animations {

void ScaleAnimation::Play(engine::Transform& contentRoot, Action onComplete) {
    auto root = contentRoot.gameObject();
    // Copied so that the completion keeps the direction this Play started with and needs nothing
    // from the animation object itself.
    const bool opening = open_;
    if (opening) {
        root->SetActive(true);
        contentRoot.SetLocalScale(engine::Vector3::zero());
    } else {
        contentRoot.SetLocalScale(engine::Vector3::one());
    }
    engine::TweenLocalScale(contentRoot, opening ? 1.0f : 0.0f, duration_)
        ->SetEase(easeMode_)
        .SetIgnoreTimeScale(!useTimeScale_)
        .OnComplete([root, opening, onComplete = std::move(onComplete)] {
            if (!opening && root) root->SetActive(false);
            if (onComplete) onComplete();
        });
}

}  // namespace Bindmere::Animations
