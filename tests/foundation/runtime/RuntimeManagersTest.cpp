// Runtime managers: the global save event, the pause state, reachability
// polling and the offline module restart it drives, named time-outs and the
// routine host.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/Asset.h"
#include "engine/core/Exceptions.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "foundation/Foundation.h"
#include "foundation/framework/Module.h"
#include "foundation/runtime/GlobalEventsManager.h"
#include "foundation/runtime/InternetConnectionManager.h"
#include "foundation/runtime/LogManager.h"
#include "foundation/runtime/Logger.h"
#include "foundation/runtime/PauseStateManager.h"
#include "foundation/runtime/RoutineManager.h"
#include "foundation/runtime/TimeoutManager.h"
#include "support/EngineTest.h"

namespace runtime_managers_test {

using engine::NetworkReachability;
using QuorvaleGames::Rigwright::GlobalEventsManager;
using QuorvaleGames::Rigwright::InitializationResult;
using QuorvaleGames::Rigwright::InternetConnectionManager;
using QuorvaleGames::Rigwright::PauseStateManager;
using QuorvaleGames::Rigwright::ResultSetter;
using QuorvaleGames::Rigwright::TimeoutManager;
namespace Routines = QuorvaleGames::Rigwright::Routines;

// The fixed start of the reachability line; the new value's name follows directly.
const std::string kReachabilityLine = "Internet Reachability changed to: ";
// Reachability lines are tagged with the manager's object name.
const std::string kManagerObject = "[InternetConnectionManager]";

// With the hooks, the launch itself brings up the managers: their objects can be found and the
// first reachability poll has run before the test continues.
void RegisterWithHooks(engine::TypeRegistry& types, engine::LoadHooks& hooks) {
    foundation::RegisterFoundationTypes(types);
    foundation::RegisterFoundationHooks(hooks);
}

// Leaves the hooks out, so that the first reachability read happens in the test and not during the
// launch.
void RegisterTypesOnly(engine::TypeRegistry& types, engine::LoadHooks&) {
    foundation::RegisterFoundationTypes(types);
}

/// A reachability timeline for the device profile: {at, value} pairs.
std::string ReachabilityProfile(const std::vector<std::pair<double, int>>& timeline) {
    // The pair {0, 1} becomes an entry with "at" 0.000000 and "value" 1, because to_string prints
    // a double with six decimals. An empty timeline gives an empty array.
    std::string json = R"({"reachability": [)";
    for (std::size_t i = 0; i < timeline.size(); ++i) {
        // Puts the comma before each entry except the first, so none trails at the end.
        if (i) json += ",";
        json += R"({"at": )" + std::to_string(timeline[i].first) + R"(, "value": )" +
                std::to_string(timeline[i].second) + "}";
    }
    return json + "]}";
}

class RuntimeManagersTest : public testing_support::EngineTest {
protected:
    void LaunchApp() { Launch(RegisterWithHooks); }
    // Real time keeps running when the time scale is 0, which the polling and time-out tests
    // depend on.
    [[nodiscard]] static double Now() { return engine::Time::realtimeSinceStartupAsDouble(); }
};

// ---- global save event and pause state --------------------------------------------------

TEST_F(RuntimeManagersTest, SaveIsRaisedOnceGoingToTheBackgroundOnceComingBackAndOnQuit) {
    LaunchApp();
    ASSERT_TRUE(engine::FindGameObject("Global Events Manager"));
    int saves = 0;
    // The handler refers to the local counter, and Quit() still raises the event, so the app has
    // to quit while the counter exists.
    GlobalEventsManager::Save().Subscribe([&] { ++saves; });
    EXPECT_EQ(saves, 0) << "subscribing raises nothing";

    auto& engine = engine::Engine::Get();
    // Losing focus and pausing arrive as a pair but count as one departure, hence one save. The
    // reversed pair below counts as one return and raises the second.
    engine.SendFocus(false);
    engine.SendPause(true);
    EXPECT_EQ(saves, 1);
    EXPECT_TRUE(PauseStateManager::Paused().Value());
    engine.SendPause(false);
    engine.SendFocus(true);
    EXPECT_EQ(saves, 2);
    EXPECT_FALSE(PauseStateManager::Paused().Value());

    // A background spell is a departure and a return, so it adds two saves and takes the count
    // from 2 to 4. Quitting adds the fifth.
    engine.RunBackgroundSpell(30);
    EXPECT_EQ(saves, 4);
    Quit();
    EXPECT_EQ(saves, 5);
}

TEST_F(RuntimeManagersTest, DeviceProfileBackgroundSpellsRunAtTheirRealTime) {
    // The second entry has text where a time belongs. It is reported in the log while the first
    // entry still runs.
    SetDeviceProfile(R"({"background": [{"at": 1.0, "seconds": 30}, {"at": "soon"}]})");
    LaunchApp();
    int saves = 0;
    std::vector<bool> pauses;
    GlobalEventsManager::Save().Subscribe([&] { ++saves; });
    // Calls flagged as initial are left out, so the list holds only real changes: true on leaving,
    // false on coming back.
    PauseStateManager::Paused().Subscribe([&](bool initial, bool paused) {
        if (!initial) pauses.push_back(paused);
    });
    // 0.9 s is just before the spell at 1.0 s. The next 0.2 s crosses it, and the 30 s spent away
    // then carry the clock to at least 31.
    StepSeconds(0.9);
    EXPECT_EQ(saves, 0);
    StepSeconds(0.2);
    EXPECT_EQ(saves, 2);
    EXPECT_EQ(pauses, (std::vector<bool>{true, false}));
    EXPECT_GE(Now(), 31.0);
    EXPECT_TRUE(logs.Contains("a background entry needs"));
    Quit();  // handlers above capture locals; quit before they go out of scope
}

TEST_F(RuntimeManagersTest, PauseFollowsTheExternalGetterAndRefusesANullOne) {
    LaunchApp();
    bool external = false;
    // From here on the getter decides the pause state; the engine's focus and pause signals only
    // cause it to be read.
    PauseStateManager::SetExternalPauseStateGetter([&] { return external; });
    int saves = 0;
    GlobalEventsManager::Save().Subscribe([&] { ++saves; });
    auto& engine = engine::Engine::Get();
    engine.SendFocus(false);
    engine.SendPause(true);
    EXPECT_FALSE(PauseStateManager::Paused().Value()) << "the getter says not paused";
    // No save either, which shows that saving follows the resulting pause state and not the raw
    // signals.
    EXPECT_EQ(saves, 0);

    try {
        // The refusal must come before the stored getter is replaced, because the lines after this
        // block still depend on the old one.
        PauseStateManager::SetExternalPauseStateGetter(nullptr);
        FAIL() << "a null getter must be refused";
    } catch (const engine::ArgumentNullException& e) {
        EXPECT_EQ(e.ParamName(), "externalPauseStateGetter");
        EXPECT_EQ(e.Message(),
                  "You cannot set a null external pause state getter (Parameter "
                  "'externalPauseStateGetter')");
    }
    // The previous getter stays.
    external = true;
    // Changing the variable alone is not enough. Another signal makes the manager read the getter
    // again, and the change to paused raises the single save.
    engine.SendPause(true);
    EXPECT_TRUE(PauseStateManager::Paused().Value());
    EXPECT_EQ(saves, 1);
    Quit();  // handlers above capture locals; quit before they go out of scope
}

// ---- reachability -------------------------------------------------------------------------

TEST_F(RuntimeManagersTest, FirstReadSamplesWithoutEventAndTheFirstPollKeepsQuiet) {
    // In these profiles 0 stands for not reachable, 1 for the carrier network and 2 for the local
    // network.
    SetDeviceProfile(ReachabilityProfile({{0, 1}}));
    Launch(RegisterTypesOnly);
    std::vector<NetworkReachability> changes;
    // Subscribed before the first read, so an event raised by that read would be recorded.
    InternetConnectionManager::NetworkReachabilityChanged() +=
        [&](NetworkReachability r) { changes.push_back(r); };
    EXPECT_EQ(InternetConnectionManager::NetworkReachability(),
              NetworkReachability::ReachableViaCarrierDataNetwork);
    // Asking for the instance brings up the polling. Its first sample equals the value just read,
    // so there is neither an event nor a line in the next five seconds.
    ASSERT_TRUE(InternetConnectionManager::Instance());
    StepSeconds(5);
    EXPECT_TRUE(changes.empty());
    EXPECT_FALSE(logs.Contains(kReachabilityLine));
    Quit();  // handlers above capture locals; quit before they go out of scope
}

TEST_F(RuntimeManagersTest, PollingReportsEveryChangeWithinTwoRealSecondsEventBeforeDebugLine) {
    // After the initial 2 there are three real changes, at 3, 7.5 and 11 s. The entry at 14 s
    // repeats 0 and must stay unnoticed.
    SetDeviceProfile(ReachabilityProfile({{0, 2}, {3, 1}, {7.5, 2}, {11, 0}, {14, 0}}));
    LaunchApp();
    // This line is written during the launch, before the handler below exists. That is why the
    // test ends with four lines but only three recorded changes.
    EXPECT_EQ(logs.Count(kReachabilityLine + "ReachableViaLocalAreaNetwork"), 1)
        << "the poll's first sample is stored with an event";
    engine::Time::SetTimeScale(0);  // real time drives the polling

    struct Change {
        NetworkReachability value;
        double at;
        int linesBefore;
    };
    std::vector<Change> changes;
    InternetConnectionManager::NetworkReachabilityChanged() += [&](NetworkReachability r) {
        // Counts the lines at the moment of the event. The change at 3 s sees only the launch
        // line, so change i must see i + 1 lines; one more would mean the line came first.
        changes.push_back({r, Now(), logs.Count(kReachabilityLine)});
    };
    // 16 s leaves two seconds after the last entry at 14 s, enough for a poll to sample the
    // repeated value.
    StepSeconds(16);

    const std::vector<std::pair<NetworkReachability, double>> expected = {
        {NetworkReachability::ReachableViaCarrierDataNetwork, 3},
        {NetworkReachability::ReachableViaLocalAreaNetwork, 7.5},
        {NetworkReachability::NotReachable, 11}};
    ASSERT_EQ(changes.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(changes[i].value, expected[i].first);
        EXPECT_GE(changes[i].at, expected[i].second);
        // A change is noticed at the next poll, at most two seconds later. The small extra only
        // absorbs rounding in the clock.
        EXPECT_LE(changes[i].at, expected[i].second + 2.0 + 1e-6);
        EXPECT_EQ(changes[i].linesBefore, static_cast<int>(i) + 1) << "event before its line";
    }
    EXPECT_EQ(InternetConnectionManager::NetworkReachability(), NetworkReachability::NotReachable);

    std::vector<std::string> lines;
    for (const auto& e : logs.Entries()) {
        if (e.text.find(kReachabilityLine) == std::string::npos) continue;
        EXPECT_EQ(e.tag, kManagerObject);
        EXPECT_EQ(e.type, engine::LogType::Log);
        // Cuts at the newline to drop the bracketed identifier that the logger appends.
        lines.push_back(e.text.substr(0, e.text.find('\n')));
    }
    EXPECT_EQ(lines, (std::vector<std::string>{kReachabilityLine + "ReachableViaLocalAreaNetwork",
                                               kReachabilityLine + "ReachableViaCarrierDataNetwork",
                                               kReachabilityLine + "ReachableViaLocalAreaNetwork",
                                               kReachabilityLine + "NotReachable"}));
    Quit();  // handlers above capture locals; quit before they go out of scope
}

TEST_F(RuntimeManagersTest, AThrowingListenerDoesNotEndThePolling) {
    SetDeviceProfile(ReachabilityProfile({{0, 2}, {1, 0}, {5, 2}}));
    LaunchApp();
    std::vector<NetworkReachability> seen;
    InternetConnectionManager::NetworkReachabilityChanged() += [&](NetworkReachability r) {
        seen.push_back(r);
        // Throws after recording. The second value can only be seen if polling went on after the
        // first failure, and each failure is logged once.
        throw engine::InvalidOperationException("listener failed");
    };
    StepSeconds(8);
    EXPECT_EQ(seen, (std::vector<NetworkReachability>{
                        NetworkReachability::NotReachable,
                        NetworkReachability::ReachableViaLocalAreaNetwork}));
    EXPECT_EQ(logs.Count("listener failed"), 2);
    Quit();  // handlers above capture locals; quit before they go out of scope
}

// ---- a module that starts offline --------------------------------------------------------

class BeaconConfig : public QuorvaleGames::Rigwright::ModuleConfig {
public:
    [[nodiscard]] bool Enabled() const override { return true; }
    // Ignores the request, so Enabled() stays true whatever the framework asks.
    void SetEnabled(bool) override {}
    // This is what makes a start without a network wait for a connection.
    [[nodiscard]] bool InternetRequired() const override { return true; }
};
// An empty type for the module's third template argument.
struct NoDebugger {};

class Beacon : public QuorvaleGames::Rigwright::Module<Beacon, BeaconConfig, NoDebugger> {
public:
    using Module::Initialize;
    // Gives the module its own logger name, so its lines start with "Beacon:".
    [[nodiscard]] const QuorvaleGames::Utilities::ILog& Logger() const override {
        return QuorvaleGames::Utilities::LogManager::GetLogger("Beacon");
    }
    int starts = 0;

protected:
    // Declaring this overload hides the parameterless Initialize of the base, which the
    // using-declaration above brings back. The test calls that one, and it reaches this method
    // only when the module may start.
    void Initialize(ResultSetter setResult) override {
        ++starts;
        // Reports the result at once, so the module is ready as soon as this call returns.
        setResult(InitializationResult::Initialized);
    }
};

TEST_F(RuntimeManagersTest, ModuleStartedOfflineStartsLateWhenTheDeviceGoesOnline) {
    SetDeviceProfile(ReachabilityProfile({{0, 0}, {3, 2}}));
    LaunchApp();
    // The config is added before the module is first touched, since it holds the answer that a
    // network is required.
    engine::Resources::Add("Config/BeaconConfig", std::make_shared<BeaconConfig>());
    auto& beacon = Beacon::Instance();
    int initialized = 0;
    // Registered before the start attempt and kept through the offline phase, so it fires once
    // when the late start succeeds.
    beacon.WhenInitialized([&] { ++initialized; });
    beacon.Initialize();
    EXPECT_TRUE(logs.Contains("Beacon: App is offline, will initialize again after being online."));
    EXPECT_EQ(beacon.starts, 0);

    // The network appears at 3 s, but the polls fall on 2 s and 4 s. At 3.9 s nothing has happened
    // yet; 0.2 s later the poll at 4 s has started the module.
    StepSeconds(3.9);
    EXPECT_EQ(beacon.starts, 0) << "the poll has not seen the network yet";
    StepSeconds(0.2);
    EXPECT_EQ(beacon.starts, 1);
    EXPECT_TRUE(beacon.LateInitialized());
    EXPECT_TRUE(beacon.Ready());
    EXPECT_EQ(initialized, 1);

    // Within the change: the module restarts inside the event, before the Debug line.
    const auto lines = logs.Lines();
    // Optional indexes keep "not found" distinct from position 0, so a missing line fails the
    // assertion instead of passing the comparison.
    std::optional<std::size_t> late, changed;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].starts_with("Beacon: LateInitializing...")) late = i;
        if (lines[i].find(kReachabilityLine + "ReachableViaLocalAreaNetwork") != std::string::npos)
            changed = i;
    }
    ASSERT_TRUE(late && changed);
    EXPECT_LT(*late, *changed);

    // Several more polls pass with the network unchanged, and the module must not start again.
    StepSeconds(6);
    EXPECT_EQ(beacon.starts, 1);
    EXPECT_EQ(initialized, 1);
    Quit();  // handlers above capture locals; quit before they go out of scope
}

// ---- time-out contexts ---------------------------------------------------------------------

class TimeoutTest : public RuntimeManagersTest {
protected:
    // The app must be running before the time scale is set and the manager is fetched.
    void SetUp() override {
        RuntimeManagersTest::SetUp();
        LaunchApp();
        engine::Time::SetTimeScale(0);  // the waits are real time
        timeouts = TimeoutManager::Instance();
    }
    engine::Ref<TimeoutManager> timeouts;
};

/// A listener with identity: the same object and method listens once.
struct Listener {
    int calls = 0;
    std::vector<double> at;
    void OnTimeout() {
        ++calls;
        at.push_back(engine::Time::realtimeSinceStartupAsDouble());
    }
    // Builds a callback from the object and the method, so two calls on one listener give
    // callbacks that compare equal. Duplicate detection and removal depend on that; a lambda would
    // not offer such an identity.
    TimeoutManager::Callback Callback() { return {this, &Listener::OnTimeout}; }
};

TEST_F(TimeoutTest, ListeningOnAnUnknownNameStartsTheDefaultWaitAndCallsEachListenerOnce) {
    Listener first, second;
    // The first call creates the context. The repeated registration is ignored and the second
    // listener is removed again, which leaves one listener.
    timeouts->StartListeningForTimeout("Consent", first.Callback());
    timeouts->StartListeningForTimeout("Consent", first.Callback());
    timeouts->StartListeningForTimeout("Consent", second.Callback());
    timeouts->StopListeningForTimeout("Consent", second.Callback());
    ASSERT_TRUE(timeouts->Context("Consent"));
    EXPECT_EQ(timeouts->Context("Consent")->ListenerCount(), 1u);

    // 9.9 s is just inside the default wait of ten seconds; the next 0.2 s passes it.
    StepSeconds(9.9);
    EXPECT_EQ(first.calls, 0);
    EXPECT_FALSE(timeouts->HasTimedOut("Consent"));
    StepSeconds(0.2);
    EXPECT_EQ(first.calls, 1);
    EXPECT_EQ(second.calls, 0);
    EXPECT_TRUE(timeouts->HasTimedOut("Consent"));
    // Listeners are dropped once called, so a later wait under the same name cannot call them
    // again.
    EXPECT_EQ(timeouts->Context("Consent")->ListenerCount(), 0u);

    // After the time-out a listener is called at once and not kept.
    Listener late;
    timeouts->StartListeningForTimeout("Consent", late.Callback());
    EXPECT_EQ(late.calls, 1);
    EXPECT_EQ(timeouts->Context("Consent")->ListenerCount(), 0u);
    StepSeconds(20);
    EXPECT_EQ(first.calls, 1);
    EXPECT_EQ(late.calls, 1);
    // Exact comparison works because 10 has an exact float value.
    EXPECT_EQ(TimeoutManager::DefaultTimeout, 10.0f);
    EXPECT_STREQ(TimeoutManager::InitializationContext, "InitializationContext");
}

TEST_F(TimeoutTest, ReCreatingAContextKeepsTheRunningWait) {
    Listener early, late, afterReset;
    // The clock stands near zero here, so the recorded call times can be compared with 5 and 8
    // directly.
    timeouts->CreateContext("Banner", 5);
    timeouts->StartListeningForTimeout("Banner", early.Callback());
    StepSeconds(3);
    timeouts->CreateContext("Banner", 5);  // a second wait, ending at 8 s
    // Creating the context again neither ends the running wait nor marks the name as timed out.
    EXPECT_FALSE(timeouts->HasTimedOut("Banner"));

    StepSeconds(2.05);  // the first wait ends at 5 s
    ASSERT_EQ(early.calls, 1);
    // The call can come up to one frame of 1/60 s after the wait ends.
    EXPECT_NEAR(early.at[0], 5.0, 1.0 / 60 + 1e-6);
    EXPECT_TRUE(timeouts->HasTimedOut("Banner"));

    timeouts->StartListeningForTimeout("Banner", late.Callback());
    EXPECT_EQ(late.calls, 1) << "called at once, not kept";

    // Clearing the mark shows the second wait still runs.
    timeouts->ResetTimeout("Banner");
    EXPECT_FALSE(timeouts->HasTimedOut("Banner"));
    // The mark has been cleared, so this listener is kept for the second wait instead of being
    // called at once.
    timeouts->StartListeningForTimeout("Banner", afterReset.Callback());
    // The clock goes from 5.05 to 7.85 s, still before the second wait ends. The next 0.25 s
    // brings it to 8.1 s.
    StepSeconds(2.8);
    EXPECT_FALSE(timeouts->HasTimedOut("Banner"));
    StepSeconds(0.25);  // the second wait ends at 8 s
    EXPECT_TRUE(timeouts->HasTimedOut("Banner"));
    ASSERT_EQ(afterReset.calls, 1);
    EXPECT_NEAR(afterReset.at[0], 8.0, 1.0 / 60 + 1e-6);
    EXPECT_EQ(early.calls, 1);
    EXPECT_EQ(late.calls, 1);
}

TEST_F(TimeoutTest, OperationsOnUnknownNamesDoNothing) {
    Listener listener;
    // Stopping, resetting and asking must not create a context as a side effect; the null result
    // from Context() below confirms it. Only listening creates one.
    timeouts->StopListeningForTimeout("Nobody", listener.Callback());
    timeouts->ResetTimeout("Nobody");
    EXPECT_FALSE(timeouts->HasTimedOut("Nobody"));
    EXPECT_FALSE(timeouts->Context("Nobody"));
    timeouts->StartListeningForTimeout("Nobody", nullptr);  // a null listener still creates it
    EXPECT_TRUE(timeouts->Context("Nobody"));
    // The context got the default ten-second wait, and reaching its end with the null listener
    // must not fail.
    StepSeconds(10.1);
    EXPECT_TRUE(timeouts->HasTimedOut("Nobody"));
}

// ---- routine host ---------------------------------------------------------------------------

engine::Routine CountFrames(int& frames) {
    // Never finishes by itself and writes through a reference, so it has to be stopped before the
    // caller's counter goes away.
    for (;;) {
        ++frames;
        co_await engine::NextFrame();
    }
}

TEST_F(RuntimeManagersTest, RoutineHostRunsRoutinesUntilStoppedByTheirHandle) {
    LaunchApp();
    int frames = 0;
    const auto handle = Routines::Extensions::Start(CountFrames(frames));
    EXPECT_EQ(frames, 1) << "the first step runs inside Start";
    ASSERT_TRUE(handle.IsRunning());
    EXPECT_TRUE(engine::FindGameObject("[RoutineManager]"));
    // One step ran inside Start and three more frames follow, giving 1 + 3 = 4.
    Step(3);
    EXPECT_EQ(frames, 4);
    Routines::Extensions::Stop(handle);
    // Three further frames prove the stop: the counter stays at 4, and the handle can still be
    // asked for its state.
    Step(3);
    EXPECT_EQ(frames, 4);
    EXPECT_FALSE(handle.IsRunning());
}

}  // namespace runtime_managers_test
