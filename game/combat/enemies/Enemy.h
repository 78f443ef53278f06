#pragma once
// An older, self-contained patrol walker that nothing else in the game refers
// to; it runs where a scene still carries it. Every think time (a random
// span between AiDelayMin and AiDelayMax seconds) it picks a random point
// within PatolDistance of the world origin on x and z and either runs toward
// it or idles, turning to face it; a legacy clip-list animation shows the
// pose and a character controller moves it, falling while off the ground.
// Scaled game time. Main thread only.

#include <string>

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

namespace engine {
class Animation;
class CharacterController;
}  // namespace engine

namespace Controller {

class Enemy : public engine::Component {
public:
    enum class PatrolState { Run = 0, Idle = 1 };

    void Start() override;
    void Update() override;
    void Describe(engine::Describer& d) override;

    /// On a collider, and either the controller touched ground on its last
    /// move or a short ray down from the collider's centre hits something.
    [[nodiscard]] bool Grounded() const;

    // ---- queries ----
    [[nodiscard]] const engine::Vector3& TargetPoint() const { return target_; }
    [[nodiscard]] PatrolState State() const { return state_; }
    [[nodiscard]] float FallSpeed() const { return fallSpeed_; }

    // ---- fields ----
    float GravityMult = 1.0f;
    float Slip = 10.0f;
    float Speed = 3.0f;
    float PatolDistance = 200.0f;
    float AiDelayMax = 10.0f;
    float AiDelayMin = 1.0f;
    std::string RunPose = "Run";
    std::string IdlePose = "Idle";
    float DistanceToGround = 0.1f;

private:
    void Think();
    void Turn(float dt);
    void Move(float dt);
    void ShowPose(const std::string& pose) const;

    engine::Ref<engine::Animation> animation_;
    engine::Ref<engine::CharacterController> controller_;
    engine::Vector3 target_{0.0f, 0.0f, 0.0f};
    engine::Vector3 direction_{0.0f, 0.0f, 0.0f};
    PatrolState state_ = PatrolState::Run;
    float thinkTimer_ = 0.0f;
    float fallSpeed_ = 0.0f;
};

}  // namespace Controller
