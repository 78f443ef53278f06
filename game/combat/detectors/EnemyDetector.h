#pragma once
// An enemy's field of view and its detection meter. When it starts the
// detector builds a trigger box in front of the enemy (on the layer ray
// casts ignore); the box's `DetectorTrigger` reports the player and dead
// enemies' bodies. While the player stands in the box and aims through the
// scope (the first-person camera is live), or while a body lies in it, the
// meter fills over `DetectionTime`: the enemy stops walking, searches and
// looks at what it saw. A full meter raises `OnEnemyAlert` once (the level
// binds it to the AI's `EnemyAlert`) and the detector removes itself.
// Losing sight empties the meter and lets the enemy walk on after 1 s of
// real time. Only one meter runs at a time: the lock lives in the wave
// manager (`IsEnemyDetectionTriggered`, `TriggeredEnemyHashCode`) and goes
// to the first detector that updates while it is free; a full meter keeps
// it until its enemy dies. Main thread only.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneEvent.h"
#include "engine/math/Vector3.h"
#include "engine/ui/Graphic.h"

namespace engine {
class BoxCollider;
}
namespace gameplay {
class splineMove;
}
namespace Controller {
class EnemyAdvancedContoller;
}

namespace EnemyDetectors {

class DetectorTrigger;

class EnemyDetector : public engine::Component {
public:
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void Describe(engine::Describer& d) override;

    // ---- receivers ----
    /// The group alert reached this cover enemy: forget the player (the meter
    /// resets on the next frame, since the enemy is alerted by then).
    void DestroyCanvas() { isDetected = false; }
    void IsEnemyDetected(bool value) { isDetected = value; }
    void OnDeathEnemyDetected(bool value) { isDeathEnemyDetected = value; }
    /// The enemy died: the meter goes and the detector with it.
    void Dismiss();

    // ---- what the trigger box reports ----
    void PlayerEntered(const engine::Ref<engine::GameObject>& player);
    void PlayerLeft();
    /// Counts only while the director shows the scope view.
    void PlayerStayed(const engine::Ref<engine::GameObject>& player);
    void BodySeen(const engine::Ref<engine::GameObject>& body);
    void BodyGone() { isDeathEnemyDetected = false; }

    // ---- queries ----
    [[nodiscard]] bool PlayerDetected() const { return isDetected; }
    [[nodiscard]] bool BodyDetected() const { return isDeathEnemyDetected; }
    [[nodiscard]] float Remaining() const { return RemainingTime; }
    /// The trigger box built at start (none before).
    [[nodiscard]] const engine::Ref<engine::GameObject>& Box() const { return detector; }

    // ---- fields ----
    engine::Ref<engine::ui::Image> DetectorFillImage;
    float DetectionTime = 3.0f;
    float DetectionLength = 2.0f;
    float DetectionHeight = 2.0f;
    float DetectionDistance = 5.0f;
    engine::Vector3 DetectorCenter{0.0f, 1.0f, 0.0f};
    engine::SceneEvent<> OnEnemyAlert;
    bool ShowDetectorGizmo = false;
    engine::Ref<DetectorTrigger> dt;
    engine::Ref<engine::GameObject> target;

    static constexpr engine::Color kPlayerColor{1.0f, 0.0f, 0.0f, 1.0f};
    static constexpr engine::Color kBodyColor{1.0f, 0.92156863f, 0.015686275f, 1.0f};

private:
    void BuildBox();
    /// Takes the shared lock when it is free or already ours; false when another enemy holds it.
    [[nodiscard]] bool TakeLock() const;
    void ReleaseLock() const;
    [[nodiscard]] bool MeterRuns() const;
    void RunMeter();
    void ResetMeter();
    void ResumeWalkLater();
    void UpdateSearchLayer();
    void ShowMeter(bool shown) const;
    [[nodiscard]] int OwnId() const;

    bool isDetected = false;
    bool isDeathEnemyDetected = false;
    float RemainingTime = 3.0f;
    engine::Ref<engine::GameObject> detector;
    engine::Ref<engine::BoxCollider> col;
    engine::Ref<engine::GameObject> FpsCam;
    engine::Ref<Controller::EnemyAdvancedContoller> enemyAdvancedContoller;
    engine::Ref<gameplay::splineMove> sm;
    float animWight = 0.0f;
    engine::RoutineHandle pendingResume;
    bool alertRaised_ = false;
    bool dismissed_ = false;
};

/// The component on the box: reports what enters, stays in and leaves it.
class DetectorTrigger : public engine::Component {
public:
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerStay(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    void OnDestroy() override;
    void Describe(engine::Describer& d) override;

    engine::Ref<EnemyDetector> OwnEnemyDetector;
};

}  // namespace EnemyDetectors
