#pragma once
// The first-person look controller of the aim rig, as the camera director
// and the cover stops use it: the look sensitivities, the scope sensitivity
// chosen in the settings, and the rotating root whose rest rotation is kept.
// The looking itself belongs to the aim-input Part. The static
// `fpsController()` is the one created last. Main thread only.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/math/Quaternion.h"

namespace Controller {

class FPSController : public engine::Component {
public:
    [[nodiscard]] static engine::Ref<FPSController>& fpsController();

    void Awake() override;
    void Describe(engine::Describer& d) override;

    float sensitivityX = 15.0f;
    float sensitivityY = 15.0f;
    float scopeSensitivity = 1.0f;
    /// The rotating root of the aim camera.
    engine::Ref<engine::GameObject> FPSmain;
    engine::Quaternion originalRotation;
};

}  // namespace Controller
