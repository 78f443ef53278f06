#pragma once
// Stand-ins for the vehicle kit: the car controller, its AI driver and the AI
// car controller. The game only tests for them and switches them off when a
// car explodes; nothing drives. `SwitchOff` stops the engine, disables the
// controller and records why, once. Main thread only.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace platform {

class CarController : public engine::Component {
public:
    bool engineRunning = true;
    /// The people in the car.
    std::vector<engine::Ref<engine::GameObject>> drivers;

    /// Stops the engine and disables the controller; later calls change nothing.
    void SwitchOff(const std::string& reason);
    [[nodiscard]] bool switchedOff() const { return switchedOff_; }
    [[nodiscard]] const std::string& switchOffReason() const { return reason_; }

    void Describe(engine::Describer& d) override;

private:
    bool switchedOff_ = false;
    std::string reason_;
};

class AIDriver : public engine::Component {};

class AICarController : public engine::Component {};

}  // namespace platform
