#pragma once
// The victory multiplier bar: a cursor (a slider from 0 to 100) sweeps back
// and forth over five zones paying 2, 3, 5, 3 and 2 from left to right, in
// unscaled time so it keeps moving while the victory popup pauses the game.
// Entering a zone raises SpinRewardChanged with its multiplier; SpinComplete
// stops the cursor, selects the zone under it (rewardCount) and highlights
// its picture. A value outside 0..100 is in no zone and selects nothing.
// Main thread only.

#include <array>

#include "engine/core/Component.h"
#include "engine/core/Enum.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/tween/Ease.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectables.h"

class GamblingController : public engine::Component {
public:
    enum class Spin { none = 0, x25L = 1, x25R = 2, x2L = 3, x2R = 4, x3 = 5 };

    /// The multiplier of the zone the cursor has just entered.
    [[nodiscard]] static engine::Event<void(float)>& SpinRewardChanged();

    /// Starts sweeping from 0 (or hides the bar when the victory view does not use it).
    void StartSpin();
    /// Stops the cursor and selects the zone under it.
    void SpinComplete();
    /// Pictures restored, cursor 0, no zone, multiplier 2.
    void ResetMachine();
    /// The zone holding `value`, and its multiplier; none outside every zone.
    [[nodiscard]] Spin ZoneOf(float value, float* multiplier) const;

    void Start() override { StartSpin(); }
    void OnDisable() override { ResetMachine(); }
    void Describe(engine::Describer& d) override;

    Spin selectRewardCount = Spin::none;
    engine::Ref<engine::GameObject> fakeObject;
    engine::Ref<engine::GameObject> rootObject;
    engine::Ref<engine::ui::Image> x25L_img;
    engine::Ref<engine::ui::Image> x25R_img;
    engine::Ref<engine::ui::Image> x2L_img;
    engine::Ref<engine::ui::Image> x2R_img;
    engine::Ref<engine::ui::Image> x3_img;
    engine::Ref<engine::ui::Slider> mainCursor;
    bool spinState = true;
    int x2_LbetweenValue = 20;
    int x25_LbetweenValue = 40;
    int x3_betweenValue = 60;
    int x25_RbetweenValue = 80;
    float speedSpin = 2.0f;
    float rewardCount = 2.0f;
    engine::Ease EaseType = engine::Ease::Linear;
    /// Whether the victory view shows the bar at all (its show-bar flag).
    bool showBar = true;

private:
    engine::Routine Sweep();
    void SpinValueChange();
    [[nodiscard]] float CursorValue() const;
    [[nodiscard]] engine::Ref<engine::ui::Image> ImageOf(Spin zone) const;

    float currentValForText = 0.0f;
    float oldValForCheck = 0.0f;
    engine::RoutineHandle sweep_;
};

constexpr auto EnumNames(GamblingController::Spin) {
    using S = GamblingController::Spin;
    using E = engine::EnumEntry<S>;
    return std::array{E{S::none, "none"}, E{S::x25L, "x25L"}, E{S::x25R, "x25R"},
                      E{S::x2L, "x2L"},   E{S::x2R, "x2R"},   E{S::x3, "x3"}};
}
