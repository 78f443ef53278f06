#pragma once
// Machines as targets. Hit_Vehicle sits on vehicles and large structures that
// only answer a hit with the sound and impact effect of their kind, the
// projectile's ice material and a muted engine; the projectile is left alone.
// Hit_Car is a drivable car with health: each hit costs 10, the outline and
// the indicator arrow show the damage stage (light, medium, heavy) while the
// arrow is set, loose parts fall off once per stage, smoke rises, and below
// zero the car explodes, throwing everything within 5 units and stopping
// every car caught in the blast. The car explodes once: later hits only run
// the base reaction. Effect templates stay templates; the spawned smoke and
// explosion live in their own fields. Main thread only.

#include <array>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/physics/Rigidbody.h"
#include "game/combat/feedback/HitObjectType.h"
#include "game/player/hits/AsBulletHiter.h"
#include "platform/vehicles/CarController.h"

namespace Controller {

class Hit_Vehicle : public AsBulletHiter {
public:
    void Start() override;
    void OnDestroy() override;
    void OnHit(engine::RaycastHit hit, AsBullet& bullet) override;
    /// A copy of one effect of the vehicle's kind at the hit; sticks the projectile.
    void HitBoxFx(const engine::RaycastHit& hit, AsBullet& bullet);
    /// The vehicle's renderer takes the projectile's ice material.
    void IceHitControl(AsBullet& bullet);
    /// Editor events: the mission-info panel of the vehicle's kind.
    void SetInfoPanel();
    void Describe(engine::Describer& d) override;

    engine::Ref<engine::Rigidbody> rg;
    Managers::HitObjectType _vehicleType = Managers::HitObjectType::Default;
    bool setMainParent = false;
    engine::Ref<engine::AudioSource> vehicleSource;
};

/// The loose parts of a car, one row per damage stage (0 light, 1 medium, 2 heavy).
struct BodyPartArray {
    struct rowData {
        std::vector<engine::Ref<engine::Rigidbody>> rigidbody;
        std::vector<float> force;
        void Describe(engine::Describer& d);
    };
    std::vector<rowData> carParts = std::vector<rowData>(3);
    void Describe(engine::Describer& d);
};

class Hit_Car : public AsBulletHiter {
public:
    static constexpr int kDamagePerHit = 10;
    static constexpr float kBlastRadius = 5.0f;
    static constexpr float kBlastForce = 500.0f;

    // Stage colours.
    static constexpr engine::Color kOrange{1.0f, 0.4f, 0.0f, 1.0f};
    static constexpr engine::Color kYellow{1.0f, 0.92156863f, 0.015686275f, 1.0f};
    static constexpr engine::Color kRed{1.0f, 0.0f, 0.0f, 1.0f};
    static constexpr engine::Color kGreen{0.0f, 1.0f, 0.0f, 1.0f};

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnHit(engine::RaycastHit hit, AsBullet& bullet) override;
    /// Stage `i`'s parts fall off (once: the row is emptied).
    void CarParts(int i);
    void ExplodeCar();
    void DestroyExploded(const std::vector<engine::Ref<engine::GameObject>>& objects);
    void Describe(engine::Describer& d) override;

    [[nodiscard]] bool exploded() const { return exploded_; }

    int health = 100;
    int saveHealth = 100;
    engine::Ref<engine::GameObject> arrow;
    Template explosionFX;
    Template smokeFX;
    bool _isSmoke = false;
    BodyPartArray bodyPart;
    std::vector<engine::Ref<engine::GameObject>> bodyPartDestroyList;
    std::vector<engine::Ref<engine::Collider>> Colliders;
    engine::Ref<engine::Rigidbody> myRB;
    engine::Ref<platform::AIDriver> carAI;
    engine::Ref<platform::CarController> carController;
    /// The spawned copies (the template fields above stay templates).
    engine::Ref<engine::GameObject> smokeInstance;
    engine::Ref<engine::GameObject> explosionInstance;

private:
    void ShowStage();
    void SetOutlineColor(engine::Color color);
    void SetArrowColor(engine::Color color);
    void ThrowCaught(engine::Collider& collider);

    engine::Ref<engine::AudioSource> carSource_;
    bool exploded_ = false;
};

}  // namespace Controller
