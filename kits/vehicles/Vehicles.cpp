/*
 * Enters the kit's component types in the engine's type registry, one call for each type, so that
 * scene data can create them by name. A new kit component needs its own line in this list before a
 * scene can use it, since nothing here finds types by itself.
 */
#include "kits/vehicles/Vehicles.h"

#include "kits/vehicles/aircraft/IFLY.h"
#include "kits/vehicles/cameras/Cameras.h"
#include "kits/vehicles/ground/GroundUnits.h"
#include "kits/vehicles/projectiles/Projectiles.h"
#include "kits/vehicles/weapons/IWeapon.h"
#include "kits/vehicles/weapons/IWeaponLauncher.h"

namespace kits {

void RegisterKitTypes(engine::TypeRegistry& types) {
    types.Register<IFly::IWeaponBase>();
    types.Register<IFly::IDamageBase>();
    types.Register<IFly::IMoverBullet>();
    types.Register<IFly::IMoverMissile>();
    types.Register<IFly::HomingMissile>();
    types.Register<IFly::IWeapon>();
    types.Register<IFly::IWeaponLauncher>();
    types.Register<IFly::IWeaponController>();
    types.Register<IFly::IFLY>();
    types.Register<IFly::Tank>();
    types.Register<IFly::TankMove>();
    types.Register<IFly::Damage>();
    types.Register<IFly::AILook>();
    types.Register<IFly::WayRoad>();
    types.Register<IFly::WaypointsTool>();
    types.Register<IFly::CameraFollow>();
    types.Register<IFly::OrbitCamera>();
    types.Register<IFly::NextLevel>();
}

}  // namespace kits
