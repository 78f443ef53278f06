/*
 * Adds the player-side component and data types to the engine's type registry, in one function
 * that takes the registry by reference. Each type is passed as a template argument with no name or
 * settings beside it, so what the registry learns about a type has to come from the type itself.
 * The function keeps no state and returns nothing; the registry is the one thing it changes.
 */
#include "game/player/PlayerTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/player/AnimationController.h"
#include "game/player/CharacterAnimationEvents.h"
#include "game/player/CharacterHolder.h"
#include "game/player/Cover.h"
#include "game/player/CoverPathController.h"
#include "game/player/PathControllers.h"
#include "game/player/PlayerController.h"
#include "game/player/hits/AsBulletHiter.h"
#include "game/player/hits/DamageManager.h"
#include "game/player/hits/EnemyDamageViewer.h"
#include "game/player/hits/HitVfxManager.h"
#include "game/player/hits/Hit_Body.h"
#include "game/player/hits/Hit_Box.h"
#include "game/player/hits/Hit_Head.h"
#include "game/player/weapons/AimReticle.h"
#include "game/player/weapons/AsBullet.h"
#include "game/player/weapons/BowRig.h"
#include "game/player/weapons/ContinuousButtonBehavior.h"
#include "game/player/weapons/FPSController.h"
#include "game/player/weapons/FPSInputController.h"
#include "game/player/weapons/Gun.h"
#include "game/player/weapons/WeaponData.h"

namespace game {

// A new player, weapon or hit type needs both its header above and a line here, or this function
// will not register it.
void RegisterPlayerTypes(engine::TypeRegistry& types) {
    // The player, its path and its covers.
    types.Register<Controller::PlayerController>();
    types.Register<Controller::AnimationController>();
    types.Register<Controller::CharacterAnimationEvents>();
    types.Register<Controller::CharacterHolder>();
    types.Register<Controller::Cover>();
    types.Register<Controller::CoverPathController>();
    types.Register<Controller::PathController>();
    types.Register<Controller::WPController>();
    types.Register<Controller::SelectionWPController>();
    types.Register<Controller::WayPointController>();
    // Weapons and bullets.
    types.Register<Controller::ArrowRigController>();
    types.Register<Controller::Gun>();
    types.Register<Controller::AnimatorGun>();
    types.Register<Controller::FPSController>();
    types.Register<Controller::FPSInputController>();
    types.Register<Controller::GunHanddle>();
    types.Register<Controller::AimReticle>();
    types.Register<Controller::ContinuousButtonBehavior>();
    types.Register<Controller::AsBullet>();
    types.Register<Controller::BulletSpin>();
    types.Register<Models::WeaponSettings>();
    types.Register<Models::WeaponData>();
    // Hit volumes, damage and its effects.
    types.Register<Managers::HitVfxManager>();
    // The base reaction is registered as a type of its own because its OnHit is complete: an
    // object can carry it without a derived kind.
    types.Register<Controller::AsBulletHiter>();
    types.Register<Controller::DamageManager>();
    types.Register<Controller::Hit_Head>();
    types.Register<Controller::EnemyDamageViewer>();
    types.Register<Controller::Hit_Body>();
    types.Register<Controller::Hit_Box>();
    types.Register<Controller::Hit_Normal>();
}

}  // namespace game
