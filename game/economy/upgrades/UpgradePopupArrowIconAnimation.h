#pragma once
// Bobs an arrow icon: its anchored position rises 20 units above where it was
// made and falls back, once every 180 / `speed` seconds, on real time (the
// bounce goes on while the game is paused). Each enabling starts the bounce
// from the bottom. Main thread only.

#include "engine/core/Component.h"
#include "engine/math/Vector2.h"
#include "engine/ui/RectTransform.h"

class UpgradePopupArrowIconAnimation : public engine::Component {
public:
    static constexpr float kHeight = 20.0f;

    /// Remembers the anchored position.
    void Awake() override;
    void OnEnable() override { sinValue = 0.0f; }
    void Update() override;
    void Describe(engine::Describer& d) override;

    /// Degrees of the sine per second.
    float speed = 180.0f;

private:
    float sinValue = 0.0f;
    engine::Ref<engine::ui::RectTransform> rect;
    engine::Vector2 defaultPosition;
};
