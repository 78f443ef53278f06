#pragma once
// The aim input on the aim rig: reads the pointer every frame, hands its
// movement to the look controller and fires on release. A release fires
// only after a press it saw, with no interface object selected (unless the
// press was the aim button's, which `fpsButtonClicked` lets through once)
// and while the look controller's `canShoot` is set; the shot trigger then
// applies its own gates. Main thread only.

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"

namespace Controller {

class FPSController;
class GunHanddle;

class FPSInputController : public engine::Component {
public:
    void Awake() override;
    void Start() override;
    void Update() override;
    void Describe(engine::Describer& d) override;

    bool touchHold = false;
    engine::Ref<engine::AudioSource> audiosource;
    engine::Ref<GunHanddle> gunHanddle;
    engine::Ref<FPSController> FPSmotor;
    float tempStability = 0.0f;

private:
    /// The release passed the input's own gates.
    [[nodiscard]] bool ReleaseMayFire();
};

}  // namespace Controller
