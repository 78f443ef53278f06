/*
 * Turns trigger reports from a box in front of an enemy into a timed detection meter. The trigger
 * component only sets flags and a target on the detector; the frame update reads them later, so no
 * meter fills and no alert is raised inside a physics callback. Each update goes through lock,
 * meter and animation in that order. A detector that cannot get the shared lock skips its meter
 * but still updates its search layer, and that layer follows the weight the meter step leaves
 * behind.
 */
#include "game/combat/detectors/EnemyDetector.h"

#include <algorithm>

#include "engine/animation/Animator.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/WeakHandle.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "foundation/utilities/WaitUtils.h"
#include "game/combat/camera/CameraManager.h"
#include "game/combat/enemies/EnemyAdvancedContoller.h"
#include "game/combat/enemies/EnemyManager.h"
#include "game/combat/world/splineMove.h"
#include "platform/ik/IkComponents.h"

namespace EnemyDetectors {

namespace {

constexpr int kIgnoreRaycastLayer = 2;
constexpr int kSearchLayer = 3;
constexpr const char* kPlayerTag = "Player";
constexpr const char* kBodyTag = "DeathEnemy";
constexpr const char* kBodySeenState = "Nervous Look Around Enemy";
constexpr const char* kSearchState = "EnemySearching";

using GameState = Managers::CameraManager::GameState;

// Also false when there is no camera manager, in which case PlayerStayed clears the detected flag.
[[nodiscard]] bool ScopeViewShown() {
    const auto& director = Managers::CameraManager::Instance();
    return director && director->currentGameState == GameState::PlayerFPS;
}

}  // namespace

// ---- start -------------------------------------------------------------------------

void EnemyDetector::Start() {
    BuildBox();
    ShowMeter(false);
    if (const auto& director = Managers::CameraManager::Instance()) {
        const auto& rows = director->stateCameras;
        const auto row = std::find_if(rows.begin(), rows.end(), [](const auto& r) {
            return r.gameState == GameState::PlayerFPS;
        });
        // If no row matches, FpsCam stays empty and MeterRuns can then be true only for a body,
        // not for the player.
        if (row != rows.end() && row->camera) FpsCam = row->camera->gameObject();
    }
    enemyAdvancedContoller = GetComponent<Controller::EnemyAdvancedContoller>();
    sm = GetComponent<gameplay::splineMove>();
    // DetectionTime is a described field, so the countdown is taken from it here instead of
    // keeping its built-in 3 seconds.
    RemainingTime = DetectionTime;
}

void EnemyDetector::BuildBox() {
    detector = engine::GameObject::Create("Detector");
    auto& box = detector->transform();
    box.SetParent(&transform(), false);
    // Pushes the box forward by half its depth so that its near face lies at DetectorCenter. With
    // the defaults the centre is at z = 0 + 5 / 2 = 2.5, and the box reaches from z = 0 to z = 5
    // in the enemy's space.
    box.SetLocalPosition(
        {DetectorCenter.x, DetectorCenter.y, DetectorCenter.z + DetectionDistance / 2.0f});
    box.SetLocalRotation(engine::Quaternion::identity());
    box.SetLocalScale({DetectionLength, DetectionHeight, DetectionDistance});
    detector->SetLayer(kIgnoreRaycastLayer);
    // The body first, so the box joins the world as part of it.
    auto body = detector->AddComponent<engine::Rigidbody>();
    // Kinematic and without gravity, so the box follows its parent and is neither pushed nor
    // pulled down by the simulation.
    body->SetIsKinematic(true);
    body->SetUseGravity(false);
    col = detector->AddComponent<engine::BoxCollider>();
    col->SetIsTrigger(true);
    dt = detector->AddComponent<DetectorTrigger>();
    dt->OwnEnemyDetector = engine::RefTo(this);
}

// ---- each frame --------------------------------------------------------------------

void EnemyDetector::Update() {
    if (dismissed_) return;  // its enemy died this frame: the lock must stay free
    if (TakeLock()) {
        if (MeterRuns())
            RunMeter();
        else
            ResetMeter();
    }
    // Runs after the meter and without the lock, so a weight that RunMeter or ResetMeter has just
    // changed reaches the animator in the same frame.
    UpdateSearchLayer();
}

// The lock is taken even with nothing in sight; ResetMeter gives it back within the same update,
// so it is held between frames only for a meter that is running or has filled. Without a wave
// manager there is no shared lock, and each detector runs its own meter.
bool EnemyDetector::TakeLock() const {
    const auto& waves = Managers::EnemyManager::Instance();
    if (!waves) return true;
    if (waves->IsEnemyDetectionTriggered && waves->TriggeredEnemyHashCode != OwnId()) return false;
    waves->IsEnemyDetectionTriggered = true;
    waves->TriggeredEnemyHashCode = OwnId();
    return true;
}

void EnemyDetector::ReleaseLock() const {
    const auto& waves = Managers::EnemyManager::Instance();
    // Only the owner may clear the lock. ResetMeter and Dismiss call this without checking, so the
    // id test keeps them from freeing another enemy's lock.
    if (!waves || waves->TriggeredEnemyHashCode != OwnId()) return;
    waves->IsEnemyDetectionTriggered = false;
    waves->TriggeredEnemyHashCode = 0;
}

// The player counts only while the first-person camera object is active, whereas a body counts in
// any view. An enemy that is already alerted, or a detector without a fill image, runs no meter.
bool EnemyDetector::MeterRuns() const {
    const bool seen = (isDetected && FpsCam && FpsCam->activeInHierarchy()) || isDeathEnemyDetected;
    const bool alerted = enemyAdvancedContoller && enemyAdvancedContoller->isAlerted;
    return seen && !alerted && DetectorFillImage && !alertRaised_;
}

void EnemyDetector::RunMeter() {
    ShowMeter(true);
    // Only a path that is playing gets paused; ResetMeter makes the opposite test before it
    // resumes the walk.
    if (sm && sm->pathAnimation && sm->pathAnimation->IsPlaying()) sm->Pause(DetectionTime);
    animWight = 1.0f;
    RemainingTime -= engine::Time::deltaTime();
    // RemainingTime counts down while the image fills up: with DetectionTime 3 and 1.5 seconds
    // left, the fill is (3 - 1.5) / 3 = 0.5.
    DetectorFillImage->SetFillAmount((DetectionTime - RemainingTime) / DetectionTime);
    DetectorFillImage->SetColor(isDeathEnemyDetected ? kBodyColor : kPlayerColor);
    if (RemainingTime > 0.0f) return;
    // Full: the lock stays with this enemy until it dies or the level reloads.
    animWight = 0.0f;
    // Set before the handlers run, so MeterRuns refuses from here on, whatever they do to the
    // detected flags.
    alertRaised_ = true;
    if (const auto meter = DetectorFillImage->transform().parent())
        engine::Destroy(meter->gameObject());
    OnEnemyAlert.Invoke();
    engine::Destroy(engine::Ref<engine::Component>(engine::RefTo(this)));
}

void EnemyDetector::ResetMeter() {
    // Progress is not kept: a meter that had run for 2 of its 3 seconds starts again from zero
    // after a single frame without sight.
    RemainingTime = DetectionTime;
    if (DetectorFillImage) {
        DetectorFillImage->SetFillAmount(0.0f);
        ShowMeter(false);
    }
    animWight = 0.0f;
    // This runs each frame while nothing is seen, so the pendingResume test is what prevents a new
    // wait from being queued on every frame until the path plays again.
    if (sm && sm->pathAnimation && !sm->pathAnimation->IsPlaying() && !pendingResume.IsRunning())
        ResumeWalkLater();
    ReleaseLock();
}

void EnemyDetector::ResumeWalkLater() {
    const auto& host = WaitUtils::Instance();
    if (!host) return;
    // The host outlives the enemy: hold the mover weakly.
    const engine::WeakHandle<gameplay::splineMove> mover(sm);
    pendingResume = host->WaitAndDo(true, 1.0f, [mover] {
        if (const auto m = mover.Lock()) m->Resume();
    });
}

// Drives the search animation from animWight, which is 1 only while the meter runs. The animator
// needs at least four layers, since the search layer has index 3; with fewer, nothing is played.
void EnemyDetector::UpdateSearchLayer() {
    const auto animator = enemyAdvancedContoller ? enemyAdvancedContoller->animator
                                                 : GetComponent<engine::Animator>();
    if (!animator || animator->layerCount() <= kSearchLayer) return;
    float weight = animator->GetLayerWeight(kSearchLayer);
    // An exact comparison is fine here because animWight is only ever assigned 0 or 1. The search
    // layer drops out at once, while it is eased in further down.
    if (animWight != 1.0f) {
        animator->SetLayerWeight(kSearchLayer, 0.0f);
        return;
    }
    // The meter runs without a detected player, so a body is the cause. The reaction plays on the
    // base layer, and the name test stops it from restarting each frame. When both are seen, the
    // player's search below wins.
    if (!isDetected) {
        if (!animator->GetCurrentAnimatorStateInfo(0).IsName(kBodySeenState))
            animator->Play(kBodySeenState, 0, 0.0f);
        return;
    }
    // A weight this low means the search is just beginning, so the clip starts from its first
    // frame and the look target is set. Once the weight has passed 0.1 the clip is left to run.
    if (weight <= 0.1f) {
        animator->Play(kSearchState, kSearchLayer, 0.0f);
        const auto& look = enemyAdvancedContoller ? enemyAdvancedContoller->lookAtController
                                                  : engine::Ref<platform::LookAtController>();
        if (look && target) look->target = engine::RefTo(&target->transform());
    }
    // Closes a share of the remaining gap each frame: at 0.02 seconds the share is 0.24, so the
    // weight goes 0, 0.24, 0.42. The cap at 1 keeps a long frame from overshooting.
    weight += (1.0f - weight) * std::min(1.0f, 12.0f * engine::Time::deltaTime());
    animator->SetLayerWeight(kSearchLayer, weight);
}

// ---- receivers and reports ----------------------------------------------------------

void EnemyDetector::Dismiss() {
    // Set before the lock is released, because an update later in this frame would otherwise take
    // it again.
    dismissed_ = true;
    ReleaseLock();
    ShowMeter(false);
    engine::Destroy(engine::Ref<engine::Component>(engine::RefTo(this)));
}

void EnemyDetector::PlayerEntered(const engine::Ref<engine::GameObject>& player) {
    isDetected = true;
    target = player;
}

void EnemyDetector::PlayerLeft() {
    isDetected = false;
    target = {};
}

// Leaving the scope clears the flag but keeps the target. Aiming again inside the box sets the
// flag without a new enter event, since this is reported for as long as the player stays.
void EnemyDetector::PlayerStayed(const engine::Ref<engine::GameObject>& player) {
    if (ScopeViewShown()) {
        PlayerEntered(player);
    } else {
        isDetected = false;
    }
}

// Replaces the target even if the player was stored there. BodyGone clears only the flag, so the
// target remains.
void EnemyDetector::BodySeen(const engine::Ref<engine::GameObject>& body) {
    isDeathEnemyDetected = true;
    target = body;
}

void EnemyDetector::ShowMeter(bool shown) const {
    if (!DetectorFillImage) return;
    if (const auto meter = DetectorFillImage->transform().parent())
        meter->gameObject()->SetActive(shown);
}

int EnemyDetector::OwnId() const {
    return gameObject()->GetInstanceID();
}

// The box component refers back to this detector, so it is destroyed too and box events stop
// arriving here.
void EnemyDetector::OnDestroy() {
    if (dt) engine::Destroy(engine::Ref<engine::Component>(dt));
    dt = {};
}

// For the two receivers that take a value, anything that is not a bool counts as false, and the
// type test comes first so that the value is read only as a bool.
void EnemyDetector::Describe(engine::Describer& d) {
    d.Field("DetectorFillImage", DetectorFillImage)
        .Field("DetectionTime", DetectionTime)
        .Field("DetectionLength", DetectionLength)
        .Field("DetectionHeight", DetectionHeight)
        .Field("DetectionDistance", DetectionDistance)
        .Field("DetectorCenter", DetectorCenter)
        .Field("OnEnemyAlert", OnEnemyAlert)
        .Field("ShowDetectorGizmo", ShowDetectorGizmo)
        .Field("target", target)
        .Receiver("DestroyCanvas", [this] { DestroyCanvas(); })
        .Receiver(
            "IsEnemyDetected",
            [this](const engine::Value& v) { IsEnemyDetected(v.Is<bool>() && v.Get<bool>()); })
        .Receiver("OnDeathEnemyDetected", [this](const engine::Value& v) {
            OnDeathEnemyDetected(v.Is<bool>() && v.Get<bool>());
        });
}

// ---- the box ------------------------------------------------------------------------

void DetectorTrigger::OnTriggerEnter(engine::Collider& other) {
    if (!OwnEnemyDetector) return;
    if (other.CompareTag(kPlayerTag))
        OwnEnemyDetector->PlayerEntered(other.gameObject());
    else if (other.CompareTag(kBodyTag))
        OwnEnemyDetector->BodySeen(other.gameObject());
}

// Bodies are reported here as well as on entry: an enemy that gets the body tag while already
// inside the box had a different tag when it entered.
void DetectorTrigger::OnTriggerStay(engine::Collider& other) {
    if (!OwnEnemyDetector) return;
    if (other.CompareTag(kPlayerTag))
        OwnEnemyDetector->PlayerStayed(other.gameObject());
    else if (other.CompareTag(kBodyTag))
        OwnEnemyDetector->BodySeen(other.gameObject());
}

void DetectorTrigger::OnTriggerExit(engine::Collider& other) {
    if (!OwnEnemyDetector) return;
    if (other.CompareTag(kPlayerTag))
        OwnEnemyDetector->PlayerLeft();
    else if (other.CompareTag(kBodyTag))
        OwnEnemyDetector->BodyGone();
}

void DetectorTrigger::OnDestroy() {
    OwnEnemyDetector = {};
}

void DetectorTrigger::Describe(engine::Describer& d) {
    d.Field("OwnEnemyDetector", OwnEnemyDetector);
}

}  // namespace EnemyDetectors
