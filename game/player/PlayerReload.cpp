// The player's magazine: shots counted per weapon class against the equipped
// weapon's capacity, the recoil kick, and the reload that empties it. This
// is separate from the gun's own clip: it drives the reload animation.

#include "engine/camera/Impulse.h"
#include "foundation/utilities/WaitUtils.h"
#include "game/combat/camera/CameraManager.h"
#include "game/combat/enemies/EnemyManager.h"
#include "game/combat/feedback/HitSfxManager.h"
#include "game/economy/upgrades/WeaponUpgradeManager.h"
#include "game/flow/ui/TopBar.h"
#include "game/player/PlayerController.h"

namespace Controller {

using Enumerations::CoverWeapon;
using GameState = Managers::CameraManager::GameState;

// Zero stands for "no weapon known": either the upgrade manager does not exist yet or it has no
// equipped weapon of this class.
int PlayerController::MagazineCapacity(CoverWeapon type) {
    const auto& upgrades = WeaponUpgradeManager::Instance();
    if (!upgrades) return 0;
    const auto weapon = upgrades->TakeEquipedWeaponData(type);
    return weapon ? weapon->Capacity() : 0;
}

// The view is looked up on each call and the text is skipped when it or its indicator is absent,
// so shots still count when no top bar is open.
void PlayerController::ShowBulletsLeft(int remaining) {
    if (auto view = TopBarViewModel::FindView(); view && view->bulletIndicator) {
        view->bulletIndicator->SetText("x" + std::to_string(remaining));
    }
}

void PlayerController::Gun_GunShooted() {
    // The shot is counted before the kick, so a reload begun by the last round has already been
    // set up when the camera shakes.
    CheckForReload();
    if (CurrentWeapon == CoverWeapon::Sniper) {
        if (const auto& enemies = Managers::EnemyManager::Instance())
            enemies->EnemiesRunCover(false);
    }
    recoil();
}

void PlayerController::CheckForReload() {
    const int capacity = MagazineCapacity(CurrentWeapon);
    // The sniper has its own counter and all other classes share the pistol's. The reference lets
    // the increment below write straight back to the chosen member.
    int& count = CurrentWeapon == CoverWeapon::Sniper ? SniperShootCount : PistolShootCount;
    count += 1;
    ShowBulletsLeft(capacity - count);
    // Tested after the increment, so with a capacity of 6 the sixth shot shows "x0" and starts the
    // reload. The counter stays at 6 until ReloadAnimCompleted clears it.
    Reloading = count == capacity;
    if (Reloading) ReloadGun();
}

void PlayerController::recoil() {
    if (!sniperRecoilShakeSource) return;
    const bool sniper = CurrentWeapon == CoverWeapon::Sniper;
    // The velocity and duration are stored on the source and have to be in place before
    // GenerateImpulse. The sniper kicks straight up for 0.9 s, and other weapons kick up and along
    // negative z for 0.4 s at a lower strength.
    sniperRecoilShakeSource->SetDefaultVelocity(sniper ? engine::Vector3{0, 1, 0}
                                                       : engine::Vector3{0, 0.5f, -0.5f});
    sniperRecoilShakeSource->SetImpulseDuration(sniper ? 0.9f : 0.4f);
    sniperRecoilShakeSource->GenerateImpulse(sniper ? 1.0f : 0.7f);
}

void PlayerController::ReloadGun() {
    shotState = ShotState::ShotisNotReady;
    PlayTrigger("KestrelleReload");
    PlayTrigger(stopAnimString);
    if (const auto& director = Managers::CameraManager::Instance()) {
        // With both weights at zero the IK no longer bends the pose towards the aim point, leaving
        // the reload animation in control.
        if (director->AimIK) director->AimIK->solver.IKPositionWeight = 0.0f;
        if (director->LookAtIK) director->LookAtIK->solver.IKPositionWeight = 0.0f;
    }
    if (const auto& waits = WaitUtils::Instance()) {
        // The wait can outlive the player. The callback therefore locks this weak pointer before
        // it reads any member through the captured `this`.
        std::weak_ptr<engine::Object> weak = weak_from_this();
        waits->WaitAndDo(false, 0.05f, [this, weak] {
            const auto alive = weak.lock();
            // The state is read again after the 0.05 s: the change to the cover camera is made
            // just for a player who is still idle with enemies left in the list.
            if (!alive || alive->IsDestroyed() || playerState != PlayerState::Idle) return;
            const auto& enemies = Managers::EnemyManager::Instance();
            if (!enemies || enemies->enemyList.empty()) return;
            if (const auto& director = Managers::CameraManager::Instance()) {
                director->SetGameState(GameState::PlayerCover);
            }
        });
    }
    if (const auto& sfx = Managers::HitSfxManager::Instance()) {
        const auto* anchor = Pistol ? &Pistol->transform() : &transform();
        sfx->RequestSound(Managers::HitObjectType::SwapWeapon, anchor, anchor->position(), 0.5f,
                          0.03f);
    }
    if (auto view = TopBarViewModel::FindView()) ShowHud(view->reloadingPanel, true);
}

void PlayerController::ReloadAnimCompleted() {
    auto view = TopBarViewModel::FindView();
    if (view && playerState == PlayerState::Idle) {
        ShowHud(view->fpsOpenButton, true);
        ShowHud(view->changeWeapon, true);
    }
    Reloading = false;
    const auto& upgrades = WeaponUpgradeManager::Instance();
    const auto weapon = upgrades ? upgrades->TakeEquipedWeaponData(CurrentWeapon) : nullptr;
    // The weapon data decides which counter is cleared, and CurrentWeapon is the fallback when
    // there is none. The indicator then shows the full capacity again.
    const bool sniper =
        weapon ? weapon->Type == CoverWeapon::Sniper : CurrentWeapon == CoverWeapon::Sniper;
    (sniper ? SniperShootCount : PistolShootCount) = 0;
    ShowBulletsLeft(weapon ? weapon->Capacity() : 0);
    if (view) ShowHud(view->reloadingPanel, false);
}

void PlayerController::InitializePlayer() {
    if (const auto& director = Managers::CameraManager::Instance();
        director && director->CrossHairLookAt) {
        director->CrossHairLookAt->transform().SetLocalPosition({0, 0, 0});
    }
    SniperShootCount = 0;
    PistolShootCount = 0;
    Reloading = false;
}

}  // namespace Controller
