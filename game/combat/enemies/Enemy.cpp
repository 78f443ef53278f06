/*
 * Walks an enemy about at random: a timer picks a point and a run or idle state, and each frame
 * the body turns towards the point and moves. Thinking writes the target and state that turning
 * and moving read, so a new choice takes effect in the frame it is made. Turning does not look at
 * the state, so an idle enemy still turns to face its new point.
 */
#include "game/combat/enemies/Enemy.h"

#include <algorithm>

#include "engine/animation/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"

namespace Controller {

namespace {
constexpr float kTurnRate = 5.0f;
constexpr float kFade = 0.3f;
constexpr float kGravity = -90.0f;

// Drops the height so that turning stays upright and steering depends on horizontal direction
// alone.
[[nodiscard]] engine::Vector3 Flat(engine::Vector3 v) {
    v.y = 0.0f;
    return v;
}
}  // namespace

void Enemy::Start() {
    animation_ = GetComponent<engine::Animation>();
    controller_ = GetComponent<engine::CharacterController>();
    // Queued: the idle pose follows whatever already plays.
    if (!animation_) return;
    for (const auto* pose : {&RunPose, &IdlePose})
        if (!animation_->GetState(*pose))
            engine::LogWarning("Enemy " + gameObject()->name() + ": no clip \"" + *pose + "\"");
    if (!animation_->isPlaying() && animation_->GetState(IdlePose)) animation_->Play(IdlePose);
}

void Enemy::Update() {
    const float dt = engine::Time::deltaTime();
    // The timer starts at zero, so the first update already picks a point and a state.
    if (thinkTimer_ <= 0.0f)
        Think();
    else
        thinkTimer_ -= dt;
    Turn(dt);
    Move(dt);
}

void Enemy::Think() {
    // The point is measured from the world origin, not from the enemy: with the default of 200, x
    // and z each lie between -200 and 200.
    target_ = {engine::Random::Range(-PatolDistance, PatolDistance), 0.0f,
               engine::Random::Range(-PatolDistance, PatolDistance)};
    thinkTimer_ = engine::Random::Range(AiDelayMin, AiDelayMax);
    state_ = engine::Random::Range(0, 2) == 0 ? PatrolState::Run : PatrolState::Idle;
}

void Enemy::Turn(float dt) {
    auto& self = transform();
    const engine::Vector3 toward = Flat(target_ - self.position());
    // Standing exactly on the point leaves no direction to look in, so the current rotation is
    // kept.
    if (toward.sqrMagnitude() <= 0.0f) return;
    const auto look = engine::Quaternion::LookRotation(toward);
    self.SetRotation(engine::Quaternion::Lerp(self.rotation(), look, kTurnRate * dt));
}

void Enemy::Move(float dt) {
    if (state_ == PatrolState::Run) {
        ShowPose(RunPose);
        const engine::Vector3 toward = Flat(target_ - transform().position()).normalized();
        // Slip sets how fast the heading follows the target: at 10 and a frame of 0.02 seconds it
        // moves 0.2 of the way. The clamp holds the share at 1 for frames longer than 0.1 seconds.
        // Idling skips this easing and stops at once.
        direction_ = engine::Vector3::Lerp(direction_, toward, std::clamp(dt * Slip, 0.0f, 1.0f));
    } else {
        ShowPose(IdlePose);
        direction_ = {0.0f, 0.0f, 0.0f};
    }
    if (!Grounded()) fallSpeed_ += GravityMult * kGravity * dt;
    const engine::Vector3 motion{direction_.x * Speed * dt, Speed * fallSpeed_ * dt,
                                 direction_.z * Speed * dt};
    // Without a character controller the position is written directly, so the enemy still moves
    // but no controller resolves its collisions.
    if (controller_)
        controller_->Move(motion);
    else
        transform().SetPosition(transform().position() + motion);
}

void Enemy::ShowPose(const std::string& pose) const {
    // A missing clip was reported at start; asking for it every frame would flood the log.
    if (animation_ && animation_->GetState(pose)) animation_->CrossFade(pose, kFade);
}

bool Enemy::Grounded() const {
    const auto collider = GetComponent<engine::Collider>();
    if (!collider) return false;
    // The controller's own answer comes first, so the ray is cast only when the controller is
    // missing or reports no ground.
    if (controller_ && controller_->isGrounded()) return true;
    engine::QueryParams params;
    params.maxDistance = DistanceToGround + 0.1f;
    return engine::Physics::Raycast(collider->bounds().center, engine::Vector3::down(), params);
}

void Enemy::Describe(engine::Describer& d) {
    d.Field("GravityMult", GravityMult)
        .Field("Slip", Slip)
        .Field("Speed", Speed)
        .Field("PatolDistance", PatolDistance)
        .Field("AiDelayMax", AiDelayMax)
        .Field("AiDelayMin", AiDelayMin)
        .Field("RunPose", RunPose)
        .Field("IdlePose", IdlePose)
        .Field("DistanceToGround", DistanceToGround);
}

}  // namespace Controller
