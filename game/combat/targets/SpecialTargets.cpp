/*
 * Carries out what a bullet hit does to the special objects of a level. Each OnHit applies its own
 * effects, such as rewards, cameras, physics pushes, damage or failure, and also passes the hit on
 * through AsBulletHiter::OnHit or ArrowHit. Singletons fetched through Instance() are checked
 * before use. Two reactions are spread over several calls: TrapDetector remembers the enemy that
 * Hit_Trap later damages, and Hit_Bonus first pushes bodies loose on the hit, then crushes when
 * OnTriggerStay reports the landing. Hit_Bonus and Hit_Barrier share PushLooseBodies for the push.
 */
#include "game/combat/targets/SpecialTargets.h"

#include "engine/camera/Camera.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "foundation/utilities/WaitUtils.h"
#include "game/combat/camera/CameraManager.h"
#include "game/combat/enemies/EnemyManager.h"
#include "game/combat/feedback/HitObjectManager.h"
#include "game/combat/feedback/VibrationManager.h"
#include "game/combat/world/LevelRoot.h"
#include "game/economy/items/InventoryManager.h"
#include "game/economy/items/ResourcesManager.h"
#include "game/economy/rewards/AchievementManager.h"
#include "game/economy/rewards/CoinManager.h"
#include "game/flow/screens/DefeatViewModel.h"
#include "game/flow/screens/VictoryModel.h"
#include "game/flow/ui/LocalizationManager.h"
#include "game/flow/ui/TopBar.h"
#include "game/flow/ui/UIManager.h"
#include "game/player/PlayerController.h"
#include "game/player/hits/DamageManager.h"
#include "game/player/hits/EnemyDamageViewer.h"
#include "game/player/weapons/AsBullet.h"

namespace Controller {

using Managers::CameraManager;
using Managers::Resources_Enum;
using GameState = Managers::CameraManager::GameState;

namespace {

/// The top bar shows the inventory's coin balance.
void ShowCoinBalance() {
    auto* topBar = TopBarViewModel::FindModel();
    const auto& inventory = Managers::InventoryManager::Instance();
    if (!topBar || !inventory) return;
    topBar->Money.SetValue(inventory->GetCoin());
    topBar->ShowMoney.SetValue(true);
}

void PayCoins(int amount) {
    if (const auto& inventory = Managers::InventoryManager::Instance()) inventory->AddCoin(amount);
    ShowCoinBalance();
}

// The chests keep no "used" flag: switching off the box, so that shots no longer find it, is what
// ends their payout.
void DisableBoxCollider(engine::GameObject& object) {
    if (auto box = object.GetComponent<engine::BoxCollider>()) box->SetEnabled(false);
}

void Resource(Resources_Enum kind, int amount) {
    if (const auto& resources = Managers::ResourcesManager::Instance())
        resources->GameManager_ResourceGet(kind, amount);
}

// Only the number of pictures: ten of them stand for a payout of kReward, 250.
constexpr int kFlyingCoins = 10;

/// Where `world` shows on the screen, in the plane the coin pictures fly in
/// (the chest stands in the level, its coins on the HUD).
engine::Vector3 OnScreen(engine::Vector3 world) {
    const auto camera = engine::Camera::main();
    // Without a main camera the world position is returned unchanged, so the pictures still get a
    // starting point.
    if (!camera) return world;
    const auto point = camera->WorldToScreenPoint(world);
    return {point.x, point.y, 0.0f};
}

// Queries take in all layers; the callers sort out what they want by tag or component.
[[nodiscard]] engine::QueryParams Everything() {
    engine::QueryParams params;
    params.layerMask = engine::Physics::AllLayers;
    return params;
}

}  // namespace

// Takes the body from each collider's own object, so a collider without one there is passed over.
// Entries are not merged: an object with two colliders in the list is pushed twice and appears
// twice in the result. Nothing is destroyed here; the callers choose the delay.
std::vector<engine::Ref<engine::GameObject>> PushLooseBodies(
    const std::vector<engine::Ref<engine::Collider>>& colliders, engine::Vector3 centre,
    float power, float forceRadius, engine::Transform* newParent, bool detachToRoot) {
    std::vector<engine::Ref<engine::GameObject>> collected;
    for (const auto& collider : colliders) {
        if (!collider) continue;
        auto body = collider->GetComponent<engine::Rigidbody>();
        if (!body || body->gameObject()->tag() == "Player") continue;
        // Detaching wins over `newParent`. With neither given, the body stays where it is in the
        // hierarchy.
        if (detachToRoot) {
            body->transform().SetParent(nullptr, true);
        } else if (newParent) {
            body->transform().SetParent(newParent, true);
        }
        // Must come before the push, because a kinematic body does not respond to forces.
        body->SetIsKinematic(false);
        body->AddExplosionForce(power, centre, forceRadius, 100.0f);
        collected.push_back(body->gameObject());
    }
    return collected;
}

// ---- chests -----------------------------------------------------------------------

void Chest::Awake() {
    // An animator that is already set is kept; the lookup is only the fallback.
    if (!chestAnim) chestAnim = GetComponent<engine::Animator>();
}

void Chest::Describe(engine::Describer& d) {
    // The base describes its own fields first; leaving out this call would drop them from the
    // description.
    AsBulletHiter::Describe(d);
    d.Field("chestAnim", chestAnim);
}

void Hit_Chest::OnHit(engine::RaycastHit hit, AsBullet& bullet) {
    // Two separate rewards: this one goes through ResourcesManager, while PayCoins below adds to
    // the inventory's coins.
    Resource(Resources_Enum::Money, kReward);
    if (const auto& ui = UIManager::Instance()) ui->isChestHit = true;
    // The coins go to the inventory first; the top bar then shows its balance.
    PayCoins(kReward);
    DisableBoxCollider(*gameObject());
    if (const auto& coins = CoinManager::Instance())
        coins->AddCoinsHouse(kFlyingCoins, CoinManager::MoneyImage::coin);
    Managers::VibrationManager::Haptic(Managers::VibrationManager::VibrationType::Medium);
    // Set before the base handler runs, since that receives the same bullet by reference and can
    // read the flag.
    bullet.isHited = true;
    AsBulletHiter::OnHit(hit, bullet);
    world::FirstOutlineWidth(*gameObject(), 0.0f);
    AddAudio(hit.point, 0);
}

void Hit_MoneyChest::OnHit(engine::RaycastHit hit, AsBullet& bullet) {
    // The flight starts from the chest's place on the screen, unlike Hit_Chest, which gives
    // CoinManager no position.
    if (const auto& coins = CoinManager::Instance())
        coins->Animate(OnScreen(transform().position()), kFlyingCoins,
                       CoinManager::MoneyImage::coin);
    // Paid into the inventory's coin item, the balance the game spends (the
    // legacy saved coin count is only read once, at the migration).
    PayCoins(kReward);
    if (chestAnim) chestAnim->Play("ChestOpen");
    DisableBoxCollider(*gameObject());
    AsBulletHiter::OnHit(hit, bullet);
    if (auto outline = GetComponentInChildren<engine::Outline>()) outline->SetEnabled(false);
}

void Hit_DoubleShot::OnHit(engine::RaycastHit hit, AsBullet& bullet) {
    bullet.isHited = true;
    AsBulletHiter::OnHit(hit, bullet);
}

// ---- the hostage's rope ----------------------------------------------------------------

void Hit_Lock::OnHit(engine::RaycastHit hit, AsBullet& bullet) {
    // Copied to a local so the delayed action holds the animator and not this object, which may be
    // gone when it runs.
    const auto hostageAnimator = AllyAnimator;
    if (const auto& waits = WaitUtils::Instance()) {
        waits->WaitAndDo(false, 0.1f, [hostageAnimator] {
            if (hostageAnimator) hostageAnimator->SetTrigger("Saved");
        });
    }
    if (Rope) Rope->SetActive(false);
    auto* hostageTransform = transform().parent();
    // A rope without a parent stands in for the hostage itself, so the camera and physics steps
    // below still have a target.
    const auto hostage =
        hostageTransform ? engine::RefTo(hostageTransform) : engine::RefTo(&transform());
    const auto& director = CameraManager::Instance();
    if (director) {
        // The row is aimed inside the callback, with the manager looked up again there; `hostage`
        // is captured by value because the callback may run after this method has returned.
        director->SetGameState(GameState::HostageBombCam, [hostage] {
            const auto& cams = CameraManager::Instance();
            auto* row = cams ? cams->Row(GameState::HostageBombCam) : nullptr;
            if (!row || !row->camera || !hostage) return;
            row->camera->SetFollow(hostage);
            row->camera->SetLookAt(hostage);
        });
    }
    const auto& waves = Managers::EnemyManager::Instance();
    // A missing EnemyManager counts as zero enemies.
    const std::size_t liveEnemies = waves ? waves->enemyList.size() : 0;
    engine::Log(engine::LogType::Log, "ENEMY COUNT : " + std::to_string(liveEnemies));
    if (const auto level = world::CurrentLevel()) {
        level->hostageSaved = true;
        if (level->HostageShootInfo) level->HostageShootInfo->SetActive(false);
    }
    // Comes after the HostageBombCam request, because with enemies left it asks for the
    // PlayerCover camera in turn.
    BackToFight(liveEnemies);
    PayLoot();
    // The bonds fall away.
    if (hostage) {
        // Frees every body under the hostage, then pushes it; as in PushLooseBodies, the kinematic
        // flag has to go first.
        for (const auto& body : hostage->GetComponentsInChildren<engine::Rigidbody>()) {
            body->SetIsKinematic(false);
            body->AddExplosionForce(30.0f, hostage->position(), 20.0f);
        }
        if (auto outline = hostage->GetComponent<engine::Outline>()) engine::Destroy(outline, 0.5f);
    }
    AsBulletHiter::OnHit(hit, bullet);
    // This is the outline of the rope's own object; the hostage's outline was handled separately
    // above.
    world::FirstOutlineWidth(*gameObject(), 0.0f);
    AddAudio(hit.point, 0);
}

void Hit_Lock::BackToFight(std::size_t liveEnemies) {
    const auto& waves = Managers::EnemyManager::Instance();
    // With no enemies left, EnemyDead is called and the player's animation and camera are left
    // alone. With 3 left, the player gets the stop animation, the cover camera opens, and
    // EnemiesRunCover follows only if the weapon is the pistol.
    if (liveEnemies == 0) {
        if (waves) waves->EnemyDead(0.8f);
        return;
    }
    const auto& player = PlayerController::Instance();
    if (player && player->_animationController)
        player->_animationController->ChangeAnimStateString(player->stopAnimString);
    if (const auto& director = CameraManager::Instance())
        director->OpenCam(GameState::PlayerCover, 1.0f, false, std::vector<GameState>{});
    if (player && player->CurrentWeapon == Enumerations::CoverWeapon::Pistol && waves)
        waves->EnemiesRunCover(false);
}

void Hit_Lock::PayLoot() {
    // The same 50 of each kind goes three ways: to the damage viewer as thrown loot, to
    // ResourcesManager, and into the victory model. A missing viewer does not hold back the other
    // two.
    if (const auto& viewer = EnemyDamageViewer::Instance()) {
        viewer->ThrowLoot(Resources_Enum::WeaponPart, kLoot);
        viewer->ThrowLoot(Resources_Enum::FighterBagde, kLoot);
    }
    Resource(Resources_Enum::WeaponPart, kLoot);
    Resource(Resources_Enum::FighterBagde, kLoot);
    auto& victory = VictoryModel::Current();
    // Added to the running total, not assigned, so earlier loot is kept: 50 already there becomes
    // 100.
    victory.WeaponPart.SetValue(victory.WeaponPart.Value() + kLoot);
    victory.FighterBadge.SetValue(victory.FighterBadge.Value() + kLoot);
}

void Hit_Lock::Describe(engine::Describer& d) {
    AsBulletHiter::Describe(d);
    d.Field("AllyAnimator", AllyAnimator).Field("Rope", Rope);
}

// ---- traps ------------------------------------------------------------------------------

void TrapDetector::OnTriggerEnter(engine::Collider& other) {
    if (other.tag() != "Enemy") return;
    // An "Enemy" collider with no DamageManager on it or above it leaves the stored one in place.
    if (auto enemy = other.GetComponentInParent<DamageManager>()) damageManager = enemy;
}

void TrapDetector::OnTriggerExit(engine::Collider& other) {
    // Does not compare who left: if A and then B stepped in, A leaving clears the slot too.
    if (other.tag() == "Enemy") damageManager = {};
}

void TrapDetector::Describe(engine::Describer& d) {
    d.Field("damageManager", damageManager);
}

void Hit_Trap::OnHit(engine::RaycastHit hit, AsBullet& bullet) {
    // Counted on every hit, whether or not an enemy stands in the trap.
    AchievementManager::AddAchievement(AchievementType::Trap);
    if (TrapAnimator) TrapAnimator->Play("BearTrap");
    const auto& waves = Managers::EnemyManager::Instance();
    const auto& player = PlayerController::Instance();
    // Enemies are sent running only if some are left and the player holds the pistol, the same
    // condition BackToFight uses after a rescue.
    if (waves && !waves->enemyList.empty() && player &&
        player->CurrentWeapon == Enumerations::CoverWeapon::Pistol)
        waves->EnemiesRunCover(false);
    if (auto* parent = transform().parent()) {
        if (auto outline = parent->GetComponent<engine::Outline>())
            engine::Destroy(outline, 0.001f);
    }
    // With nobody recorded by the detector the trap still snaps shut but deals no damage.
    if (trapDetector && trapDetector->damageManager)
        trapDetector->damageManager->ApplyDamage(kDamage, engine::Vector3::zero(), gameObject(),
                                                 0.0f, true);
    AsBulletHiter::OnHit(hit, bullet);
    world::FirstOutlineWidth(*gameObject(), 0.0f);
    AddAudio(hit.point, 0);
}

void Hit_Trap::Describe(engine::Describer& d) {
    AsBulletHiter::Describe(d);
    d.Field("TrapAnimator", TrapAnimator).Field("trapDetector", trapDetector);
}

// ---- the heavy bonus object --------------------------------------------------------------

void Hit_Bonus::Start() {
    // Re-arms the crush, whatever value the described field held.
    effectState = false;
    if (auto* root = world::LevelRoot()) transform().SetParent(root, true);
    line = GetComponentInChildren<engine::Outline>();
    auto own = GetComponent<engine::Outline>();
    // The outline on this object is preferred; the one found by the child search is used only
    // without it. It is shown in opaque green until the hit.
    if (auto highlight = own ? own : line) {
        highlight->SetOutlineColor({0.0f, 1.0f, 0.0f, 1.0f});
        highlight->SetOutlineWidth(1.0f);
    }
}

void Hit_Bonus::OnHit(engine::RaycastHit hit, AsBullet& bullet) {
    if (const auto& player = PlayerController::Instance()) player->fpsOpenTime += kExtraAimTime;
    if (ShootLockArrow) engine::Destroy(ShootLockArrow);
    AchievementManager::AddAchievement(AchievementType::Trap);
    // Exactly zero means "not set" and is replaced by the object's own position. The result stays
    // in the field, so a later Crush starts its smoke from here even if the object has moved
    // since.
    if (explosionPos == engine::Vector3::zero()) explosionPos = transform().position();
    std::vector<engine::Ref<engine::Collider>> loose;
    for (const auto& collider :
         engine::Physics::OverlapSphere(explosionPos, radius, Everything())) {
        if (!collider) continue;
        // Arrows are switched off and left out of `loose`, so they are neither pushed nor
        // destroyed with the rest.
        if (collider->tag() == "As_Arrow") {
            collider->SetEnabled(false);
            continue;
        }
        loose.push_back(collider);
    }
    // The two radii have different jobs: `radius` chose which colliders were caught, `radiusexp`
    // goes to the explosion force. This object is not excluded, so its own body is set loose too
    // if the query finds it.
    const auto pushed =
        PushLooseBodies(loose, explosionPos, explosionPower, radiusexp, world::LevelRoot(), false);
    if (line) line->SetOutlineWidth(0.0f);
    // The 15 s leave the pieces time to fall and land before they vanish.
    for (const auto& object : pushed) engine::Destroy(object, 15.0f);
    AddAudio(hit.point, 0);
    bullet.isHited = true;
    engine::Log(engine::LogType::Log,
                "bonus hit" + (hit.collider ? hit.collider->tag() : std::string()));
    ArrowHit(hit, bullet, {});
}

void Hit_Bonus::OnTriggerStay(engine::Collider& other) {
    if (other.tag() != "SmashSide") return;
    engine::Log(engine::LogType::Log, "SMASHSIDE ENTERED");
    // Done before the guard, so each "SmashSide" collider that enters becomes solid, even after
    // the crush has happened.
    other.SetIsTrigger(false);
    // This callback repeats while the colliders overlap; the flag limits the smoke and damage to
    // one time.
    if (effectState) return;
    Crush(other);
}

void Hit_Bonus::Crush(engine::Collider& landing) {
    if (smokeEffect) {
        auto dust = engine::Instantiate(smokeEffect, explosionPos, engine::Quaternion::identity(),
                                        &transform());
        // The dust is parented only long enough to place it: `effectPos` is an offset in this
        // object's space, and once detached the dust no longer moves with the object.
        dust->transform().SetLocalPosition(effectPos);
        dust->transform().SetParent(nullptr, true);
        engine::Destroy(dust, 5.0f);
    }
    effectState = true;
    // The damage is centred on `enemyPos`, not on the landing point, and reuses `radiusexp` as its
    // reach. The DamageManager must sit on the collider's own object; parents are not searched,
    // unlike in TrapDetector.
    for (const auto& collider : engine::Physics::OverlapSphere(enemyPos, radiusexp, Everything())) {
        if (!collider) continue;
        if (auto enemy = collider->GetComponent<DamageManager>())
            enemy->ApplyDamage(kCrushDamage, engine::Vector3{0, -1, 0}, gameObject(), 0.0f, true);
    }
    const auto landed = landing.gameObject();
    for (const auto& body : landed->GetComponentsInChildren<engine::Rigidbody>())
        body->SetIsKinematic(false);
    Managers::VibrationManager::VibrateHigh(Managers::VibrationManager::VibrationPreset::Success);
    // When the landed object has a DamageManager of its own, this object's collider is switched
    // off as well.
    if (landed->GetComponent<DamageManager>()) {
        if (auto own = GetComponent<engine::Collider>()) own->SetEnabled(false);
    }
    // Comes last, since the steps above still read the landed object's components.
    engine::Destroy(landed);
}

void Hit_Bonus::Describe(engine::Describer& d) {
    AsBulletHiter::Describe(d);
    d.Field("explosionPower", explosionPower)
        .Field("explosionPos", explosionPos)
        .Field("radius", radius)
        .Field("radiusexp", radiusexp)
        .Field("enemyPos", enemyPos)
        .Field("smokeEffect", smokeEffect)
        .Field("effectPos", effectPos)
        .Field("ShootLockArrow", ShootLockArrow)
        .Field("effectState", effectState)
        .Field("line", line);
}

// ---- lines and barriers --------------------------------------------------------------------

void Hit_Line::OnHit(engine::RaycastHit hit, AsBullet& bullet) {
    // Works on the object the bullet struck, which need not be this one. Without a collider in the
    // hit, only the sound and the base handling remain.
    if (hit.collider) {
        const auto struck = hit.collider->gameObject();
        if (auto body = struck->GetComponent<engine::Rigidbody>()) body->SetIsKinematic(false);
        if (auto animator = struck->GetComponent<engine::Animator>()) {
            // An enabled animator can go on setting the pose, so both are stopped to let the freed
            // body fall.
            if (auto own = GetComponent<engine::Animator>()) own->SetEnabled(false);
            animator->SetEnabled(false);
        }
    }
    if (const auto& objects = Managers::HitObjectManager::Instance()) {
        const auto& sounds = objects->ObjectTypeSoundSelect(Managers::HitObjectType::Explosion);
        // An empty list has no valid index to pick, so the sound is skipped.
        if (!sounds.empty())
            AddHitBoxAudio(hit.point, sounds[engine::Random::Index(sounds.size())]);
    }
    AsBulletHiter::OnHit(hit, bullet);
}

void Hit_Barrier::OnHit(engine::RaycastHit hit, AsBullet& bullet) {
    // Taken afresh at each hit, unlike in Hit_Bonus, so a value set in the field beforehand is not
    // used.
    explosionPos = transform().position();
    const auto colliders = engine::Physics::OverlapSphere(explosionPos, radius, Everything());
    // Applies to everything in range, with or without a rigid body, and precedes the push so that
    // the pieces are solid when they start to move.
    for (const auto& collider : colliders)
        if (collider) collider->SetIsTrigger(false);
    // Moved to the scene root, the pieces no longer follow the barrier or share its fate during
    // the 5 s before they are destroyed.
    const auto pushed =
        PushLooseBodies(colliders, explosionPos, explosionPower, radiusexp, nullptr, true);
    // Only the struck object is retagged; the other pieces keep their tags.
    if (hit.collider) hit.collider->gameObject()->SetTag("Unhittable");
    for (const auto& object : pushed) engine::Destroy(object, 5.0f);
    bullet.isHited = true;
    AddAudio(hit.point, 0);
    AsBulletHiter::OnHit(hit, bullet);
}

void Hit_Barrier::Describe(engine::Describer& d) {
    AsBulletHiter::Describe(d);
    d.Field("explosionPower", explosionPower)
        .Field("explosionPos", explosionPos)
        .Field("radius", radius)
        .Field("radiusexp", radiusexp);
}

// ---- the hostage or ally ----------------------------------------------------------------------

void Hit_Ally::Start() {
    // The hit collider may sit on a part of the body, so the animator is searched for upwards from
    // here.
    if (!anim) anim = GetComponentInParent<engine::Animator>();
}

void Hit_Ally::OnHit(engine::RaycastHit hit, AsBullet& bullet) {
    // The text is written before LevelFail is called, so the defeat view already holds the reason
    // when the level fails.
    const auto text = LocalizationManager::Text("Hostage Died");
    if (auto defeat = engine::FindObjectOfType<DefeatView>(true);
        defeat && defeat->defeatInformation)
        defeat->defeatInformation->SetText(text);
    ArrowHit(hit, bullet, {});
    if (anim) anim->Play("AllyDead");
    // Fails in the same call, with no delay to let the death animation finish.
    if (const auto level = world::CurrentLevel()) level->LevelFail("Hostage_Kill");
}

void Hit_Ally::Describe(engine::Describer& d) {
    AsBulletHiter::Describe(d);
    d.Field("anim", anim);
}

}  // namespace Controller
