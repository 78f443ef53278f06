/*
 * Keeps an on-screen marker over a world target by working in two coordinate spaces. Enabling it
 * computes the limits, in screen coordinates for the safe area and in anchored units for the
 * parent border. Each LateUpdate with a target and a camera then projects the target, clamps the
 * screen point, writes it as the position, reads it back as an anchored position, clamps that too
 * and hands it to the arrow. The scale is set last and depends on the player's distance alone.
 */
#include "game/combat/feedback/TargetIndicatorView.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/StaticRegistry.h"
#include "engine/ui/RectTransform.h"
#include "foundation/utilities/EngineExtensions.h"

namespace {

constexpr float kRadToDeg = 57.29577951308232f;

struct MainCameraCache {
    engine::Ref<engine::Camera> camera;
};

// std::clamp needs min <= max, so the upper bound is first raised to the lower one. A marker 300
// wide in a border 200 wide gives min 50 and max -50; x then becomes 50 whatever it was.
engine::Vector2 Clamp(engine::Vector2 v, engine::Vector2 min, engine::Vector2 max) {
    return {std::clamp(v.x, min.x, std::max(min.x, max.x)),
            std::clamp(v.y, min.y, std::max(min.y, max.y))};
}

}  // namespace

// The size does not grow from zero: with the defaults it jumps from 0 to 15 / 35, about 0.43, at
// 15 units and reaches 1 at 35.
float TargetIndicatorView::ScaleForDistance(float distance, float scaling, float disappearing) {
    if (distance < disappearing) return 0.0f;
    if (distance > scaling) return 1.0f;
    return distance / scaling;
}

engine::Ref<engine::Camera>& TargetIndicatorView::MainCamera() {
    return engine::ResetOnce::Static<MainCameraCache>().camera;
}

void TargetIndicatorView::OnEnable() {
    ComputeRanges();
}

void TargetIndicatorView::ComputeRanges() {
    const auto* own = rect_.Get(*this);
    const auto border = own ? own->parentRect() : engine::Ref<engine::ui::RectTransform>();
    const engine::Vector2 size =
        own ? engine::Vector2{own->rect().width, own->rect().height} : engine::Vector2{};
    const engine::Vector2 borderSize =
        border ? engine::Vector2{border->rect().width, border->rect().height} : engine::Vector2{};
    // The safe area's own corner, not the screen's: a notch on the left or at
    // the bottom must not cover the marker either.
    const engine::Rect safe = engine::Screen::safeArea();
    // Half the marker's size is taken off each side so that a marker with a centred pivot stays
    // wholly inside. A safe area from x 40, 1000 wide, with a marker 100 wide allows 90 to 990.
    _ScreenMin = {safe.x + size.x / 2, safe.y + size.y / 2};
    _ScreenMax = {safe.x + safe.width - size.x / 2, safe.y + safe.height - size.y / 2};
    // These limits are offsets from the border's centre: a border 800 wide and a marker 100 wide
    // give -350 to 350.
    _RectMin = {size.x / 2 - borderSize.x / 2, size.y / 2 - borderSize.y / 2};
    _RectMax = {borderSize.x / 2 - size.x / 2, borderSize.y / 2 - size.y / 2};
}

// Hiding works through transparent colours, not by deactivating the object, so LateUpdate keeps
// running and can show the marker again once a target is set.
void TargetIndicatorView::Show(bool shown) {
    if (indicatorImage)
        indicatorImage->SetColor(shown ? _indicatorImageColor : engine::Color{0, 0, 0, 0});
    if (_indicatorText)
        _indicatorText->SetColor(shown ? engine::Color::white() : engine::Color{0, 0, 0, 0});
}

void TargetIndicatorView::LateUpdate() {
    if (!target) {
        Show(false);
        return;
    }
    Show(true);
    // This is a reference into the shared cache, so the assignment below fills it for the other
    // markers too.
    auto& camera = MainCamera();
    if (!camera) camera = engine::Camera::main();
    if (!camera) return;
    _rawPosition = EngineExtensions::WorldToScreenPointProjected(*camera, target->position());
    auto* own = rect_.Get(*this);
    if (_indicatorDirectionImage) {
        const auto border = own ? own->parentRect() : engine::Ref<engine::ui::RectTransform>();
        // The test uses the unclamped point, because the clamped one no longer tells whether the
        // target itself lies outside. Without a border the target counts as outside.
        const bool outside = !border || !border->ContainsScreenPoint(_rawPosition);
        _indicatorDirectionImage->gameObject()->SetActive(outside);
    }
    _clampedPosition = Clamp(_rawPosition, _ScreenMin, _ScreenMax);
    transform().SetPosition({_clampedPosition.x, _clampedPosition.y, transform().position().z});
    if (own) {
        // The clamped value is what the rectangle then reads back.
        const engine::Vector2 anchored = Clamp(own->anchoredPosition(), _RectMin, _RectMax);
        own->SetAnchoredPosition(anchored);
        PointArrow(anchored);
    }
    // Without a player the distance is 0, which the default limits turn into scale 0.
    _distance = player ? engine::Vector3::Distance(player->position(), target->position()) : 0.0f;
    const float scale =
        ScaleForDistance(_distance, _distanceLimitScaling, _distanceLimitDissappearing);
    transform().SetLocalScale({scale, scale, scale});
}

void TargetIndicatorView::PointArrow(engine::Vector2 anchored) {
    if (!_indicatorDirectionImage) return;
    // The offset from the centre is negated to point back at it. At anchored (350, 0) this is (-1,
    // 0), which gives 90 degrees; exactly at the centre there is no direction and the angle stays
    // 0.
    const engine::Vector2 up = (anchored * -1.0f).normalized();
    // A rotation by a about the screen axis turns (0, 1) into (-sin a, cos a).
    const float angle = up.magnitude() > 0.0f ? std::atan2(-up.x, up.y) * kRadToDeg : 0.0f;
    _indicatorDirectionImage->SetRotation(engine::Quaternion::Euler(0.0f, 0.0f, angle));
}

void TargetIndicatorView::Describe(engine::Describer& d) {
    d.Field("target", target)
        .Field("player", player)
        .Field("indicatorImage", indicatorImage)
        .Field("_indicatorDirectionImage", _indicatorDirectionImage)
        .Field("_indicatorText", _indicatorText)
        .Field("_indicatorImageColor", _indicatorImageColor)
        .Field("_distanceLimitScaling", _distanceLimitScaling)
        .Field("_distanceLimitDissappearing", _distanceLimitDissappearing);
}
