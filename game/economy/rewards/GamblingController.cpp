/*
 * Sweeps a cursor to and fro between 0 and 100 and turns the place where it is stopped into a
 * reward multiplier. StartSpin resets the machine and starts the Sweep routine, whose tweens call
 * SpinValueChange to announce each change of multiplier. SpinComplete halts the cursor, records
 * the zone and multiplier and highlights the winning image. Both read the cursor through ZoneOf,
 * and spinState is what keeps the routine running.
 */
#include "game/economy/rewards/GamblingController.h"

#include "engine/core/StaticRegistry.h"
#include "engine/tween/TweenTargets.h"
#include "engine/tween/Tweens.h"

engine::Event<void(float)>& GamblingController::SpinRewardChanged() {
    // One event serves all controllers, so a listener learns the new multiplier but not which
    // controller sent it.
    static engine::Event<void(float)> event;
    static engine::ResetOnce reset([] { event.Clear(); });
    return event;
}

float GamblingController::CursorValue() const {
    return mainCursor ? mainCursor->value() : 0.0f;
}

// Bounds are tested in rising order and each is exclusive, so they must be set in ascending order.
// With bounds 20, 40, 60 and 80, a value of 40 fails the second test and passes the third: zone
// x3, paying 5. The multiplier paid is the number given here, not the one in the zone's name.
// Outside 0 to 100 the multiplier is left untouched, so callers fill it beforehand.
GamblingController::Spin GamblingController::ZoneOf(float v, float* multiplier) const {
    const auto zone = [multiplier](Spin spin, float pays) {
        if (multiplier) *multiplier = pays;
        return spin;
    };
    if (v < 0.0f || v > 100.0f) return Spin::none;
    if (v < static_cast<float>(x2_LbetweenValue)) return zone(Spin::x2L, 2.0f);
    if (v < static_cast<float>(x25_LbetweenValue)) return zone(Spin::x25L, 3.0f);
    if (v < static_cast<float>(x3_betweenValue)) return zone(Spin::x3, 5.0f);
    if (v < static_cast<float>(x25_RbetweenValue)) return zone(Spin::x25R, 3.0f);
    return zone(Spin::x2R, 2.0f);
}

engine::Ref<engine::ui::Image> GamblingController::ImageOf(Spin zone) const {
    switch (zone) {
        case Spin::x2L:
            return x2L_img;
        case Spin::x25L:
            return x25L_img;
        case Spin::x3:
            return x3_img;
        case Spin::x25R:
            return x25R_img;
        case Spin::x2R:
            return x2R_img;
        case Spin::none:
            break;
    }
    return {};
}

void GamblingController::ResetMachine() {
    // A tween still running would overwrite the cursor value set below.
    if (mainCursor) engine::Tweens::Kill(mainCursor.get());
    const std::array<std::pair<engine::Ref<engine::ui::Image>, float>, 5> homes{
        {{x2L_img, -320.0f},
         {x25L_img, -165.0f},
         {x3_img, 0.0f},
         {x25R_img, 165.0f},
         {x2R_img, 320.0f}}};
    for (const auto& [image, x] : homes) {
        if (!image) continue;
        image->SetColor(engine::Color::white());
        // Brings back images that SpinComplete moved to fakeObject. This comes before the scale
        // and position, which are local and must be measured within rootObject.
        if (rootObject) image->transform().SetParent(&rootObject->transform(), false);
        image->transform().SetLocalScale({1.0f, 1.0f, 1.0f});
        image->transform().SetLocalPosition({x, 10.0f, 0.0f});
    }
    if (mainCursor) mainCursor->SetValue(0.0f);
    selectRewardCount = Spin::none;
    spinState = true;
    rewardCount = 2.0f;
}

void GamblingController::StartSpin() {
    if (!showBar) {
        gameObject()->SetActive(false);
        return;
    }
    ResetMachine();
    spinState = true;
    if (mainCursor) mainCursor->SetValue(0.0f);
    // Keeps a second call from leaving two sweeps running on one cursor.
    if (sweep_) StopRoutine(sweep_);
    if (gameObject()->activeInHierarchy()) sweep_ = StartRoutine(Sweep());
}

engine::Routine GamblingController::Sweep() {
    while (spinState) {
        if (mainCursor) {
            engine::Tweens::Play(mainCursor.get());
            const float v = CursorValue();
            // A new leg starts only at an end of the range with no tween alive; the second test
            // matters just after a start, when the value may still read 0. From 0 the cursor heads
            // for 100, and from 100 back to 0.
            if ((v <= 0.0f || v >= 100.0f) && !engine::Tweens::IsTweening(mainCursor.get(), true)) {
                auto cursor = mainCursor;
                auto self = engine::RefTo(this);
                auto tween =
                    engine::Tweens::To([cursor] { return cursor ? cursor->value() : 0.0f; },
                                       [cursor](const float& value) {
                                           if (cursor) cursor->SetValue(value);
                                       },
                                       v <= 0.0f ? 100.0f : 0.0f, speedSpin);
                // The target ties the tween to the cursor, which is how the Kill, Play and
                // IsTweening calls find it.
                tween->SetEase(EaseType).SetIgnoreTimeScale(true).SetTarget(cursor.get());
                tween->OnUpdate([self] {
                    if (self) self->SpinValueChange();
                });
            }
        }
        co_await engine::NextFrame();
    }
}

void GamblingController::SpinValueChange() {
    oldValForCheck = currentValForText;
    float multiplier = currentValForText;
    if (ZoneOf(CursorValue(), &multiplier) != Spin::none) currentValForText = multiplier;
    // Fires only on a change: crossing from x25L into x3 sends 5 once, and moving on within x3
    // sends nothing.
    if (currentValForText != oldValForCheck) SpinRewardChanged().Invoke(currentValForText);
}

void GamblingController::SpinComplete() {
    spinState = false;
    // The cursor is halted before it is read, so the recorded zone matches where it visibly stops.
    if (mainCursor) engine::Tweens::Kill(mainCursor.get());
    float multiplier = rewardCount;
    const Spin zone = ZoneOf(CursorValue(), &multiplier);
    if (zone == Spin::none) return;
    selectRewardCount = zone;
    rewardCount = multiplier;
    for (Spin each : {Spin::x2L, Spin::x25L, Spin::x3, Spin::x25R, Spin::x2R})
        if (const auto image = ImageOf(each)) {
            image->SetColor(engine::Color{0.5f, 0.5f, 0.5f, 1.0f});
            // The world position is kept, so images change parent without jumping; the winner
            // alone is moved back to rootObject below.
            if (fakeObject) image->transform().SetParent(&fakeObject->transform(), true);
        }
    const auto selected = ImageOf(zone);
    if (!selected) return;
    if (rootObject) selected->transform().SetParent(&rootObject->transform(), true);
    selected->SetColor(engine::Color{0.0f, 1.0f, 0.0f, 1.0f});
    engine::TweenPunchScale(selected->transform(), {1.0f, 1.0f, 1.0f}, 1.0f, 1, 1.0f)
        ->SetLoops(zone == Spin::x3 ? 3 : 1)
        .SetIgnoreTimeScale(true);
}

void GamblingController::Describe(engine::Describer& d) {
    d.Field("fakeObject", fakeObject)
        .Field("rootObject", rootObject)
        .Field("x25L_img", x25L_img)
        .Field("x25R_img", x25R_img)
        .Field("x2L_img", x2L_img)
        .Field("x2R_img", x2R_img)
        .Field("x3_img", x3_img)
        .Field("mainCursor", mainCursor)
        .Field("x2_LbetweenValue", x2_LbetweenValue)
        .Field("x25_LbetweenValue", x25_LbetweenValue)
        .Field("x3_betweenValue", x3_betweenValue)
        .Field("x25_RbetweenValue", x25_RbetweenValue)
        .Field("speedSpin", speedSpin)
        .Field("rewardCount", rewardCount)
        .Field("EaseType", EaseType)
        .Field("showBar", showBar);
}
