// Player health and death: the health bar, slow regeneration of low health
// in the cover view, med kits, the heal effect and the player's death.

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/tween/TweenTargets.h"
#include "engine/tween/Tweens.h"
#include "foundation/screens/UIModule.h"
#include "game/combat/camera/CameraManager.h"
#include "game/combat/feedback/VibrationManager.h"
#include "game/economy/items/EquipmentManager.h"
#include "game/economy/upgrades/CharacterUpgradeManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/level/LevelManager.h"
#include "game/flow/screens/ReviveViewModel.h"
#include "game/flow/ui/TopBar.h"
#include "game/player/PlayerController.h"

namespace Controller {

using Managers::CameraManager;
using GameState = CameraManager::GameState;

namespace {

// With a maximum of 100 healing is possible at 90 or below and refused from 91 up, so a kit is not
// spent on a few points.
constexpr int MedKitMargin = 10;

engine::Ref<TopBarViewModel> TopBar() {
    const auto& registry = Bindmere::Core::UIModule::Instance();
    return registry ? registry->Get<TopBarViewModel>() : engine::Ref<TopBarViewModel>();
}

// Without a top bar the default limit applies, so regeneration does not depend on the bar being
// there.
float HealthLimitRatio() {
    const auto bar = TopBar();
    return bar ? bar->HealthLimitRatio : TopBarViewModel::DefaultHealthLimitRatio;
}

}  // namespace

void PlayerController::LowHealthIncreaser() {
    const int max = MaxHealth();
    const auto& director = CameraManager::Instance();
    // A maximum of zero counts as full health, which avoids the division and switches regeneration
    // off.
    const float ratio = max > 0 ? static_cast<float>(Health) / static_cast<float>(max) : 1.0f;
    if (ratio > HealthLimitRatio() || !director ||
        director->currentGameState != GameState::PlayerCover) {
        // Both values restart whenever health is above the limit or the view changes. Each return
        // to the cover view therefore waits a full second again, and a partly gathered point is
        // lost.
        healthIncreaserDelay = 1.0f;
        healthIncreaser = 0.0f;
        return;
    }
    healthIncreaserDelay -= engine::Time::deltaTime();
    if (healthIncreaserDelay >= 0.0f) return;
    // Two percent of the maximum per second: with 100 that is 2 points a second, or one point
    // about every half second. Healing ends just above the limit; at a limit of 0.5 it would stop
    // at 51.
    healthIncreaser += engine::Time::deltaTime() * static_cast<float>(max) * 0.02f;
    // One whole point a frame at most; the rest carries to later frames.
    if (healthIncreaser > 1.0f) {
        healthIncreaser -= 1.0f;
        ++Health;
        UpdatePlayerUI();
        CheckLowHealthDarkerEffect();
    }
}

void PlayerController::UpdatePlayerUI() {
    const auto view = TopBarViewModel::FindView();
    if (!view || !view->playerHealthBarSlider) return;
    auto& slider = *view->playerHealthBarSlider;
    slider.SetValue(static_cast<float>(Health));
    if (!view->playerHealthBarWhite) return;
    // A trail still running from an earlier change is ended first, or two tweens would write the
    // same fill amount.
    engine::Tweens::Kill(*view->playerHealthBarWhite);
    const float range = slider.maxValue();
    // Value 70 of a range of 100 gives a fill of 0.7. A range of zero gives an empty trail instead
    // of a division by zero.
    const float fill = range != 0.0f ? slider.value() / range : 0.0f;
    engine::TweenFillAmount(*view->playerHealthBarWhite, fill, 0.5f);
}

// Every refusal comes before the healing, so a kit is counted off only when it was used. The new
// count is stored last, after it has been lowered.
void PlayerController::UseMedKit() {
    if (Health > MaxHealth() - MedKitMargin) return;
    const auto& equipment = Managers::EquipmentManager::Instance();
    if (!equipment) return;
    const auto kit = equipment->GetData(Managers::Equipments_Enum::MedKit);
    if (!kit || kit->CurrentCount <= 0) return;
    RegenerateHealth();
    PlayHealFX();
    --kit->CurrentCount;
    equipment->SetDatasToPref();
}

void PlayerController::UseMedkitWithAd() {
    if (Health > MaxHealth() - MedKitMargin) return;
    const auto& game = GameManager::Instance();
    if (!game) return;
    const auto self = engine::RefTo(this);
    // The margin is checked before the video, not again when the reward arrives. The player may be
    // gone by then, so the callback tests its reference first.
    game->ShowRewardedVideo(
        [self] {
            if (!self) return;
            self->RegenerateHealth();
            self->PlayHealFX();
        },
        [] {}, "UseMedkit", false);
}

int PlayerController::MaxHealth() const {
    const auto& characters = CharacterUpgradeManager::Instance();
    const auto current = characters ? characters->TakeCurrentCharacterData() : nullptr;
    // Zero or less counts as no health value, so a missing character and one without health both
    // end at the maxHealth field.
    const int health = current ? current->Health() : 0;
    return health > 0 ? health : maxHealth;
}

// Fills up to the maximum whatever the current value. Health is set first because the bar reads
// it.
void PlayerController::RegenerateHealth() {
    Health = MaxHealth();
    UpdatePlayerUI();
    CheckLowHealthDarkerEffect();
}

void PlayerController::PlayHealFX() {
    if (!healParticle) return;
    const auto& director = CameraManager::Instance();
    engine::Vector3 away{};
    // A unit vector from the camera to the player, subtracted below so that the effect appears one
    // unit nearer the camera. With the camera at z = 0 and the player at z = 10 it sits at z = 9,
    // raised by 0.5. Without a camera, or with one at the same spot, it stays at the player.
    if (director && director->activeCamera) {
        const auto d = transform().position() - director->activeCamera->transform().position();
        if (d.magnitude() > 0.00001f) away = d.normalized();
    }
    const auto at = transform().position() + engine::Vector3::up() * 0.5f - away;
    auto effect = engine::Instantiate(healParticle, at, healParticle->transform().rotation());
    engine::Destroy(effect, particleLifeTime);
}

void PlayerController::CheckLowHealthDarkerEffect() {
    if (auto* topBar = TopBarViewModel::FindModel()) topBar->CheckLowHealthDarkerEffect();
}

void PlayerController::SetDamageFlash(bool on) {
    if (const auto bar = TopBar()) bar->Model().DamageEffect.SetValue(on);
}

void PlayerController::OfferReviveOrDie(engine::Ref<engine::Transform> enemyTransform) {
    const auto revive = ReviveViewModel::Registered();
    if (!revive || !revive->Initialized() || !revive->CanRevive) {
        StartRoutine(PlayerDying(1.0f, std::move(enemyTransform)));
        return;
    }
    // Used up before the popup opens, so a second call goes straight to death even while the first
    // popup is still open.
    revive->CanRevive = false;
    const auto self = engine::RefTo(this);
    // The first callback only redraws the bar; the second starts the death. Both outlive this
    // call, so they hold their own references and test the player before use.
    revive->Model().OpenPanel(
        [self] {
            if (self) self->UpdatePlayerUI();
        },
        [self, enemyTransform] {
            if (self) self->StartRoutine(self->PlayerDying(1.0f, enemyTransform));
        });
}

engine::Routine PlayerController::PlayerDying(float time,
                                              engine::Ref<engine::Transform> enemyTransform) {
    Managers::VibrationManager::VibrateHigh(Managers::VibrationManager::VibrationPreset::Error);
    const auto self = engine::RefTo(&transform());
    if (const auto& director = CameraManager::Instance()) {
        // The callback may run later, so it fetches the camera manager again. The group is cleared
        // first, leaving just the player and the enemy in the death shot.
        director->SetGameState(GameState::PlayerDie, [self, enemyTransform] {
            const auto& cams = CameraManager::Instance();
            if (!cams || !cams->PlayerDieTargetGroup) return;
            auto& group = *cams->PlayerDieTargetGroup;
            group.Clear();
            group.AddMember(self, 1.0f, 50.0f);
            group.AddMember(enemyTransform, 1.0f, 50.0f);
        });
        // Switched off so that the solvers do not pull the dying pose toward the aim target.
        if (director->AimIK) director->AimIK->SetEnabled(false);
        if (director->LookAtIK) director->LookAtIK->SetEnabled(false);
    }
    PlayTrigger("Dying");
    isGunControl = false;
    co_await engine::WaitSeconds(time);
    // Repeated after the wait: playerState can still be Idle here, so CoverStopAnim's delayed
    // arming may have turned gun control back on in the meantime.
    isGunControl = false;
    if (const auto& levels = LevelManager::Instance(); levels && levels->CurrentLevel)
        levels->CurrentLevel->LevelFail("Player_Died");
}

}  // namespace Controller
