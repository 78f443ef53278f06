/*
 * Keeps at most one tutorial overlay, tied to the loaded level. The LevelLoaded event leads to
 * Initialize, which disposes the old overlay and may copy a new one from the table. A cover stop
 * then starts a routine that waits for the cover camera and hands the overlay to StartIfDue. The
 * overlay, the level it was decided for and the pending wait are the state these steps share.
 */
#include "game/combat/feedback/tutorial/TutorialManager.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "game/combat/camera/CameraManager.h"
#include "game/flow/level/LevelManager.h"
#include "game/flow/level/PlayerData.h"
#include "game/flow/ui/UIManager.h"
#include "game/player/weapons/Gun.h"

namespace Managers {

using Behaviours::Tutorial::TutorialBaseBehaviour;

void TutorialManager::Awake() {
    LevelManager::LevelLoaded() += engine::Bind<void()>(this, &TutorialManager::OnLevelLoaded);
}

void TutorialManager::OnDestroy() {
    // Uses the same binding as Awake, so the event stops calling into this object before the base
    // teardown runs.
    LevelManager::LevelLoaded() -= engine::Bind<void()>(this, &TutorialManager::OnLevelLoaded);
    Utilities::SingletonBehaviour<TutorialManager>::OnDestroy();
}

void TutorialManager::OnLevelLoaded() {
    Initialize();
}

engine::Ref<engine::GameObject> TutorialManager::TemplateFor(int levelIndex) const {
    const auto* found = tutorials.Find(levelIndex);
    return found ? *found : engine::Ref<engine::GameObject>();
}

void TutorialManager::Initialize() {
    const auto& levels = LevelManager::Instance();
    const auto current = levels && levels->CurrentLevel ? levels->CurrentLevel->gameObject()
                                                        : engine::Ref<engine::GameObject>();
    // The level manager and the LevelLoaded event may both ask for the same level.
    if (current && current == initializedFor_) return;
    // Recorded before the early returns, so a level that gets no overlay also counts as handled.
    // With no current level the guard above never matches, and each call runs through.
    initializedFor_ = current;
    DisposeTutorial();  // an overlay never outlives its level
    if (PlayerData::DidArcherTutorial() || tutorials.empty()) return;
    const int levelIndex = PlayerData::LastPlayedLevel();
    // A level missing from the table is normal and passes silently; an entry with an empty
    // template is logged below.
    if (!tutorials.ContainsKey(levelIndex)) return;
    const auto overlayTemplate = TemplateFor(levelIndex);
    if (!overlayTemplate) {
        engine::LogWarning("TutorialManager: the tutorial of level index " +
                           std::to_string(levelIndex) + " has no template; none shown.");
        return;
    }
    const auto& ui = UIManager::Instance();
    auto* panel = ui && ui->InGamePanel ? &ui->InGamePanel->transform() : nullptr;
    auto overlay = engine::Instantiate(overlayTemplate, panel);
    if (!overlay->activeSelf()) overlay->SetActive(true);
    tutorial = overlay->GetComponent<TutorialBaseBehaviour>();
    // With no tutorial component the reference stays empty, so later cover stops do nothing.
    if (!tutorial)
        engine::LogWarning("TutorialManager: the template '" + overlayTemplate->name() +
                           "' carries no tutorial.");
}

void TutorialManager::DisposeTutorial() {
    // The wait is stopped first, so a cover reached under the old overlay cannot start the next
    // one.
    if (coverWait_) StopRoutine(coverWait_);
    if (tutorial) tutorial->Dispose();
    tutorial.Reset();
}

void TutorialManager::CoverReached() {
    if (!tutorial || tutorial->IsCompleted) return;
    // A new stop replaces the pending wait, so two quick stops lead to one start.
    if (coverWait_) StopRoutine(coverWait_);
    coverWait_ = StartRoutine(StartWhenCoverLive());
}

engine::Routine TutorialManager::StartWhenCoverLive() {
    auto coverLive = engine::WaitUntil([] {
        const auto& director = CameraManager::Instance();
        // With no director there is no camera to wait for, and the wait ends at once.
        return !director || director->IsLive(CameraManager::GameState::PlayerCover);
    });
    co_await coverLive;
    if (tutorial) StartIfDue(*tutorial);
}

void TutorialManager::StartIfDue(TutorialBaseBehaviour& overlay) {
    // Checked again because the overlay may have been completed during the wait.
    if (overlay.IsCompleted) return;
    // The same ammunition test as the cover view: a last shot in the clip does not count.
    const auto& gun = Controller::Gun::gun();
    // Clip 1 with pack 0 blocks the start; clip 1 with pack 3, or clip 2 with pack 0, lets it
    // through. A missing gun does not block it.
    if (gun && gun->Clip < 2 && gun->AmmoPack <= 0) return;
    try {
        overlay.StartTutorial();
    } catch (const std::exception&) {
        // A failure while starting the cover tutorial is ignored, as the director does.
    }
}

void TutorialManager::Describe(engine::Describer& d) {
    d.Field("tutorials", tutorials).Field("tutorial", tutorial);
    d.Receiver("Initialize", [this] { Initialize(); });
}

}  // namespace Managers
