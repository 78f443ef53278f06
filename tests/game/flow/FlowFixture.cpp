/*
 * Drives the game flow frame by frame for the tests and waits for observed states rather than
 * fixed delays where it can. Setting up the scene registers the two recorders and subscribes a
 * load counter before the game manager starts, so the first load is counted as well. Helpers that
 * lead to a new level read that counter before they act, then step until it is one higher. A won
 * level goes through the victory popup, the map and the next load in that order, each helper
 * relying on the state the one before it left. Waits run on unscaled time because the victory
 * popup stops the scaled clock.
 */
#include "FlowFixture.h"

#include "engine/core/Time.h"
#include "engine/ui/EventSystem.h"
#include "foundation/screens/UIModule.h"
#include "foundation/storage/Packrill.h"
#include "game/flow/GameManager.h"
#include "game/flow/level/LevelManager.h"
#include "game/flow/screens/MapView.h"
#include "game/flow/screens/RateUsViewModel.h"
#include "game/flow/screens/VictoryViewModel.h"
#include "game/flow/ui/UIManager.h"
#include "services/liveops/analytics/Countwise.h"

namespace flow_testing {

using QuorvaleGames::CountwiseModule::Countwise;

// The three senders append to one list, so events of different kinds keep the order in which they
// were sent.
void RecordingAnalytics::SendCustom(const std::string& name, const Optional& p) {
    cloud.push_back({"custom", name, p});
}
void RecordingAnalytics::SendLevelStart(const std::string& name, const Optional& p) {
    cloud.push_back({"start", name, p});
}
void RecordingAnalytics::SendLevelEnd(const std::string& name, bool success, const Optional& p) {
    cloud.push_back({"end", name, p, success});
}
// Answers within the call, so whoever waits for the service goes on without a frame passing. An
// empty callback is skipped.
void RecordingAnalytics::WhenServiceReady(QuorvaleGames::Rigwright::ResultCallback callback) {
    if (callback) callback(QuorvaleGames::Rigwright::InitializationResult::Initialized);
}

std::vector<std::string> RecordingAnalytics::CloudNames() const {
    std::vector<std::string> names;
    for (const auto& sent : cloud) {
        std::string name = sent.kind + ":" + sent.name;
        // Only end records carry a meaningful success flag; in the other kinds it keeps its
        // default of false, so it is left out of the name.
        if (sent.kind == "end") name += sent.success ? ":true" : ":false";
        names.push_back(name);
    }
    return names;
}

void FlowTest::StartFlow() {
    LoadScene();
    InitializeGame();
}

void FlowTest::LoadScene() {
    StartGame(false);
    // The inventory starts in the start-up chain, which these tests skip.
    QuorvaleGames::PackrillModule::Packrill::Instance().Initialize();
    Countwise::RegisterService(analytics);
    Countwise::RegisterService(attribution);
    // One load must raise the counter exactly once. The waits compare with before + 1, so a second
    // live subscription would step over that value and run them into their time-out.
    LevelManager::LevelLoaded() += [this] { ++levelsLoaded_; };
}

void FlowTest::InitializeGame() {
    // Read before the call, since a load that finished inside it would otherwise be missed.
    const int before = levelsLoaded_;
    GameManager::Instance()->InitializeGame();
    ASSERT_TRUE(StepRealUntil([this, before] { return levelsLoaded_ == before + 1; }, 5.0));
}

void FlowTest::StepRealSeconds(double seconds) {
    // The small slack keeps rounding in the summed frame times from adding one extra step at the
    // end.
    const double end = engine::Time::realtimeSinceStartupAsDouble() + seconds;
    while (engine::Time::realtimeSinceStartupAsDouble() < end - 1e-6) Step();
}

// The condition is tested before the first step, so a state already reached costs no frame. The
// last test after the loop catches one that came true on the final step.
bool FlowTest::StepRealUntil(const std::function<bool()>& done, double seconds) {
    const double end = engine::Time::realtimeSinceStartupAsDouble() + seconds;
    while (engine::Time::realtimeSinceStartupAsDouble() < end) {
        if (done()) return true;
        Step();
    }
    return done();
}

// An opened popup is not enough: its continue button appears later, and only then can the player
// move on.
bool FlowTest::VictoryOpen() const {
    const auto victory = VictoryViewModel::Registered();
    if (!victory || !victory->View() || !victory->View()->IsOpened()) return false;
    const auto& button = victory->View()->continueButton;
    return button && button->gameObject()->activeSelf();
}

bool FlowTest::RateUsOpen() const {
    const auto& registry = Bindmere::Core::UIModule::Instance();
    const auto rateUs =
        registry ? registry->Get<RateUsViewModel>() : engine::Ref<RateUsViewModel>();
    return rateUs && rateUs->View() && rateUs->View()->IsOpened();
}

// Call it once RateUsOpen is true; the registry is used here without a null check. The click goes
// through the event system, as a player's would.
void FlowTest::CloseRateUs() {
    const auto rateUs = Bindmere::Core::UIModule::Instance()->Get<RateUsViewModel>();
    ASSERT_TRUE(rateUs && rateUs->View() && rateUs->View()->closeButton);
    engine::ui::EventSystem::Current().SimulateClick(*rateUs->View()->closeButton);
}

// The popup opens about 3.5 s after the win and its button follows 1.75 s later, so 10 s leaves
// ample room.
void FlowTest::WinAndWaitForVictory() {
    const auto& levels = LevelManager::Instance();
    ASSERT_TRUE(levels->CurrentLevel);
    levels->CurrentLevel->LevelSuccess();
    ASSERT_TRUE(StepRealUntil([this] { return VictoryOpen(); }, 10.0));
}

// Empty until the map is shown, the cover has stopped fading and the button accepts input.
// ContinueToMap uses this as its wait condition.
engine::Ref<engine::ui::Button> FlowTest::MapContinueButton() const {
    const auto& ui = UIManager::Instance();
    if (!ui || !ui->_mapView || !ui->_mapView->activeInHierarchy() || ui->IsFading()) return {};
    const auto map = ui->_mapView->GetComponent<MapView>();
    const auto& button = map ? map->continueButton : engine::Ref<engine::ui::Button>();
    if (!button || !button->isActiveAndEnabled() || !button->IsInteractable()) return {};
    return button;
}

void FlowTest::ContinueToMap() {
    VictoryModel::Current().Continue();
    // The map lands, plays its next-level animation, then offers its continue.
    ASSERT_TRUE(StepRealUntil([this] { return static_cast<bool>(MapContinueButton()); }, 8.0));
}

void FlowTest::MapContinueToNextLevel() {
    const int before = levelsLoaded_;
    const auto button = MapContinueButton();
    ASSERT_TRUE(button);
    engine::ui::EventSystem::Current().SimulateClick(*button);
    ASSERT_TRUE(StepRealUntil([this, before] { return levelsLoaded_ == before + 1; }, 5.0));
}

// An assertion that fails in one step leaves only that step, so the later ones still run. Callers
// that play several levels should check HasFatalFailure between them.
void FlowTest::PlayWonLevel() {
    WinAndWaitForVictory();
    ContinueToMap();
    MapContinueToNextLevel();
}

void FlowTest::LoseAndRetry() {
    // Taken before the loss, so that the reload is counted whenever it completes.
    const int before = levelsLoaded_;
    LevelManager::Instance()->CurrentLevel->LevelFail("Player_Died");
    StepRealSeconds(1.2);  // the defeat opener's wait
    GameManager::Instance()->RetryGame();
    ASSERT_TRUE(StepRealUntil([this, before] { return levelsLoaded_ == before + 1; }, 5.0));
}

}  // namespace flow_testing
