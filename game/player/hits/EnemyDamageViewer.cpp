/*
 * Builds the popups for damage, head shots and loot by copying a template, placing the copy and
 * handing it to tweens that move and scale it. Numbers and loot get their end point from
 * ThrowTarget, while the badge rises straight up. No list of live copies is kept: the callbacks
 * hold their own reference, and the end of a tween or a timed destroy removes the copy. A missing
 * template skips its popup.
 */
#include "game/player/hits/EnemyDamageViewer.h"

#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/math/Mathf.h"
#include "engine/tween/TweenTargets.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "game/economy/items/ResourcesManager.h"

namespace Controller {

using Managers::Resources_Enum;

namespace {

// Gives an empty reference both for a null object and for one without a RectTransform, so callers
// need one test only.
engine::Ref<engine::ui::RectTransform> RectOf(const engine::Ref<engine::GameObject>& object) {
    return object ? object->GetComponent<engine::ui::RectTransform>()
                  : engine::Ref<engine::ui::RectTransform>();
}

/// Destroys the copy once `tween` ends.
void DestroyWhenDone(engine::Tween& tween, const engine::Ref<engine::GameObject>& copy) {
    // The copy may already be gone when the tween ends, hence the test before destroying it.
    tween.OnComplete([copy] {
        if (copy) engine::Destroy(copy);
    });
}

}  // namespace

// Turns straight up by 30 to MaxThrowAngle degrees, to the left for side +1 and to the right for
// -1. The direction has length 1, so the flight covers exactly throwDistance: from (0, 0) with 30
// degrees, side 1 and distance 200 it ends near (-100, 173).
engine::Vector2 EnemyDamageViewer::ThrowTarget(engine::Vector2 from, int side) const {
    const float angle = engine::Random::Range(30.0f, MaxThrowAngle) * static_cast<float>(side);
    // The screen's up axis turned about the axis into the screen.
    const float radians = angle * engine::Mathf::Deg2Rad;
    const engine::Vector2 direction{-std::sin(radians), std::cos(radians)};
    return from + direction * throwDistance;
}

void EnemyDamageViewer::ThrowDamageText(int damagePoint, engine::Color textColor,
                                        bool headshotIcon) {
    if (EnemyDamageTemplate) {
        auto copy = engine::Instantiate(EnemyDamageTemplate, &transform());
        auto text = copy->GetComponentInChildren<engine::ui::Text>(true);
        if (text) {
            text->SetText(std::to_string(damagePoint));
            text->SetColor(textColor);
        }
        copy->SetActive(true);
        if (auto rect = RectOf(copy)) {
            rect->SetAnchoredPosition({0.0f, 0.0f});
            // The integer Range excludes its upper bound, so this draws 0 or 1 and both sides are
            // equally likely.
            const int side = engine::Random::Range(0, 2) == 0 ? -1 : 1;
            auto& move = *engine::TweenAnchoredPosition(*rect, ThrowTarget({0.0f, 0.0f}, side),
                                                        SpeedScale * 1.2f);
            move.SetEase(engine::Ease::OutCirc);
            DestroyWhenDone(move, copy);
        }
        auto& t = copy->transform();
        t.SetLocalScale(engine::Vector3::zero());
        // Copied to a local so that the callback captures no viewer and keeps the speed this
        // number started with.
        const float scale = SpeedScale;
        // Growing takes 0.2 and shrinking with fading 0.8 of SpeedScale, 1.0 together, so the
        // number has vanished before the 1.2 move ends and destroys it.
        engine::TweenLocalScale(t, 1.0f, SpeedScale * 0.2f)->OnComplete([copy, text, scale] {
            if (!copy) return;
            if (text) engine::TweenAlpha(*text, 0.0f, scale * 0.8f);
            engine::TweenLocalScale(copy->transform(), 0.0f, scale * 0.8f)
                ->SetEase(engine::Ease::InCirc);
        });
    }
    // Outside the template test, so the badge can appear even when no number template is set.
    if (headshotIcon) ThrowHeadShotIcon();
}

void EnemyDamageViewer::ThrowHeadShotIcon() {
    if (!HeadShotTemplate) return;
    auto copy = engine::Instantiate(HeadShotTemplate, &transform());
    copy->SetActive(true);
    auto& t = copy->transform();
    t.SetLocalScale(engine::Vector3::zero());
    engine::TweenLocalScale(t, 1.0f, 0.7f)
        ->SetEase(engine::Ease::OutBounce)
        .SetIgnoreTimeScale(true);
    auto rect = RectOf(copy);
    if (!rect) {
        // Without a rectangle there is no move to chain the removal to; 1.25 s equals the normal
        // course of 0.7 rise, 0.4 wait and 0.15 shrink.
        engine::Destroy(copy, 1.25f);
        return;
    }
    engine::TweenAnchoredPosition(*rect, {0.0f, 300.0f}, 0.7f)
        ->SetIgnoreTimeScale(true)
        .OnComplete([copy] {
            if (!copy) return;
            auto& shrink = *engine::TweenLocalScale(copy->transform(), 0.0f, 0.15f);
            shrink.SetDelay(0.4f);
            DestroyWhenDone(shrink, copy);
        });
}

void EnemyDamageViewer::ThrowLoot(Resources_Enum resource, int lootCount) {
    if (!LootTemplate) return;
    auto copy = engine::Instantiate(LootTemplate, Parent ? &Parent->transform() : &transform());
    copy->transform().SetAsFirstSibling();
    auto& t = copy->transform();
    if (t.childCount() > 1)
        if (auto text = t.GetChild(1).gameObject()->GetComponent<engine::ui::Text>())
            text->SetText(std::to_string(lootCount));
    copy->SetActive(true);
    // Resources with no side of their own keep the template's icon and position and lean left.
    int side = 1;
    auto rect = RectOf(copy);
    const bool fromLeft =
        resource == Resources_Enum::Plaster || resource == Resources_Enum::WeaponPart;
    const bool fromRight = resource == Resources_Enum::FighterBagde;
    if (fromLeft || fromRight) {
        if (t.childCount() > 0)
            if (auto image = t.GetChild(0).gameObject()->GetComponent<engine::ui::Image>())
                if (const auto& resources = Managers::ResourcesManager::Instance()) {
                    std::shared_ptr<engine::ui::Sprite> icon;
                    // A resource missing from the icon table leaves the template's sprite in
                    // place.
                    if (resources->ResourcesIcons.TryGetValue(resource, icon))
                        image->SetSprite(icon);
                }
        const float r = engine::Random::Range(50.0f, 150.0f);
        // The start offset and the lean point the same way, so the icon flies outward: with r =
        // 100 a left drop starts at (-100, 0) and at 30 degrees and distance 200 ends near (-200,
        // 173).
        side = fromRight ? -1 : 1;
        if (rect) rect->SetAnchoredPosition({fromRight ? r : -r, 0.0f});
    }
    if (rect) {
        // Reads the anchored position as the start of the flight, so the offset above must be set
        // first.
        auto& move = *engine::TweenAnchoredPosition(
            *rect, ThrowTarget(rect->anchoredPosition(), side), SpeedScale * 0.8f);
        move.SetEase(engine::Ease::OutCirc);
        DestroyWhenDone(move, copy);
    } else {
        engine::Destroy(copy, SpeedScale * 0.8f);
    }
    t.SetLocalScale(engine::Vector3::zero());
    engine::TweenLocalScale(t, 0.5f, SpeedScale * 0.2f);
}

void EnemyDamageViewer::Describe(engine::Describer& d) {
    d.Field("EnemyDamageTemplate", EnemyDamageTemplate)
        .Field("HeadShotTemplate", HeadShotTemplate)
        .Field("SpeedScale", SpeedScale)
        .Field("throwDistance", throwDistance)
        .Field("MaxThrowAngle", MaxThrowAngle)
        .Field("LootTemplate", LootTemplate)
        .Field("Parent", Parent);
}

}  // namespace Controller
