#pragma once
// The hit-reaction contract. Every collider a shot can strike and that should
// react carries a component derived from AsBulletHiter. The player's
// projectile calls OnHit once per projectile and struck collider, on the main
// thread, with its own copy of the ray hit; the kind decides everything that
// follows (damage, reward, rescue, explosion, level failure, effects). Most
// kinds end by running the base reaction below: stick the projectile, show
// the blood and decay effects that fit the enemy's health after the kind's
// damage, and destroy the projectile 0.2 s later. The base keeps no state
// between hits apart from `bomb`.

#include <memory>
#include <optional>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"

namespace engine {
class SkinnedMeshRenderer;
}

namespace Controller {

class AsBullet;

class AsBulletHiter : public engine::Component {
public:
    using Clip = std::shared_ptr<engine::AudioClip>;
    using Template = engine::Ref<engine::GameObject>;

    /// Effect copies parented to a hitter carry this name; the damage component
    /// moves them onto a dead-body copy.
    static constexpr const char* kFxName = "FX";

    // ---- the contract ----
    /// The reaction to `bullet` striking this object. The base version is the
    /// default reaction: ArrowHit, the effects chosen by the health of the
    /// damage component above (read after the kind's damage), and the
    /// projectile destroyed after 0.2 s.
    virtual void OnHit(engine::RaycastHit hit, AsBullet& bullet);

    // ---- shared operations for the kinds ----
    /// Sticks the projectile where it struck (at `armored` when given): its body
    /// turns kinematic, its spin, trail and collider stop; a "BulletCam" or
    /// "HalfFollowCameraRig" active camera stops following. Uses no hitter field.
    static void ArrowHit(const engine::RaycastHit& hit, AsBullet& bullet,
                         const engine::Ref<engine::GameObject>& armored);
    /// Plays impact clip `i` of `Sounds`; nothing when `Sounds` is empty. The point is unused.
    void AddAudio(const engine::Vector3& point, int i);
    /// Plays `clip`, or the audio manager's first explosion clip when it is empty.
    void AddHitBoxAudio(const engine::Vector3& point, const Clip& clip);
    /// Sets an enemy on fire: a random `Fire` effect of the hit-object manager
    /// under the struck transform, its particles emitting over `fireMesh`.
    /// Lives as long as its parent.
    void FireArrowFx(const engine::RaycastHit& hit, AsBullet& bullet,
                     const engine::Ref<engine::SkinnedMeshRenderer>& fireMesh);

    // ---- read by the gun's kill prediction ----
    /// The damage multiplier of a direct hit here (`DamageMult` of the body and
    /// head reactions); none for kinds that do not damage an enemy directly.
    /// When one collider carries both, the head's answer is used.
    [[nodiscard]] virtual std::optional<float> KillPredictionMult() const { return std::nullopt; }
    /// True for the head reaction (its survived-hit effect is not parented).
    [[nodiscard]] virtual bool IsHeadHitter() const { return false; }

    void Describe(engine::Describer& d) override;

    // ---- scene data ----
    bool ParticleSticky = true;
    Template ParticleHit;
    Template ParticleFlow;
    Template DecayFX;
    /// Lifetime units: a copy lives 3 x its unit.
    float ParticleLifeTime = 5.0f;
    float ParticleParticleFlowLifeTime = 5.0f;
    float DecayDuration = 5.0f;
    /// Death variant passed to the damage component with each direct hit.
    int Suffix = 0;
    std::vector<Clip> Sounds;
    /// Read by the projectile: striking this object may switch the action camera.
    bool HasAction = true;
    float BaseActionDistance = 0.0f;
    /// Set once an explosive object has played its explosion sound.
    bool bomb = false;

protected:
    /// The double-shot bonus: true when it applied and the base reaction ends.
    bool DoubleShotRule(const engine::RaycastHit& hit, AsBullet& bullet);

private:
    void DeathEffects(const engine::RaycastHit& hit, AsBullet& bullet);
    void SurvivedEffect(const engine::RaycastHit& hit);
    [[nodiscard]] engine::Ref<engine::GameObject> MakeHitCopy(const Template& original,
                                                              const engine::RaycastHit& hit);
};

}  // namespace Controller
