/*
 * Switches four aiming hints on and off from the state the camera director reports. DirectorFrame
 * finds the live overlay through a static reference and passes the aim to OnAim, which either
 * shows the release hint or falls back to OnHold for the searching hints. The find-enemy hint
 * comes from a delayed routine, so whatever closes the hints must also cancel that routine. The
 * saved tutorial flag stops further frames from reaching the overlay.
 */
#include "game/combat/feedback/tutorial/ArcherTutorialBehaviour.h"

#include "engine/core/Exceptions.h"
#include "engine/core/SceneManager.h"
#include "engine/core/StaticRegistry.h"
#include "game/flow/level/PlayerData.h"
#include "game/player/weapons/AimReticle.h"

namespace Behaviours::Tutorial {

void ShowHint(const engine::Ref<engine::GameObject>& hint, bool shown) {
    // The director drives these hints every frame, so SetActive is called only when the state
    // really changes.
    if (hint && hint->activeSelf() != shown) hint->SetActive(shown);
}

bool HintShown(const engine::Ref<engine::GameObject>& hint) {
    return hint && hint->activeSelf();
}

namespace {
struct LiveArcherTutorial {
    engine::Ref<ArcherTutorialBehaviour> instance;
};
}  // namespace

engine::Ref<ArcherTutorialBehaviour>& ArcherTutorialBehaviour::_ArcherTutorial() {
    return engine::ResetOnce::Static<LiveArcherTutorial>().instance;
}

void ArcherTutorialBehaviour::Awake() {
    _ArcherTutorial() = engine::RefTo(this);
}

void ArcherTutorialBehaviour::FinishIfLive() {
    const auto live = _ArcherTutorial();
    if (!live) return;
    // The flag is saved only when an overlay is live; without one the tutorial stays open for a
    // later level.
    PlayerData::SetDidArcherTutorial(true);
    live->Dispose();
}

void ArcherTutorialBehaviour::DirectorFrame(bool scopeLive, bool onTarget, bool bulletFollowLive) {
    if (PlayerData::DidArcherTutorial()) return;
    const auto live = _ArcherTutorial();
    if (!live) return;
    if (scopeLive) live->OnAim(onTarget);
    // Closing comes after OnAim, which clears allClosed and may show a hint. When both views are
    // live in one frame, the hints therefore end up closed.
    if (bulletFollowLive && !live->allClosed) live->Initialize();
}

void ArcherTutorialBehaviour::Initialize() {
    for (const auto& hint :
         {holdAnimation, lookAroundAnimation, EnemyFindAnimation, releaseAnimation})
        ShowHint(hint, false);
    // A step still waiting would otherwise wake later and show the find-enemy hint again after
    // everything was hidden.
    CancelFindEnemySteps();
    allClosed = true;
}

void ArcherTutorialBehaviour::Dispose() {
    engine::Destroy(gameObject());
}

void ArcherTutorialBehaviour::StartTutorial() {
    throw engine::NotSupportedException("The method or operation is not implemented.");
}

void ArcherTutorialBehaviour::StateController(TutorialState state) {
    if (state == TutorialState::Search) onStart();
}

void ArcherTutorialBehaviour::onStart() {
    if (PlayerData::DidArcherTutorial()) return;
    ShowHint(lookAroundAnimation, false);
    ShowHint(releaseAnimation, false);
    CancelFindEnemySteps();
    ShowHint(EnemyFindAnimation, false);
    ShowHint(holdAnimation, true);
    allClosed = false;
}

void ArcherTutorialBehaviour::OnHold() {
    allClosed = false;
    if (PlayerData::DidArcherTutorial()) return;
    ShowHint(EnemyFindAnimation, false);
    ShowHint(releaseAnimation, false);
    ShowHint(holdAnimation, false);
    // enemyFind is set by the first step that finishes and is not cleared in this class. From then
    // on the look-around hint stays hidden and the step runs with a delay of 0 instead of 3
    // seconds.
    if (enemyFind) {
        ShowHint(lookAroundAnimation, false);
        StartFindEnemyStep(0.0f);
    } else {
        ShowHint(lookAroundAnimation, true);
        StartFindEnemyStep(3.0f);
    }
}

void ArcherTutorialBehaviour::OnAim(bool type) {
    allClosed = false;
    ShowHint(EnemyFindAnimation, false);
    ShowHint(holdAnimation, false);
    // Off target, OnHold takes over and chooses between the look-around and find-enemy hints.
    if (!type || PlayerData::DidArcherTutorial()) {
        ShowHint(releaseAnimation, false);
        OnHold();
        return;
    }
    ShowHint(lookAroundAnimation, false);
    const auto& reticle = Controller::AimReticle::_AimReticle();
    // Being over a target is not enough: the release hint also needs the reticle's TRight to be
    // exactly opaque green. With any other colour, or no reticle, all hints close and pending
    // steps are cancelled.
    const bool green = reticle && reticle->TRight &&
                       reticle->TRight->color() == engine::Color{0.0f, 1.0f, 0.0f, 1.0f};
    if (green)
        ShowHint(releaseAnimation, true);
    else
        Initialize();
}

void ArcherTutorialBehaviour::StartFindEnemyStep(float delay) {
    // The routine is started only while the object is active in the hierarchy; otherwise the
    // request is dropped and enemyFind stays as it was.
    if (gameObject()->activeInHierarchy()) StartRoutine(FindEnemyStep(delay));
}

engine::Routine ArcherTutorialBehaviour::FindEnemyStep(float delay) {
    allClosed = false;
    auto wait = engine::WaitSeconds(delay);
    co_await wait;
    enemyFind = true;
    // The other hints are checked after the wait, since they may have changed during it. If the
    // hold or release hint is up by then, the find-enemy hint is hidden instead of shown beside
    // it.
    ShowHint(EnemyFindAnimation, !HintShown(holdAnimation) && !HintShown(releaseAnimation));
}

void ArcherTutorialBehaviour::Describe(engine::Describer& d) {
    TutorialBaseBehaviour::Describe(d);
    d.Field("holdAnimation", holdAnimation)
        .Field("lookAroundAnimation", lookAroundAnimation)
        .Field("EnemyFindAnimation", EnemyFindAnimation)
        .Field("releaseAnimation", releaseAnimation)
        .Field("allClosed", allClosed);
    d.Receiver("onStart", [this] { onStart(); });
}

}  // namespace Behaviours::Tutorial
