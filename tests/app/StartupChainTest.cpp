// The packaged game's start: the loading scene's start-up manager runs the
// module chain behind the progress value, opens the game scene and sends
// the start-up analytics, online and offline.

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include "app/lib/Layers.h"
#include "engine/core/Asset.h"
#include "engine/core/Preferences.h"
#include "engine/core/SceneManager.h"
#include "engine/debug/DebugConsole.h"
#include "foundation/runtime/LogManager.h"
#include "foundation/runtime/RoutineManager.h"
#include "services/ads/core/Adhaven.h"
#include "services/liveops/analytics/AnalyticsBackend.h"
#include "services/liveops/consent/ConsentPromptViews.h"
#include "services/liveops/haptics/Vibrator.h"
#include "startup/GameConfig.h"
#include "startup/GameInitializeManager.h"
#include "support/ConsentSupport.h"
#include "support/EngineTest.h"
#include "support/Outbox.h"

namespace {

using QuorvaleGames::AdhavenModule::Adhaven;
using QuorvaleGames::GameUtilities::GameConfig;
using QuorvaleGames::GameUtilities::Managers::GameInitializeManager;
using QuorvaleGames::Rigwright::InitializationResult;
using QuorvaleGames::VibrationModule::Vibrator;
using testing_support::Outbox;
using testing_support::OutboxEvents;

// The tests compare this list whole with an outbox, so order and duplicates count, not just
// membership. Positions matter too: index 7 is the Pingley event that the offline test reads, and
// the last entry is the event for the start as a whole. A new start-up step needs its event here
// at the place where it is sent.
const std::vector<std::string> kStartupEvents = {"PlayerDataManager_Initialization",
                                                 "Packrill_Initialization",
                                                 "DataUsageConsentManager_Initialization",
                                                 "Skyvane_Initialization",
                                                 "Vibrator_Initialization",
                                                 "Gatewarden_Initialization",
                                                 "PrivacyPolicy_Initialization",
                                                 "Pingley_Initialization",
                                                 "Countwise_Initialization",
                                                 "Adhaven_Initialization",
                                                 "GameInitialization_Initialization"};

/// The start-up analytics lines of an outbox: the ads, loading once the
/// game has started, send their own events to the same back-ends.
std::vector<nlohmann::json> StartupOutbox(const std::string& sdk) {
    // Keeps the order of the outbox and drops every event whose name does not end in
    // "_Initialization". Callers rely on that order when they compare with kStartupEvents or pick
    // a line by index.
    std::vector<nlohmann::json> lines;
    const std::string suffix = "_Initialization";
    for (auto& line : Outbox(sdk)) {
        // The name is copied out as a string, so it does not depend on the line, which may be
        // moved away below.
        const auto name = line["event"].get<std::string>();
        // The length check has to come first: the subtraction is unsigned and would wrap for a
        // name shorter than the 15-character suffix. "Pingley_Initialization" has 22 characters,
        // so the comparison starts at position 7 and matches.
        if (name.size() >= suffix.size() &&
            name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
            lines.push_back(std::move(line));
    }
    return lines;
}
// Reduces the filtered lines to their names, in sending order, so that one comparison with
// kStartupEvents covers missing, extra and misplaced events.
std::vector<std::string> StartupEvents(const std::string& sdk) {
    std::vector<std::string> names;
    for (const auto& line : StartupOutbox(sdk)) names.push_back(line["event"].get<std::string>());
    return names;
}

using QuorvaleGames::DataUsageConsent::DataUsageConsentConfig;
using QuorvaleGames::DataUsageConsent::DetailedConsentView;

class StartupChainTest : public testing_support::EngineTest {
protected:
    /// Launches the packaged game; `configure` edits the start-up configuration
    /// before the chain reads it.
    void LaunchGame(std::function<void(GameConfig&)> configure = {}) {
        // The edit travels by value through both lambdas, so the hook owns its copy and does not
        // depend on this method's parameter.
        Launch(
            [configure](engine::TypeRegistry& types, engine::LoadHooks& hooks) {
                app::RegisterLayers(types, hooks);
                // The hook runs before the first scene, and so before the loading scene's manager
                // exists. Changes made here are in place when the chain starts; changes made after
                // Launch could come too late.
                hooks.Add(engine::LoadPhase::BeforeFirstScene, "TestGameConfig", [configure] {
                    auto config = engine::Resources::Load<GameConfig>("Config/GameConfig");
                    ASSERT_NE(config, nullptr);
                    if (configure) configure(*config);
                    auto consent = engine::Resources::Load<DataUsageConsentConfig>(
                        "Config/DataUsageConsentConfig");
                    ASSERT_NE(consent, nullptr);
                    // Applied on every launch and after `configure`, so each test in this fixture
                    // that starts the packaged game uses the local lookup without asking for it.
                    testing_support::UseLocalLookup(*consent);
                });
            },
            SCOPELINE_ASSETS_DIR);
        // The manager belongs to the loading scene, so it can be fetched only once Launch has
        // returned. Both handlers are attached before the test steps time, which lets a test count
        // the finish and follow the progress from the beginning.
        manager = GameInitializeManager::Instance();
        ASSERT_TRUE(manager);
        manager->InitializationProgressChanged += [this](float p) { progress.push_back(p); };
        manager->InitializationFinished += [this] { ++finished; };
    }

    // Gives an empty name when no scene is active, so a test fails on a readable comparison
    // instead of dereferencing null.
    [[nodiscard]] static std::string ActiveSceneName() {
        auto* scene = engine::SceneManager::GetActiveScene();
        return scene ? scene->name() : "";
    }

    // LaunchGame replaces this reference on each launch, but nothing resets `progress` and
    // `finished`. A test that launches several times would see their values add up.
    engine::Ref<GameInitializeManager> manager;
    std::vector<float> progress;
    int finished = 0;
};

TEST_F(StartupChainTest, OnlineChainReportsEveryStepOpensTheGameAndSendsElevenEvents) {
    LaunchGame();
    EXPECT_EQ(ActiveSceneName(), "Loading");
    StepSeconds(5);

    EXPECT_EQ(finished, 1);
    EXPECT_EQ(ActiveSceneName(), "Game");
    ASSERT_TRUE(manager);  // survives the scene change
    EXPECT_TRUE(manager->gameObject()->scene()->IsPersistent());
    // Eleven steps are planned, yet the counter below rests at 10 when the start is over, and
    // IsReady is already true then. Readiness therefore must not be tested as counter equal to
    // total.
    EXPECT_EQ(manager->TotalSteps(), 11);
    // A module's name stays in this list only while its step is outstanding, so an empty list
    // means that every step was counted. The test of the non-essential ads step relies on the same
    // rule.
    EXPECT_TRUE(manager->Modules().empty());
    EXPECT_EQ(GameInitializeManager::InitializationProgress(), 10);
    EXPECT_TRUE(GameInitializeManager::IsReady());

    ASSERT_FALSE(progress.empty());
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    // The last reported value is 10.9 / 11, about 0.991: the bar stops just short of full even
    // after a complete start.
    EXPECT_FLOAT_EQ(progress.back(), 10.9f / 11.0f);
    for (float p : progress) EXPECT_LE(p, 1.0f);

    for (const char* step : {"PlayerDataManager", "Packrill", "Skyvane", "Adhaven", "Vibrator"})
        EXPECT_TRUE(logs.Contains(std::string(step) + " initialized in ")) << step;
    // The duration between these two pieces of text varies from run to run, so the line is matched
    // in two parts around it.
    EXPECT_TRUE(logs.Contains("GameInitialization initialized in "));
    EXPECT_TRUE(logs.Contains("seconds: Initialized"));

    // Both back-ends must receive the same events in the same order, each with its own complete
    // set.
    for (const char* sdk : {"firebase", "engine"}) {
        EXPECT_EQ(StartupEvents(sdk), kStartupEvents) << sdk;
        const auto lines = StartupOutbox(sdk);
        ASSERT_EQ(lines.size(), kStartupEvents.size());
        for (const auto& line : lines) {
            EXPECT_EQ(line["params"]["InitializationResult"], "Initialized") << line.dump();
            EXPECT_TRUE(line["params"]["Duration"].is_number_float()) << line.dump();
        }
    }
    // Attribution gets no start-up events (the shown banner's paid impression may reach it).
    EXPECT_TRUE(StartupEvents("adjust").empty());
}

TEST_F(StartupChainTest, OfflineDeviceStillOpensTheGameAndSendsHeldEventsOnceOnline) {
    // The device is offline from 0 s and gets a network at 8 s. The checks in the middle of the
    // test run at 0.5 + 4.5 = 5 s, well inside the offline stretch.
    SetDeviceProfile(R"({"reachability": [{"at": 0, "value": 0}, {"at": 8, "value": 2}]})");
    // With this switch on, Pingley fails without being started: its duration is logged as 0
    // seconds and its "Initializing..." line must be absent.
    LaunchGame([](GameConfig& c) { c.IsInternetRequiredForPingley = true; });
    // Offline the game's own consent prompt asks; the player presses OK.
    StepSeconds(0.5);
    auto prompt = engine::FindObjectOfType<DetailedConsentView>();
    ASSERT_TRUE(prompt);
    prompt->okButton->Press();
    StepSeconds(4.5);

    EXPECT_EQ(finished, 1);
    EXPECT_EQ(ActiveSceneName(), "Game");
    EXPECT_TRUE(logs.Contains("Pingley initialized in 0 seconds: FailedToInitialize"));
    EXPECT_FALSE(logs.Contains("Pingley: Initializing..."));
    // When steps fail, the overall result is not a plain "FailedToInitialize" but a string of step
    // codes, each closed by a bar. The codes are searched one by one, so their order is not
    // checked here.
    const std::string& result = manager->GameInitializationEventData().Result;
    for (const char* failed : {"2|", "3|", "4|", "7|", "8|", "10|"})
        EXPECT_NE(result.find(failed), std::string::npos) << result;
    EXPECT_TRUE(logs.Contains("GameInitialization initialized in "));
    EXPECT_TRUE(logs.Contains("seconds: " + result));
    // The startup events are held until the network returns (the game scene's own level
    // analytics may go out meanwhile).
    EXPECT_TRUE(StartupEvents("firebase").empty());
    // Stricter than the check before it: this back-end may hold no event at all while offline, not
    // merely no start-up event.
    EXPECT_TRUE(OutboxEvents("engine").empty());

    // Moves the clock from 5 s to 11 s, which leaves three seconds after the network's return for
    // the held events to go out. They must arrive complete and in their original order.
    StepSeconds(6);  // the network returns at 8 s; the cloud bridge restarts
    EXPECT_EQ(StartupEvents("firebase"), kStartupEvents);
    EXPECT_EQ(StartupEvents("engine"), kStartupEvents);
    const auto lines = StartupOutbox("firebase");
    ASSERT_EQ(lines.size(), kStartupEvents.size());
    EXPECT_EQ(lines[7]["params"]["InitializationResult"], "FailedToInitialize");  // Pingley
    EXPECT_EQ(lines[7]["params"]["Duration"], 0.0);
    // The closing event carries the same string of step codes as the manager's own event data, so
    // analytics shows which steps failed.
    EXPECT_EQ(lines.back()["params"]["InitializationResult"], result);
}

// Each case stores a number, or none, and asks a configuration whether this installation sends. It
// sends when the number is at most the ratio: 0.7 against 0.5 does not, 0.3 does, and equality
// counts as sending, even at zero.
TEST_F(StartupChainTest, SendRatioUsesTheInstallationsSavedNumber) {
    struct Case {
        const char* name;
        bool saved;
        float savedValue;
        double ratio;
        bool sends;
    };
    // With nothing saved the drawn number is unknown, so that case uses the full ratio of 1.0, for
    // which the answer does not depend on the draw.
    const Case cases[] = {
        {"saved number above the ratio", true, 0.7f, 0.5, false},
        {"saved number below the ratio", true, 0.3f, 0.5, true},
        {"ratio equal to the number", true, 0.5f, 0.5, true},
        {"zero ratio, zero number", true, 0.0f, 0.0, true},
        {"nothing saved, full ratio", false, 0, 1.0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Launch();
        // Wipes the number left by the previous case; otherwise the case with nothing saved would
        // read an old one and never draw.
        engine::Preferences::DeleteAll();
        if (c.saved)
            engine::Preferences::SetFloat(
                GameConfig::PlayerPrefGameInitializationAnalyticsSendRatioRandom, c.savedValue);
        GameConfig config;
        config.GameInitializationAnalyticsSendRatio = c.ratio;
        EXPECT_EQ(config.SendGameInitializationAnalytics(), c.sends);
        const float drawn = config._gameInitializationRandom;
        EXPECT_GE(drawn, 0.0f);
        if (c.saved) {
            EXPECT_EQ(drawn, c.savedValue);
        }
        // Drawn once per installation: saved, and read back by the next configuration.
        EXPECT_EQ(engine::Preferences::GetFloat(
                      GameConfig::PlayerPrefGameInitializationAnalyticsSendRatioRandom, -1),
                  drawn);
        // A second configuration object stands for the next start. It must reach the same decision
        // from the saved number, or an installation could switch between sending and not sending.
        GameConfig next;
        next.GameInitializationAnalyticsSendRatio = c.ratio;
        EXPECT_EQ(next.SendGameInitializationAnalytics(), c.sends);
        EXPECT_EQ(next._gameInitializationRandom, drawn);
        Quit();
    }
}

TEST_F(StartupChainTest, DevicesOutsideTheRatioSendNoStartupAnalyticsButStillStart) {
    LaunchGame([](GameConfig& c) { c.GameInitializationAnalyticsSendRatio = 0.25; });
    // Must be saved before the first StepSeconds, while the start-up has not yet finished. The
    // number 0.5 lies above the ratio 0.25, which puts this device outside the sending group.
    engine::Preferences::SetFloat(GameConfig::PlayerPrefGameInitializationAnalyticsSendRatioRandom,
                                  0.5f);
    StepSeconds(5);
    EXPECT_EQ(ActiveSceneName(), "Game");
    EXPECT_TRUE(logs.Contains("GameInitialization initialized in "));
    EXPECT_TRUE(StartupEvents("firebase").empty());
}

TEST_F(StartupChainTest, NonEssentialAdsStepCountsWhenRemoteSettingsReport) {
    LaunchGame([](GameConfig& c) { c.IsAdhavenInitializationEssential = false; });
    // Looks at the list at the moment of the call, so the callbacks below record the state at
    // their own time and not the state at the end.
    auto adsListed = [this] {
        const auto& m = manager->Modules();
        return std::find(m.begin(), m.end(), "Adhaven") != m.end();
    };
    // Haptics start right after remote settings report; the ads module starts last.
    std::optional<bool> listedAtHaptics;
    // A value the counter cannot have: if the ads callback never ran, the comparison with 10 fails
    // instead of passing by accident.
    int progressAtAds = -1;
    Vibrator::Instance().WhenReady([&](InitializationResult) { listedAtHaptics = adsListed(); });
    Adhaven::Instance().WhenReady([&](InitializationResult) {
        progressAtAds = GameInitializeManager::InitializationProgress();
    });
    StepSeconds(5);
    ASSERT_TRUE(listedAtHaptics.has_value());
    EXPECT_FALSE(*listedAtHaptics);
    EXPECT_EQ(progressAtAds, 10);  // already counted before the ads module reported
    EXPECT_EQ(GameInitializeManager::InitializationProgress(), 10);  // and not again after
    EXPECT_EQ(ActiveSceneName(), "Game");
    const auto events = OutboxEvents("firebase");
    // Counting the step early must neither suppress the ads module's own event nor send it twice.
    EXPECT_EQ(std::count(events.begin(), events.end(), "Adhaven_Initialization"), 1);
    // Ends the game while the locals that the callbacks capture by reference still exist.
    Quit();
}

TEST_F(StartupChainTest, TesterDeviceCheckOpensTheConsoleOnlyForListedIds) {
    struct Case {
        const char* name;
        const char* adId;
        bool checkOn;
        const char* line;  // expected Debug line, or none
        bool console;
    };
    // The last case uses a listed id with the check off, so its silence can only come from the
    // switch and not from the id.
    const Case cases[] = {
        {"listed id", "tester-1", true,
         "Ad Id is in the testers list. Opening mediation debug panel.", true},
        {"unknown id", "someone-else", true, "Ad Id isn't in the testers list.", false},
        {"empty id", "", true, "Ad ID is invalid.", false},
        {"check off", "tester-1", false, nullptr, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case is a fresh install: remote settings would otherwise keep
        // the previous case's switches from their cache.
        std::filesystem::remove(DataDir() / "prefs.json");
        // The profile has to be set before the launch, since the start-up reads the advertising id
        // from it.
        SetDeviceProfile(std::string(R"({"advertisingId": ")") + c.adId + R"("})");
        LaunchGame([&c](GameConfig& config) {
            config.OpenDebugMenuOnTestDevices = c.checkOn;
            config.TestDeviceIds = {"tester-0", "tester-1"};
        });
        StepSeconds(4);  // remote settings wait for both providers
        // Goes through all three possible lines in each case: the expected one must be present and
        // the other two absent. The null test comes first because comparing a string with a null
        // pointer is undefined.
        for (const char* line : {"Ad Id is in the testers list. Opening mediation debug panel.",
                                 "Ad Id isn't in the testers list.", "Ad ID is invalid."})
            EXPECT_EQ(logs.Contains(std::string("GameInitializeManager: ") + line),
                      c.line != nullptr && std::string(line) == c.line)
                << line;
        EXPECT_EQ(engine::DebugConsole::IsInitialized(), c.console);
        Quit();
        // Cleared after Quit, so lines logged during shutdown go as well. A leftover line would
        // break the next case's check that the other messages are absent.
        logs.Clear();
    }
}

TEST_F(StartupChainTest, CustomStepsHoldTheStartUntilTheGameReportsThem) {
    LaunchGame([](GameConfig& c) { c.CustomProcesses = {"Tutorial", "Store"}; });
    int waiting = 0;
    manager->StartedWaitingForCustomProcesses += [&] { ++waiting; };
    StepSeconds(4);
    // The eleven built-in steps plus the two custom ones.
    EXPECT_EQ(manager->TotalSteps(), 13);
    EXPECT_EQ(waiting, 1);
    EXPECT_TRUE(logs.Contains("Custom Process Status:\nTutorial-Waiting\nStore-Waiting"));
    EXPECT_EQ(finished, 0);
    EXPECT_EQ(ActiveSceneName(), "Loading");

    // A failed report still completes the step: the counter goes from the 10 of a plain start to
    // 11. The later success is logged but neither counts again nor clears the failure.
    manager->OnCustomProcessInitializationCompleted("Store",
                                                    InitializationResult::FailedToInitialize, 1.5);
    manager->OnCustomProcessInitializationCompleted("Store", InitializationResult::Initialized, 2);
    EXPECT_EQ(GameInitializeManager::InitializationProgress(),
              11);  // the second report moves nothing
    EXPECT_TRUE(logs.Contains("Store initialized in 1.5 seconds: FailedToInitialize"));
    EXPECT_TRUE(logs.Contains("Store initialized in 2 seconds: Initialized"));
    // Gives the manager time to open the game too early; with "Tutorial" still outstanding the
    // loading scene must stay.
    StepSeconds(1);
    EXPECT_EQ(ActiveSceneName(), "Loading");

    manager->OnCustomProcessInitializationCompleted("Tutorial", InitializationResult::Initialized,
                                                    0.5);
    StepSeconds(1);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(ActiveSceneName(), "Game");
    // "Store" has index 1 in CustomProcesses and its first report was a failure, which gives
    // "C1|". "Tutorial", at index 0, succeeded and leaves no code.
    EXPECT_EQ(manager->GameInitializationEventData().Result, "C1|");
    Quit();
}

TEST_F(StartupChainTest, FirstSessionIsDecidedOnceThePlayerRecordIsReady) {
    LaunchGame();
    // The starting values are the opposite of the expected ones, so a callback that never ran
    // cannot satisfy the checks.
    bool called = false, firstOrUpdated = false, updated = true;
    manager->WhenFirstSessionDecided([&](bool first, bool up, const std::string&) {
        called = true;
        firstOrUpdated = first;
        updated = up;
    });
    // Registering must not answer on the spot: the decision needs the player record, which is not
    // ready until the game has stepped.
    EXPECT_FALSE(called);
    StepSeconds(1);
    EXPECT_TRUE(called);
    EXPECT_TRUE(firstOrUpdated);  // a fresh data folder is a first session
    EXPECT_FALSE(updated);
    Quit();
}

}  // namespace
namespace {

/// An analytics back-end whose start answers after `kSlowStart` seconds of
/// real time, which makes the analytics module's start-up step asynchronous.
constexpr double kSlowStart = 0.75;
// Passes itself to its base as the template argument, which gives it its own Instance(). It takes
// part in the analytics module's start but delivers nothing, so the outboxes checked below hold
// only what the other back-ends sent.
class SlowAnalyticsService
    : public QuorvaleGames::CountwiseModule::AnalyticsBackend<SlowAnalyticsService> {
public:
    using AnalyticsBackend::Initialize;
    [[nodiscard]] const QuorvaleGames::Utilities::ILog& Logger() const override {
        return QuorvaleGames::Utilities::LogManager::GetLogger("Countwise-Slow");
    }
    void SendCustom(const std::string&,
                    const QuorvaleGames::CountwiseModule::OptionalParameters&) override {}

protected:
    // Starts the routine and returns at once with no result set. The module's step stays open
    // until Answer calls the setter.
    void Initialize(QuorvaleGames::Rigwright::ResultSetter setResult) override {
        QuorvaleGames::Rigwright::Routines::Extensions::Start(Answer(std::move(setResult)));
    }

private:
    // Takes the setter by value because the coroutine outlives the call to Initialize; a reference
    // parameter would dangle after the first wait.
    static engine::Routine Answer(QuorvaleGames::Rigwright::ResultSetter setResult) {
        co_await engine::WaitRealtime(kSlowStart);
        setResult(InitializationResult::Initialized);
    }
};

TEST_F(StartupChainTest, AnAsynchronousStepReportsItsDurationToItsListenersAndAnalytics) {
    // Registered in the hook before the first scene, so the analytics module already knows this
    // back-end when its step begins and has to wait for it.
    LaunchGame([](GameConfig&) { SlowAnalyticsService::Instance().RegisterToModule(); });
    std::optional<double> heard;
    QuorvaleGames::CountwiseModule::Countwise::Instance().WhenReady([&](InitializationResult) {
        // Read inside the callback on purpose: the duration must already be set when listeners are
        // told, not only some time later.
        heard = QuorvaleGames::CountwiseModule::Countwise::Instance().InitializationDuration();
    });
    StepSeconds(5);
    ASSERT_EQ(ActiveSceneName(), "Game");

    ASSERT_TRUE(heard.has_value());
    // Frames end the wait: at least the back-end's time, at most one frame more.
    EXPECT_GE(*heard, kSlowStart);
    // The bounds are 0.75 s inclusive and 0.85 s exclusive; the extra 0.1 s is the allowance for
    // the frame that ends the wait.
    EXPECT_LT(*heard, kSlowStart + 0.1);
    EXPECT_TRUE(logs.Contains("Countwise initialized in "));
    EXPECT_FALSE(logs.Contains("Countwise initialized in 0 seconds"));
    std::optional<double> sent;
    for (const auto& line : Outbox("firebase"))
        if (line["event"] == "Countwise_Initialization")
            sent = line["params"]["Duration"].get<double>();
    ASSERT_TRUE(sent.has_value());
    // Listeners and analytics must report one and the same measurement, so the two values are
    // compared for equality and not against a tolerance of their own.
    EXPECT_DOUBLE_EQ(*sent, *heard);
}

}  // namespace
