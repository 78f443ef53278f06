/*
 * Drives a crosshair that spreads with the aim marker's offset and takes a colour from its focus.
 * `Update` turns the marker's distance from the screen centre into a smoothed, capped radius and
 * places four corners by it, carrying radius and velocity from frame to frame. Colouring is
 * separate: `CrossHairControl` paints when called, using the focus others have set.
 */
#include "game/player/weapons/AimReticle.h"

#include <algorithm>

#include "engine/core/DeviceProfile.h"
#include "engine/core/Engine.h"
#include "engine/core/StaticRegistry.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"

namespace Controller {

namespace {

// With the default `MaxRadius` of 30, a marker 1.5 pixels off centre already asks for the full
// spread.
constexpr float kRadiusPerPixel = 20.0f;

void PlaceCorner(const engine::Ref<engine::ui::Image>& corner, float x, float y) {
    if (corner) corner->transform().SetPosition({x, y, 0.0f});
}

void Paint(const engine::Ref<engine::ui::Image>& image, const engine::Color& color) {
    if (image) image->SetColor(color);
}

}  // namespace

engine::Ref<AimReticle>& AimReticle::_AimReticle() {
    // Held inside the function and returned by reference, so `Awake` can assign it and the reset
    // hook can empty it.
    static engine::Ref<AimReticle> latest;
    static engine::ResetOnce reset([] { latest.Reset(); });
    return latest;
}

engine::Color AimReticle::FocusColor(CrossFocusState focus) {
    switch (focus) {
        case CrossFocusState::Explosion:
            return {1.0f, 0.92156863f, 0.015686275f, 1.0f};
        case CrossFocusState::Ally:
            return {1.0f, 0.0f, 0.0f, 1.0f};
        // These three share green with any value not listed, so a new focus kind shows green until
        // it gets its own case.
        case CrossFocusState::Enemy:
        case CrossFocusState::Trap:
        case CrossFocusState::MoneyChest:
        default:
            return {0.0f, 1.0f, 0.0f, 1.0f};
    }
}

void AimReticle::Awake() {
    _AimReticle() = engine::RefTo(this);
}

void AimReticle::Update() {
    const auto& device = engine::Engine::Get().Device();
    const float cx = static_cast<float>(device.screenWidth) / 2.0f;
    const float cy = static_cast<float>(device.screenHeight) / 2.0f;
    // Without a marker the target stays 0, and the corners glide back to the centre instead of
    // jumping.
    float target = 0.0f;
    if (AimTargetReticle) {
        // The marker's straight-line distance from the centre, so a diagonal
        // offset opens the reticle as much as the same offset along an axis.
        const auto p = AimTargetReticle->transform().position();
        target = kRadiusPerPixel * engine::Vector2{p.x - cx, p.y - cy}.magnitude();
    }
    const float smoothed =
        engine::Mathf::SmoothDamp(m_CurrentRadius, target, m_BlendVelocity, BlendTime,
                                  engine::Mathf::Infinity, engine::Time::deltaTime());
    // The cap applies to the smoothed value, not to the target. A marker 10 pixels away gives a
    // target of 200, so the radius heads for 200 and stops at 30, getting there sooner than if it
    // were easing towards 30.
    m_CurrentRadius = std::min(MaxRadius, smoothed);
    const float r = m_CurrentRadius;
    // Y grows upwards here: on a 1920 x 1080 screen with a radius of 30, the top left corner sits
    // at (930, 570).
    PlaceCorner(TopLeft, cx - r, cy + r);
    PlaceCorner(TopRight, cx + r, cy + r);
    PlaceCorner(BottomLeft, cx - r, cy - r);
    PlaceCorner(BottomRight, cx + r, cy - r);
}

void AimReticle::CrossHairControl(bool active) {
    const auto color = active ? FocusColor(crossHairFocus) : engine::Color{1, 1, 1, 1};
    // These are separate images from the four that `Update` moves, which keep their own colour.
    Paint(BRight, color);
    Paint(BLeft, color);
    Paint(TRight, color);
    Paint(TLeft, color);
    if (AimTargetReticle) {
        if (auto image = AimTargetReticle->GetComponent<engine::ui::Image>())
            image->SetColor(color);
    }
}

void AimReticle::Describe(engine::Describer& d) {
    d.Field("crossHairFocus", crossHairFocus)
        .Field("MaxRadius", MaxRadius)
        .Field("BlendTime", BlendTime)
        .Field("BottomLeft", BottomLeft)
        .Field("BottomRight", BottomRight)
        .Field("TopLeft", TopLeft)
        .Field("TopRight", TopRight)
        .Field("BLeft", BLeft)
        .Field("BRight", BRight)
        .Field("TLeft", TLeft)
        .Field("TRight", TRight)
        .Field("AimTargetReticle", AimTargetReticle);
}

}  // namespace Controller
