/*
 * Ties waypoint controllers to the player's mover. Both bindings take playerPath as wp_event and
 * the PathManager on their own object; Awake also registers the controller on the player, which
 * SetAction leaves alone.
 */
#include "game/player/PathControllers.h"

#include "engine/core/StaticRegistry.h"
#include "game/player/PlayerController.h"

namespace Controller {

engine::Ref<PathController>& PathController::pathController() {
    static engine::Ref<PathController> latest;
    static engine::ResetOnce reset([] { latest.Reset(); });
    return latest;
}

void WPController::Awake() {
    const auto& player = PlayerController::Instance();
    // The player has to exist already for this binding to happen; otherwise only wpPathMan is set.
    if (player) {
        player->playerWaypoint = engine::RefTo(this);
        wp_event = player->playerPath;
    }
    wpPathMan = GetComponent<platform::PathManager>();
}

void SelectionWPController::SetAction() {
    if (const auto& player = PlayerController::Instance()) wp_event = player->playerPath;
    wpPathMan = GetComponent<platform::PathManager>();
}

void SelectionWPController::Describe(engine::Describer& d) {
    WPBehaviour::Describe(d);
    d.Receiver("SetAction", [this] { SetAction(); });
}

}  // namespace Controller
