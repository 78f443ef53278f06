#pragma once
// The player's shot in flight, on every projectile template (sniper bullet,
// pistol bullet, rocket). What the shot hits is decided once, when it starts:
// one ray from the spawn point along the firing direction over
// `FirstRaylength` collects every collider ahead, nearest first; plain
// colliders get the "ApplyDamage" message, and the first valid collider with
// a hit reaction (within 60 degrees of the shot line) runs its OnHit: one
// reaction per projectile. Afterwards the projectile only flies for the
// cameras: it may home on a target found by a ballistic look-ahead, a follow
// view keeps it alive while something lies ahead (tested every 1.2 s of
// unscaled time), and every destruction asks the director for the cover
// view. `Instance()` is the projectile started last. Main thread only.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Enum.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"
#include "engine/render/Material.h"

namespace engine {
class Rigidbody;
class Collider;
class CameraPath;
}  // namespace engine

namespace Controller {

class AsBulletHiter;

enum class ArrowType {
    DefaultArrow = 0,
    ExplosiveArrow = 1,
    PiercingArrow = 2,
    FireArrow = 3,
    StealthArrow = 4,
};
constexpr auto EnumNames(ArrowType) {
    using E = engine::EnumEntry<ArrowType>;
    return std::array{
        E{ArrowType::DefaultArrow, "DefaultArrow"}, E{ArrowType::ExplosiveArrow, "ExplosiveArrow"},
        E{ArrowType::PiercingArrow, "PiercingArrow"}, E{ArrowType::FireArrow, "FireArrow"},
        E{ArrowType::StealthArrow, "StealthArrow"}};
}

/// The projectile's spinning part; hit reactions stop it.
class BulletSpin : public engine::Component {
public:
    void Update() override;
    void Describe(engine::Describer& d) override { d.Field("degreesPerSecond", degreesPerSecond); }

    engine::Vector3 degreesPerSecond{0, 0, 720};
};

class AsBullet : public engine::Component {
public:
    /// The projectile started last.
    [[nodiscard]] static engine::Ref<AsBullet>& Instance();
    /// The hit ray's layers: every layer but 2, 4, 26, 27 and 29.
    static constexpr int ignoreWalkThru =
        ~((1 << 2) | (1 << 4) | (1 << 26) | (1 << 27) | (1 << 29));
    static constexpr float kLookAheadHold = 1.2f;

    // ---- lifecycle ----
    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void Update() override;
    void OnDestroy() override;

    // ---- flight ----
    /// Sets the speed along the current forward direction.
    void BulletVelocity(float speed);
    /// Chooses the kill-follow path: 0 random, else the follow type minus 1.
    void setDollyPath(int followType);

    // ---- the start ray and the look-ahead ----
    /// The hit ray; true only when a collider without a reaction was struck.
    bool RayShoot(bool first);
    void PredictionTrajectory();
    bool RayPrediction(const engine::Vector3& lastPoint, const engine::Vector3& currentPoint);
    void FirstDetectTarget();
    /// Counts the live enemy roots along a line (nothing calls it; see `hitcount`).
    int DoubleShotCount(const engine::Vector3& point, const engine::Vector3& direction,
                        float raySize);
    /// True when a collider tagged "Human" lies within 1 unit from `from`
    /// toward `to` (nothing calls it; for scene bindings).
    [[nodiscard]] static bool RayHumanPrediction(const engine::Vector3& from,
                                                 const engine::Vector3& to);

    // ---- clean-up helpers (nothing calls them; for scene bindings) ----
    /// Destroys each object after 17 s, except one with a spawner among its
    /// children (its enemy is still the wave's).
    static void DestroyExploded(const std::vector<engine::Ref<engine::GameObject>>& objects);
    /// Run on a host of the caller's own: after `seconds` of game time the
    /// object goes back to the pool.
    static engine::Routine Dispose(engine::Ref<engine::GameObject> object, float seconds);

    // ---- tag tests ----
    [[nodiscard]] bool TagCheck(const std::string& tag) const;
    [[nodiscard]] bool MissCheck(const std::string& tag) const { return TagCheck(tag); }
    [[nodiscard]] bool AllyTagCheck(const std::string& tag) const;
    [[nodiscard]] bool TagDestroyerCheck(const std::string& tag) const;
    /// True the first time a collider is seen (it is then remembered).
    bool HittedCheck(const engine::Ref<engine::Collider>& collider);

    void Describe(engine::Describer& d) override;

    // ---- scene data and shot state (read by the hit reactions) ----
    ArrowType arrowType = ArrowType::DefaultArrow;
    bool Homing = true;
    int Damage = 0;
    std::string DamageMethodName = "ApplyDamage";
    std::string DoHitMethodName = "DoHit";
    float MuzzleVelocity = 790.0f;
    float LifeTime = 3.0f;
    float DestroyDuration = 2.0f;
    int HitForce = 50;
    int HitCountMax = 10;
    bool DestroyWhenHit = true;
    float RunningRaylength = 40.0f;
    float FirstRaylength = 200.0f;
    float DetectorLength = 2000.0f;
    std::vector<std::string> IgnoreTag{"Player"};
    std::vector<std::string> DestroyerTag{"Finish"};
    std::vector<std::string> AllyTag{"Ally"};
    engine::Vector3 WindSpeed{0, 0, 0};
    engine::Ref<engine::GameObject> lineRenderer;
    float HitDistance = 0.0f;
    bool hited = false;
    bool firsthited = false;
    bool destroyed = false;
    engine::Vector3 pointShoot{0, 0, 0};
    engine::Vector3 initialPosition{0, 0, 0};
    engine::Vector3 initialVelocity{0, 0, 0};
    engine::Vector3 initialDirection{0, 0, 1};
    std::vector<engine::Ref<engine::Collider>> hittedList;
    engine::Ref<engine::GameObject> targetLocked;
    engine::Vector3 targetLockedOffset{0, 0, 0};
    engine::Ref<engine::Rigidbody> rigidBodyComp;
    engine::RaycastHit hit;
    bool isMissed = false;
    bool isHited = false;
    engine::Ref<BulletSpin> rotationObject;
    engine::Ref<engine::GameObject> trailEffect;
    /// Start of the current look-ahead hold, on unscaled time.
    float timeCount = 0.0f;
    std::string bazookaHitString = "Random";
    engine::Ref<engine::CameraPath> dollyPath;
    std::vector<engine::Ref<engine::CameraPath>> dollyPathOptions;
    std::shared_ptr<engine::Material> iceMaterial;
    engine::Ref<engine::GameObject> rocketTrail;
    float runningmMagnitude = 0.0f;
    engine::Vector3 latestPosition{0, 0, 0};
    /// Live enemies counted by the double-shot test; lowered on kills.
    int hitcount = 0;
    bool doubleshot = false;
    bool targetdetected = false;

private:
    [[nodiscard]] bool InFollowView() const;
    [[nodiscard]] bool FollowHoldsForSpawner() const;
    void RestoreEnemySpeeds();
    void Rearm();
    bool HandleHit(const engine::RaycastHit& candidate, const engine::Vector3& direction);

    bool lookAheadEnded_ = false;
};

}  // namespace Controller
