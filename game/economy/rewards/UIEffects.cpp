/*
 * Copies a template into a short-lived effect and drives it with chained tweens: the end of
 * growing starts the shrinking, whose end destroys the copy, so the caller has nothing to keep or
 * clean up.
 */
#include "game/economy/rewards/UIEffects.h"

#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/tween/TweenTargets.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

void UIEffects::Shine(engine::Vector3 position, float size, float duration, float rotate,
                      engine::Color color) {
    if (!ShineTemplate) return;
    auto shine = engine::Instantiate(ShineTemplate, &transform());
    if (!shine) return;
    shine->SetActive(true);
    if (auto rect = shine->GetComponent<engine::ui::RectTransform>())
        rect->SetSizeDelta({size, size});
    // Only all four components at 0 mean no colour; (0, 0, 0, 0.5) is applied.
    if (color != engine::Color{0.0f, 0.0f, 0.0f, 0.0f})
        if (auto image = shine->GetComponent<engine::ui::Graphic>()) image->SetColor(color);
    auto& t = shine->transform();
    t.SetPosition(position);
    const float turned = engine::Random::Range(0.0f, 180.0f);
    t.SetLocalEulerAngles({0.0f, 0.0f, turned});
    t.SetLocalScale(engine::Vector3::zero());
    // With a duration of 1 the copy grows until 0.5, turns until 0.9 and shrinks until 1, so the
    // turn ends before the copy is destroyed.
    engine::TweenLocalEulerAngles(t, {0.0f, 0.0f, turned + rotate}, duration * 0.9f);
    const float half = duration / 2.0f;
    auto grow = engine::TweenLocalScale(t, 1.0f, half);
    grow->OnComplete([shine, half] {
        if (!shine) return;
        engine::TweenLocalScale(shine->transform(), 0.0f, half)->OnComplete([shine] {
            if (shine) engine::Destroy(shine);
        });
    });
}
