#pragma once
// The first level's walkthrough, a step machine run each frame:
//   0  while the path choice is open, a hand swings between its two buttons;
//   1  at the first cover (StartTutorial): "swipe to look around";
//   2  a touch going down hides it; the touch coming up shows "hold to take
//      aim" at the scope button (-1: waiting for the press);
//   3  once the scope button is pressed: over an aimable target "release to
//      shoot", else "find the enemy", shown only while the scope is live;
//   4  no enemy left: every hint closes and the overlay goes.
// The hand's swing angle counts in degrees (150 per second). Main thread only.

#include "engine/camera/VirtualCamera.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "game/combat/feedback/tutorial/PointerDownHook.h"
#include "game/combat/feedback/tutorial/TutorialBaseBehaviour.h"

class SelectionViewModel;

namespace Behaviours::Tutorial {

class Tutorial1 : public TutorialBaseBehaviour {
public:
    /// Finds the director's scope camera.
    void Initialize() override;
    /// Closes every hint, drops the scope-button hook and destroys the overlay.
    void Dispose() override;
    /// The first cover: on to the look-around step (first call only).
    void StartTutorial() override;
    void DestroyTutorial();

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void Describe(engine::Describer& d) override;

    [[nodiscard]] int Step() const { return step; }

    engine::Ref<engine::GameObject> SelectPath;
    engine::Ref<engine::GameObject> SwipeToLookAround;
    engine::Ref<engine::GameObject> HoldToTakeAim;
    engine::Ref<engine::GameObject> FindEnemy;
    engine::Ref<engine::GameObject> ReleaseToShoot;
    engine::Ref<engine::ui::RectTransform> Pointer;

    bool isTutorialStarted = false;
    int step = 0;
    bool lockSwipeToAim = false;
    bool pathSelectionUIInitialized = false;
    engine::Ref<engine::VirtualCamera> FPSCamera;
    float handHeightMin = 0, anchorHeight = 0, center = 0, distance = 0, value = 0;

private:
    void ShowSelectPath();
    void SetUpPathHint();
    void MoveHand();
    void BeginLookAround();
    void WaitForSwipe();
    void FindAndRelease();
    void OnScopeButtonDown();
    void CloseAllHints();
    void RemoveHook();
    [[nodiscard]] static engine::Ref<engine::GameObject> ScopeButton();

    engine::Ref<PointerDownHook> eventTrigger;
};

}  // namespace Behaviours::Tutorial
