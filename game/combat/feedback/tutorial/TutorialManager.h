#pragma once
// Makes the tutorial overlay of the level being played. Its table maps a
// level index (the saved "LastPlayedLevel": levels completed so far) to an
// overlay template; when a level has loaded and the aiming tutorial is not
// done, the matching template is copied under the UI manager's in-game
// panel and becomes `tutorial`. It listens to the level manager's
// LevelLoaded itself, and a second Initialize for the same level does
// nothing, so a direct call from the level manager is harmless. Covers call
// CoverReached: once the cover camera is live, with ammunition left, an
// overlay not yet completed is started. Main thread only.

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "foundation/runtime/SerializableDictionary.h"
#include "foundation/utilities/SingletonBehaviour.h"
#include "game/combat/feedback/tutorial/TutorialBaseBehaviour.h"

namespace Managers {

class TutorialManager : public Utilities::SingletonBehaviour<TutorialManager> {
public:
    /// Makes the current level's overlay when one is due (see above).
    void Initialize();
    /// Disposes the current overlay, when there is one.
    void DisposeTutorial();
    /// A cover stop: starts the overlay once the cover view is live with ammunition left.
    void CoverReached();

    void Awake() override;
    void OnDestroy() override;
    void Describe(engine::Describer& d) override;

    /// The template of a level index, or none.
    [[nodiscard]] engine::Ref<engine::GameObject> TemplateFor(int levelIndex) const;
    void SetTutorials(foundation::SerializableDictionary<int, engine::Ref<engine::GameObject>> t) {
        tutorials = std::move(t);
    }

    engine::Ref<Behaviours::Tutorial::TutorialBaseBehaviour> tutorial;

private:
    void OnLevelLoaded();
    engine::Routine StartWhenCoverLive();
    static void StartIfDue(Behaviours::Tutorial::TutorialBaseBehaviour& overlay);

    foundation::SerializableDictionary<int, engine::Ref<engine::GameObject>> tutorials;
    engine::Ref<engine::GameObject> initializedFor_;
    engine::RoutineHandle coverWait_;
};

}  // namespace Managers
