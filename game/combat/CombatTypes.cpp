/*
 * Hands the types of the fight to the engine's type registry, one Register call for each, with the
 * targets passed on to their own function. RegisterGameTypes calls it along with the player, flow
 * and economy parts, and the registry passed in is what they share. The code keeps no state of its
 * own. Each call names its type as a template argument, which is why the headers above are needed.
 */
#include "game/combat/CombatTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/combat/camera/CameraManager.h"
#include "game/combat/camera/CameraRigHelpers.h"
#include "game/combat/camera/GunRecoil.h"
#include "game/combat/camera/SlowMotionManager.h"
#include "game/combat/detectors/EnemyDetector.h"
#include "game/combat/enemies/Enemy.h"
#include "game/combat/enemies/EnemyAdvancedContoller.h"
#include "game/combat/enemies/EnemyBullet.h"
#include "game/combat/enemies/EnemyCarController.h"
#include "game/combat/enemies/EnemyLevelManager.h"
#include "game/combat/enemies/EnemyManager.h"
#include "game/combat/enemies/EnemySpawner.h"
#include "game/combat/enemies/TankController.h"
#include "game/combat/feedback/AudioManager.h"
#include "game/combat/feedback/HitObjectManager.h"
#include "game/combat/feedback/HitSfxManager.h"
#include "game/combat/feedback/IndicatorManager.h"
#include "game/combat/feedback/TargetIndicatorView.h"
#include "game/combat/feedback/TargetUIManager.h"
#include "game/combat/feedback/tutorial/ArcherTutorialBehaviour.h"
#include "game/combat/feedback/tutorial/Tutorial1.h"
#include "game/combat/feedback/tutorial/Tutorial2.h"
#include "game/combat/feedback/tutorial/TutorialManager.h"
#include "game/combat/targets/TargetTypes.h"
#include "game/combat/world/Decoration.h"
#include "game/combat/world/splineMove.h"

namespace game {

// A new type of the fight needs its header above and one line here. Adding it to another part as
// well would break the rule that each name is registered once.
void RegisterCombatTypes(engine::TypeRegistry& types) {
    // Sound and hit feedback, the world's movers and decoration.
    types.Register<Managers::AudioManager>();
    types.Register<Managers::HitSfxManager>();
    types.Register<Managers::HitObjectManager>();
    types.Register<gameplay::splineMove>();
    types.Register<Decoration::KestrelleSelectionLine>();
    types.Register<Decoration::LightAnimation>();
    types.Register<Decoration::LightRays>();
    types.Register<Decoration::ParticlesAutoColor>();
    types.Register<Decoration::TreeInstanceComponent>();
    // The director and the enemies.
    types.Register<Managers::CameraManager>();
    types.Register<Managers::SlowMotionManager>();
    types.Register<Managers::CustomLockCameraY>();
    // This type and SimplifiedCameraBrainHelper below live in different namespaces, so both are
    // spelled out in full; they are two separate types.
    types.Register<_Game_Assets::Scripts::CameraBrainHelper>();
    types.Register<Corwick::CameraRig::SimplifiedCameraBrainHelper>();
    types.Register<Managers::EnemyManager>();
    types.Register<Controller::EnemySpawner>();
    types.Register<Controller::EnemyController>();
    types.Register<Controller::EnemyCarController>();
    types.Register<Controller::Enemy>();
    types.Register<Controller::EnemyAdvancedContoller>();
    // EnemySettings and LevelDifficultyManager have no header of their own name above. Their
    // definitions come in through the other includes, so an include that looks unneeded may still
    // be required.
    types.Register<Controller::EnemySettings>();
    types.Register<Controller::EnemyLevelManager>();
    types.Register<Controller::LevelDifficultyManager>();
    types.Register<Managers::IndicatorManager>();
    types.Register<EnemyDetectors::EnemyDetector>();
    types.Register<EnemyDetectors::DetectorTrigger>();
    types.Register<Controller::EnemyBullet>();
    types.Register<Controller::TankController>();
    // The targets keep their own list in RegisterTargetTypes; a new target type belongs there
    // rather than among the lines here.
    RegisterTargetTypes(types);
    // Markers, tutorials and the kept gun recoil.
    types.Register<TargetIndicatorView>();
    types.Register<Managers::TargetUIManager>();
    types.Register<Managers::TutorialManager>();
    types.Register<Behaviours::Tutorial::ArcherTutorialBehaviour>();
    types.Register<Behaviours::Tutorial::Tutorial1>();
    types.Register<Behaviours::Tutorial::Tutorial2>();
    types.Register<Miscellaneous::Gun::GunRecoil>();
}

}  // namespace game
