#pragma once
// The aiming hints, driven frame by frame by the camera director: while the
// scope is live it reports whether an aimable target is under the crosshair
// (OnAim): over a target the release hint shows, off it the look-around hint
// and, after 3 s of game time, the find-the-enemy hint; once a shot is
// followed by the bullet camera every hint closes (Initialize). The latest
// one made is _ArcherTutorial. Main thread only.

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "game/combat/feedback/tutorial/TutorialBaseBehaviour.h"

namespace Behaviours::Tutorial {

class ArcherTutorialBehaviour : public TutorialBaseBehaviour {
public:
    [[nodiscard]] static engine::Ref<ArcherTutorialBehaviour>& _ArcherTutorial();
    /// A wave cleared or a retry while the live overlay is up: the aiming
    /// tutorial is done for good ("DidArcherTutorial") and the overlay goes.
    static void FinishIfLive();
    /// The camera director's frame: with the scope live, whether a target is
    /// under the crosshair (`onTarget`); with the kill-shot follow view live,
    /// every hint closes. Nothing once the tutorial is done or without an overlay.
    static void DirectorFrame(bool scopeLive, bool onTarget, bool bulletFollowLive);

    /// Hides the four hints, cancels a pending find-enemy step; allClosed.
    void Initialize() override;
    /// Destroys the overlay.
    void Dispose() override;
    /// Not supported: the director drives this overlay.
    void StartTutorial() override;

    void onStart();
    void OnHold();
    /// `type`: an aimable target is under the crosshair.
    void OnAim(bool type);
    void StateController(TutorialState state);

    void Awake() override;
    void Describe(engine::Describer& d) override;

    engine::Ref<engine::GameObject> holdAnimation;
    engine::Ref<engine::GameObject> lookAroundAnimation;
    engine::Ref<engine::GameObject> EnemyFindAnimation;
    engine::Ref<engine::GameObject> releaseAnimation;
    bool allClosed = false;
    bool enemyFind = false;

private:
    engine::Routine FindEnemyStep(float delay);
    void StartFindEnemyStep(float delay);
    void CancelFindEnemySteps() { StopAllRoutines(); }
};

/// Shows or hides a hint object; an absent hint is skipped.
void ShowHint(const engine::Ref<engine::GameObject>& hint, bool shown);
[[nodiscard]] bool HintShown(const engine::Ref<engine::GameObject>& hint);

}  // namespace Behaviours::Tutorial
