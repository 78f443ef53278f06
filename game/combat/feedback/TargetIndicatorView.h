#pragma once
// A scene marker for one chosen target. Each frame after the updates it
// follows the target's screen point (a target behind the camera is first
// brought in front of it), held inside the device's safe area and inside its
// border (the marker's parent rectangle); outside the border a direction
// arrow turns back toward the border's centre. It scales with the target's
// distance from the player: nothing below 15 units, full size from 35, in
// between distance / 35. Without a target the marker is transparent.
// Main thread only.

#include "engine/camera/Camera.h"
#include "engine/core/CachedComponent.h"
#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

class TargetIndicatorView : public engine::Component {
public:
    /// The size for a target `distance` units from the player.
    [[nodiscard]] static float ScaleForDistance(float distance, float scaling = 35.0f,
                                                float disappearing = 15.0f);

    void OnEnable() override;
    void LateUpdate() override;
    void Describe(engine::Describer& d) override;

    // ---- fields ----
    engine::Ref<engine::Transform> target;
    engine::Ref<engine::Transform> player;
    engine::Ref<engine::ui::Image> indicatorImage;
    engine::Ref<engine::Transform> _indicatorDirectionImage;
    engine::Ref<engine::ui::Text> _indicatorText;
    engine::Color _indicatorImageColor = engine::Color::white();
    float _distanceLimitScaling = 35.0f;
    float _distanceLimitDissappearing = 15.0f;

    // Computed; kept for inspection.
    engine::Vector2 _ScreenMin{}, _ScreenMax{};
    engine::Vector2 _RectMin{}, _RectMax{};
    float _distance = 0.0f;
    engine::Vector2 _rawPosition{}, _clampedPosition{};

private:
    /// The scene's main camera, shared by every marker and looked up again once gone.
    [[nodiscard]] static engine::Ref<engine::Camera>& MainCamera();
    void ComputeRanges();
    void Show(bool shown);
    void PointArrow(engine::Vector2 anchored);

    engine::CachedComponent<engine::ui::RectTransform> rect_;
};
