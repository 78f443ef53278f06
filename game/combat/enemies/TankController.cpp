/*
 * Wakes a tank after a delay, then keeps it turning toward the player and firing until it dies.
 * TankEvent schedules the waking, which subscribes OnShoot to TankShootAction and invokes it at
 * once; OnShoot unsubscribes itself and starts FireLoop. Death is found by polling hp in
 * FixedUpdate, and m_isDead is the shared flag that ends the loop and keeps Dead from running
 * twice.
 */
#include "game/combat/enemies/TankController.h"

#include <exception>
#include <string>

#include "engine/camera/Camera.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/WeakHandle.h"
#include "engine/math/Quaternion.h"
#include "foundation/utilities/WaitUtils.h"
#include "game/flow/level/LevelManager.h"
#include "game/player/PlayerController.h"
#include "game/player/weapons/AsBullet.h"

namespace Controller {

namespace {
constexpr float kPhysicsStep = 0.02f;
constexpr double kLoopStep = 0.01;
}  // namespace

// TankShootAction, fireLoop_ and shotsFired_ are not copied: the delegates are bound to the source
// tank, so a copy starts with no subscription, no running loop and no shots counted.
TankController::TankController(const TankController& other)
    : engine::Component(other),
      FirePoint(other.FirePoint),
      ShellTemplates(other.ShellTemplates),
      Cam(other.Cam),
      shootStartTime(other.shootStartTime),
      hp(other.hp),
      m_isDead(other.m_isDead) {}

void TankController::Start() {
    Cam = engine::Camera::main();
}

// ---- waking --------------------------------------------------------------------------

void TankController::TankEvent(float time) {
    try {
        const auto& host = WaitUtils::Instance();
        if (!host) return;
        // The host outlives the level: hold the tank weakly.
        const engine::WeakHandle<TankController> self(this);
        host->WaitAndDo(false, time, [self] {
            const auto tank = self.Lock();
            if (!tank) return;
            // A callback that runs later is outside the outer try, so it needs a handler of its
            // own.
            try {
                engine::Time::SetFixedDeltaTime(kPhysicsStep);
                tank->GunActionChange();
                tank->TankShootAction.Invoke();
            } catch (const std::exception& e) {
                engine::LogError(std::string(e.what()) + ": Crash");
            }
        });
    } catch (const std::exception& e) {
        engine::LogError(std::string(e.what()) + ": WaitandDoNFCrash");
    }
}

void TankController::GunActionChange() {
    TankShootAction += engine::Delegate<void()>(this, &TankController::OnShoot);
}

void TankController::OnShoot() {
    TankShootAction -= engine::Delegate<void()>(this, &TankController::OnShoot);
    // A tank killed before its delay ran out is still woken; it leaves here without starting a
    // loop.
    if (m_isDead) return;
    // Before the loop's first step (which runs inside StartRoutine): the first
    // shell comes a whole interval after waking, not at once.
    shootStartTime = engine::Time::time();
    fireLoop_ = StartRoutine(FireLoop());
}

// ---- firing --------------------------------------------------------------------------

engine::Routine TankController::FireLoop() {
    while (!m_isDead) {
        TurnToPlayer();
        // Checked about every 0.01 s and measured from the last shot, so shells are always more
        // than kShotInterval apart.
        if (engine::Time::time() - shootStartTime > kShotInterval) {
            shootStartTime = engine::Time::time();
            FireShell();
        }
        co_await engine::WaitSeconds(kLoopStep);
    }
}

void TankController::TurnToPlayer() {
    const auto& player = PlayerController::Instance();
    if (!player || !player->characterFBX) return;
    RotateDirection(*gameObject(), player->characterFBX->transform().position(), kTurnSpeed);
}

void TankController::FireShell() {
    // The interval has already been restarted by the caller, so a tank without a template or
    // muzzle tries again only after another full interval.
    if (ShellTemplates.empty() || !ShellTemplates.front() || !FirePoint) return;
    const auto& muzzle = FirePoint->transform();
    const auto shell =
        engine::Instantiate(ShellTemplates.front(), muzzle.position(), muzzle.rotation());
    if (!shell) return;
    ++shotsFired_;
    engine::Destroy(shell, kShellLifetime);
}

void TankController::RotateDirection(engine::GameObject& object, engine::Vector3 destination,
                                     float speed) {
    auto& t = object.transform();
    engine::Transform* parent = t.parent();
    t.SetParent(nullptr);
    // Points from the target to the object, so the object's forward axis ends up facing away from
    // the target. Dropping y keeps the turn level: an object at (0, 0, 10) and a target at (0, 2,
    // 0) give (0, 0, 10).
    engine::Vector3 away = t.position() - destination;
    away.y = 0.0f;
    const auto target = engine::Quaternion::LookRotation(away);
    t.SetRotation(
        engine::Quaternion::Lerp(t.rotation(), target, engine::Time::deltaTime() * speed));
    t.SetParent(parent);
}

// ---- death ---------------------------------------------------------------------------

void TankController::FixedUpdate() {
    // Stays true on each physics step after death; the guard in Dead makes the repeats harmless.
    if (hp <= 0) Dead(0);
}

void TankController::Dead(int /*suffix*/) {
    if (m_isDead) return;
    if (const auto& levels = LevelManager::Instance(); levels && levels->CurrentLevel)
        transform().SetParent(&levels->CurrentLevel->transform());
    m_isDead = true;
    TankShootAction -= engine::Delegate<void()>(this, &TankController::OnShoot);
    // Reached once per tank thanks to the m_isDead guard, so the shared count drops by exactly
    // one.
    if (const auto& bullet = AsBullet::Instance()) --bullet->hitcount;
    engine::Time::SetFixedDeltaTime(kPhysicsStep);
}

void TankController::OnDestroy() {
    TankShootAction.Clear();
}

void TankController::Describe(engine::Describer& d) {
    d.Field("FirePoint", FirePoint)
        .Field("ShellTemplates", ShellTemplates)
        .Field("hp", hp)
        .Field("m_isDead", m_isDead)
        .Receiver("TankEvent",
                  [this](const engine::Value& v) {
                      // An argument that is not a number counts as 0, which asks for waking
                      // without delay.
                      TankEvent(v.IsNumeric() ? static_cast<float>(v.AsDouble()) : 0.0f);
                  })
        .Receiver("GunActionChange", [this] { GunActionChange(); })
        .Receiver("OnShoot", [this] { OnShoot(); })
        .Receiver("Dead", [this](const engine::Value& v) {
            Dead(v.IsNumeric() ? static_cast<int>(v.AsDouble()) : 0);
        });
}

}  // namespace Controller
