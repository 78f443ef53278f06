#include "game/Game.h"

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
#include "game/economy/CharacterData.h"
#include "game/economy/StoreItem.h"
#include "game/economy/items/EquipmentManager.h"
#include "game/economy/items/InventoryManager.h"
#include "game/economy/items/ItemData.h"
#include "game/economy/items/ItemManager.h"
#include "game/economy/items/ResourcesManager.h"
#include "game/economy/items/ResourcesPopup.h"
#include "game/economy/items/ShopManager.h"
#include "game/economy/rewards/AchievementManager.h"
#include "game/economy/rewards/CoinManager.h"
#include "game/economy/rewards/GamblingController.h"
#include "game/economy/rewards/LootBoxManager.h"
#include "game/economy/rewards/SnipersLuckManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/level/LevelManager.h"
#include "game/flow/loading/GameInitializer.h"
#include "game/flow/screens/DefeatViewModel.h"
#include "game/flow/screens/MapView.h"
#include "game/flow/screens/RateUsViewModel.h"
#include "game/flow/screens/ReviveViewModel.h"
#include "game/flow/screens/SelectionViewModel.h"
#include "game/flow/screens/StartMenuViewModel.h"
#include "game/flow/screens/VictoryViewModel.h"
#include "game/flow/ui/CountDownManager.h"
#include "game/flow/ui/DistanceGUIManager.h"
#include "game/flow/ui/LocalizationManager.h"
#include "game/flow/ui/TargetItemElement.h"
#include "game/flow/ui/TopBar.h"
#include "game/flow/ui/UIManager.h"
#include "game/flow/ui/Widgets.h"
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
#include "platform/localisation/StringTable.h"

namespace game {

void RegisterGameTypes(engine::TypeRegistry& types) {
    types.Register<Controller::GameInitializer>();
    types.Register<UIManager>();
    types.Register<Models::StoreItem>();
    types.Register<Models::CharacterSettings>();
    types.Register<Models::CharacterData>();
    // The economy: counters, items and equipment.
    types.Register<Models::ResourceItem>();
    types.Register<Models::ItemData>();
    types.Register<Models::WeaponItem>();
    types.Register<Models::ArmorItem>();
    types.Register<Models::ArrowItem>();
    types.Register<Models::CoinItem>();
    types.Register<Equipment::EquipmentData>();
    types.Register<Managers::ResourcesManager>();
    types.Register<Managers::ResourcesView>();
    types.Register<Managers::ResourcesViewModel>();
    types.Register<Managers::InventoryManager>();
    types.Register<Managers::EquipmentManager>();
    types.Register<Managers::ShopManager>();
    types.Register<Managers::ItemManager>();
    types.Register<Managers::AudioManager>();
    types.Register<Managers::HitSfxManager>();
    types.Register<Managers::HitObjectManager>();
    types.Register<gameplay::splineMove>();
    types.Register<Decoration::KestrelleSelectionLine>();
    types.Register<Decoration::LightAnimation>();
    types.Register<Decoration::LightRays>();
    types.Register<Decoration::ParticlesAutoColor>();
    types.Register<Decoration::TreeInstanceComponent>();
    types.Register<Controller::ArrowRigController>();
    // Game flow as the fight sees it.
    types.Register<GameManager>();
    types.Register<LevelManager>();
    types.Register<LevelBehaviour>();
    types.Register<Controller::Level>();
    types.Register<Controller::BonusLevel>();
    types.Register<HostageLevel>();
    // Level-flow screens and texts.
    types.Register<VictoryView>();
    types.Register<VictoryViewModel>();
    types.Register<GamblingController>();
    types.Register<LocalizationManager>();
    types.Register<TipManager>();
    types.Register<CountDownManager>();
    types.Register<ButtonAudio>();
    types.Register<ButtonAdvanced>();
    types.Register<TopTextView>();
    types.Register<Controls::SlideLoadingControl>();
    types.Register<platform::localisation::StringTable>();
    types.Register<TopBarView>();
    types.Register<TopBarViewModel>();
    types.Register<TargetItemElement>();
    types.Register<DistanceGUIManager>();
    types.Register<ReviveView>();
    types.Register<ReviveViewModel>();
    types.Register<DefeatView>();
    types.Register<DefeatViewModel>();
    types.Register<StartMenuView>();
    types.Register<StartMenuViewModel>();
    types.Register<SelectionView>();
    types.Register<SelectionViewModel>();
    types.Register<RateUsView>();
    types.Register<RateUsViewModel>();
    types.Register<RateUsReviewController>();
    types.Register<HardLevelView>();
    types.Register<HardLevelViewModel>();
    types.Register<LevelPinView>();
    types.Register<MapView>();
    types.Register<AchievementManager>();
    types.Register<CoinManager>();
    types.Register<SnipersLuckManager>();
    types.Register<LootBoxManager>();
    // The player on rails.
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
    types.Register<Controller::Gun>();
    types.Register<Controller::AnimatorGun>();
    types.Register<Controller::FPSController>();
    types.Register<Controller::FPSInputController>();
    types.Register<Controller::GunHanddle>();
    types.Register<Controller::AimReticle>();
    types.Register<Controller::ContinuousButtonBehavior>();
    types.Register<Managers::HitVfxManager>();
    types.Register<Controller::AsBullet>();
    types.Register<Controller::BulletSpin>();
    types.Register<Controller::AsBulletHiter>();
    types.Register<Models::WeaponSettings>();
    types.Register<Models::WeaponData>();
    types.Register<Controller::DamageManager>();
    types.Register<Controller::Hit_Head>();
    // The director and the enemies.
    types.Register<Managers::CameraManager>();
    types.Register<Managers::SlowMotionManager>();
    types.Register<Managers::CustomLockCameraY>();
    types.Register<_Game_Assets::Scripts::CameraBrainHelper>();
    types.Register<Corwick::CameraRig::SimplifiedCameraBrainHelper>();
    types.Register<Managers::EnemyManager>();
    types.Register<Controller::EnemySpawner>();
    types.Register<Controller::EnemyController>();
    types.Register<Controller::EnemyCarController>();
    types.Register<Controller::Enemy>();
    types.Register<Controller::EnemyAdvancedContoller>();
    types.Register<Controller::EnemySettings>();
    types.Register<Controller::EnemyLevelManager>();
    types.Register<Controller::LevelDifficultyManager>();
    types.Register<Controller::EnemyDamageViewer>();
    types.Register<Controller::Hit_Body>();
    types.Register<Controller::Hit_Box>();
    types.Register<Controller::Hit_Normal>();
    types.Register<Managers::IndicatorManager>();
    types.Register<EnemyDetectors::EnemyDetector>();
    types.Register<EnemyDetectors::DetectorTrigger>();
    types.Register<Controller::EnemyBullet>();
    types.Register<Controller::TankController>();
    RegisterTargetTypes(types);
    // Markers, counters, tutorials and the kept gun recoil.
    types.Register<TargetIndicatorView>();
    types.Register<Managers::TargetUIManager>();
    types.Register<Managers::TutorialManager>();
    types.Register<Behaviours::Tutorial::ArcherTutorialBehaviour>();
    types.Register<Behaviours::Tutorial::Tutorial1>();
    types.Register<Behaviours::Tutorial::Tutorial2>();
    types.Register<Miscellaneous::Gun::GunRecoil>();
}

}  // namespace game
