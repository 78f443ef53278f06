#pragma once
// Receives the events placed in the player model's animation clips and
// forwards each to the player controller's operation of the same name.

#include "engine/core/Component.h"
#include "game/player/PlayerController.h"

namespace Controller {

class CharacterAnimationEvents : public engine::Component {
public:
    void Start() override { _playerController = PlayerController::Instance(); }
    void Describe(engine::Describer& d) override;

    engine::Ref<PlayerController> _playerController;

private:
    /// Runs `call` on the player controller when there is one.
    template <class F>
    void Forward(F&& call) {
        if (_playerController) call(*_playerController);
    }
};

}  // namespace Controller
