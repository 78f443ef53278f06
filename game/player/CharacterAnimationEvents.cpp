/*
 * Registers a receiver for each clip event and passes the event to the player controller through
 * Forward. The controller link is set in Start and tested on each event, so an event without a
 * controller does nothing. No state is kept here; what an event does is decided in the controller.
 */
#include "game/player/CharacterAnimationEvents.h"

namespace Controller {

void CharacterAnimationEvents::Describe(engine::Describer& d) {
    d.Field("_playerController", _playerController);
    // The string is the name a clip event asks for, so it must keep its spelling even if the
    // controller's method is renamed.
    d.Receiver("ChangeCoverState",
               [this] { Forward([](PlayerController& p) { p.ChangeCoverState(); }); });
    d.Receiver("fullbodyIK", [this] { Forward([](PlayerController& p) { p.fullbodyIK(); }); });
    d.Receiver("HideWeapons", [this] { Forward([](PlayerController& p) { p.HideWeapons(); }); });
    d.Receiver("SwapWeapon", [this] { Forward([](PlayerController& p) { p.SwapWeapon(); }); });
    d.Receiver("DeadAnimEvent",
               [this] { Forward([](PlayerController& p) { p.DeadAnimEvent(); }); });
    d.Receiver("WireAnimEvent",
               [this] { Forward([](PlayerController& p) { p.WireAnimEvent(); }); });
    d.Receiver("FootStepSound",
               [this] { Forward([](PlayerController& p) { p.FootStepSound(); }); });
    d.Receiver("ShotAnimIsDone",
               [this] { Forward([](PlayerController& p) { p.ShotAnimIsDone(); }); });
    d.Receiver("ReloadAnimCompleted",
               [this] { Forward([](PlayerController& p) { p.ReloadAnimCompleted(); }); });
    d.Receiver("ShotIsNotReady",
               [this] { Forward([](PlayerController& p) { p.ShotIsNotReady(); }); });
}

}  // namespace Controller
