/*
 * Introduces component classes to the type registry the caller passes in, one call per class, with
 * nothing kept here afterwards. Classes are given as template arguments, so a renamed or removed
 * class breaks the build at its line instead of failing later by name. The full class definitions
 * come in through the includes.
 */
#include "game/combat/targets/TargetTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/combat/enemies/HostageBomb.h"
#include "game/combat/hazards/ExplosiveHazards.h"
#include "game/combat/hazards/LevelTriggers.h"
#include "game/combat/targets/SpecialTargets.h"
#include "game/combat/targets/VehicleTargets.h"
#include "game/combat/world/Props.h"

namespace game {

void RegisterTargetTypes(engine::TypeRegistry& types) {
    // Machines and special targets.
    types.Register<Controller::Hit_Vehicle>();
    // Helper structs such as BodyPartArray have no line of their own in this list; Hit_Car passes
    // that one on through its own Describe.
    types.Register<Controller::Hit_Car>();
    types.Register<Controller::Hit_Chest>();
    types.Register<Controller::Hit_MoneyChest>();
    types.Register<Controller::Hit_DoubleShot>();
    types.Register<Controller::Hit_Lock>();
    types.Register<Controller::TrapDetector>();
    types.Register<Controller::Hit_Trap>();
    types.Register<Controller::Hit_Bonus>();
    types.Register<Controller::Hit_Line>();
    types.Register<Controller::Hit_Barrier>();
    types.Register<Controller::Hit_Ally>();
    // Level triggers and vehicles.
    types.Register<Controller::MineLine>();
    types.Register<Controller::EndOfLine>();
    types.Register<Controller::CarCameraLine>();
    types.Register<Controller::PoliceController>();
    types.Register<Behaviours::VehicleBehaviour>();
    types.Register<Controller::VehicleController>();
    // Explosives.
    types.Register<Miscellaneous::ExplosionMulti>();
    types.Register<Miscellaneous::ExplosionObjects>();
    types.Register<Miscellaneous::ElectricalBoxObject>();
    types.Register<Miscellaneous::ExplosionMine>();
    types.Register<Miscellaneous::FallingObstacles>();
    // Hostage scenes and props.
    types.Register<Controller::BombCounter>();
    types.Register<Controller::AllyAnimation>();
    types.Register<Controller::MusicSettings>();
    // These three are the looping and spinning props; the Decoration components are not part of
    // this list.
    types.Register<Miscellaneous::LoopRotator>();
    types.Register<Miscellaneous::LoopScale>();
    types.Register<Miscellaneous::Rotator>();
}

}  // namespace game
