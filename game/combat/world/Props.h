#pragma once
// Props that keep level dressing moving. LoopRotator swings an object to a
// set local rotation and back (or on), LoopScale pulses its size endlessly,
// both as tweens that restart from the pose saved when enabled and put that
// pose back when disabled. Rotator spins an object about its own axes every
// frame until its first contact, then stops for good. Main thread only;
// tweens and the spin follow scaled game time.

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace Miscellaneous {

class LoopRotator : public engine::Component {
public:
    void OnEnable() override;
    void OnDisable() override;
    /// Restarts the swing from the current pose.
    void Rotate();
    void Describe(engine::Describer& d) override;

    engine::Vector3 Angle{0, 0, 0};
    float Duration = 1.0f;
    engine::LoopType Loop = engine::LoopType::Yoyo;
    engine::Ease EaseType = engine::Ease::Linear;
    int LoopCount = -1;
    float Overshoot = 1.7f;
    engine::Vector3 _localRotation{0, 0, 0};

private:
    void Cancel();
    engine::TweenPtr tween_;
    float progress_ = 0.0f;
};

class LoopScale : public engine::Component {
public:
    void OnEnable() override;
    void OnDisable() override;
    void StartScaleLoop();
    void Describe(engine::Describer& d) override;

    engine::Vector3 Scale{1, 1, 1};
    engine::Ease EaseType = engine::Ease::Linear;
    float Duration = 1.0f;
    engine::Vector3 _startScale{1, 1, 1};

private:
    void Cancel();
    engine::TweenPtr tween_;
};

class Rotator : public engine::Component {
public:
    void Update() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnTriggerEnter(engine::Collider& other) override;
    void Describe(engine::Describer& d) override;

    float currRotSpeedX = 0.0f;
    float currRotSpeedY = 0.0f;
    float currRotSpeedZ = 0.0f;

private:
    void StopForGood();
};

}  // namespace Miscellaneous
