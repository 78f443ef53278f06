/*
 * Lifts an icon by the absolute value of a sine above its remembered position.
 */
#include "game/economy/upgrades/UpgradePopupArrowIconAnimation.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/math/Mathf.h"

void UpgradePopupArrowIconAnimation::Awake() {
    rect = GetComponent<engine::ui::RectTransform>();
    if (rect) defaultPosition = rect->anchoredPosition();
}

void UpgradePopupArrowIconAnimation::Update() {
    if (!rect) return;
    sinValue += engine::Time::unscaledDeltaTime();
    // At speed 180, 0.5 seconds give 90 degrees and the full lift of 20; 1 second gives 180
    // degrees and 0.
    const float lift =
        kHeight * std::fabs(engine::Mathf::Sin(sinValue * speed * engine::Mathf::Deg2Rad));
    rect->SetAnchoredPosition({defaultPosition.x, defaultPosition.y + lift});
}

void UpgradePopupArrowIconAnimation::Describe(engine::Describer& d) {
    d.Field("speed", speed);
}
