// The module base: start rules and their log lines, offline restart, result
// listeners, timing, debug page hook.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "foundation/Foundation.h"
#include "foundation/framework/Module.h"
#include "foundation/runtime/LogManager.h"
#include "foundation/runtime/Logger.h"
#include "support/EngineTest.h"

namespace module_test {

using engine::NetworkReachability;
using QuorvaleGames::Rigwright::InitializationResult;
using QuorvaleGames::Rigwright::Module;
using QuorvaleGames::Rigwright::ModuleConfig;
using QuorvaleGames::Rigwright::ReachabilitySeam;
using QuorvaleGames::Rigwright::ResultSetter;
constexpr auto kOk = InitializationResult::Initialized;
constexpr auto kFailed = InitializationResult::FailedToInitialize;
// Has to match the id that the logger appends to its lines. LinesOf strips it, and with a
// different id the suffix would stay and the line comparisons would fail.
const std::string kId = "com.quorvalegames.scopeline";

// ---- test modules ----------------------------------------------------------------------

class ProbeConfig : public ModuleConfig {
public:
    bool enabled = true;
    [[nodiscard]] bool Enabled() const override { return enabled; }
    void SetEnabled(bool e) override { enabled = e; }
    // Runs the base first so that its fields are described too, then adds Enabled, through which a
    // packaged file can switch a module off.
    void Describe(engine::Describer& d) override {
        ModuleConfig::Describe(d);
        d.Field("Enabled", enabled);
    }
};
class LocalConfig : public ProbeConfig {
public:
    [[nodiscard]] bool InternetRequired() const override { return false; }
};
class OnlineConfig : public ProbeConfig {
public:
    [[nodiscard]] bool InternetRequired() const override { return true; }
};
// These empty classes exist for their names: a config is looked up by its type name, so a separate
// type is what gives each test module its own asset, or none.
class VibratoConfig : public LocalConfig {};   // from a packaged file, enabled
class DormantConfig : public OnlineConfig {};  // from a packaged file, disabled
class BeaconConfig : public OnlineConfig {};   // from a packaged file, needs the network
class GhostConfig : public OnlineConfig {};    // no asset anywhere
class PagedConfig : public LocalConfig {};

// Has no Initialize, so InitializeDebugger finds nothing to call on it.
struct NoDebugger {};
// The instance is a function-local static, so builds keeps counting for the life of the process
// and is not reset by a relaunch.
struct PageDebugger {
    int builds = 0;
    static PageDebugger& Instance() {
        static PageDebugger page;
        return page;
    }
    void Initialize() { ++builds; }
};

/// A module whose start work reports at once (autoResult) or when the test calls `pending`.
template <class Self, class Config, class Debugger = NoDebugger>
class ProbeModule : public Module<Self, Config, Debugger> {
public:
    using Module<Self, Config, Debugger>::Initialize;
    [[nodiscard]] const QuorvaleGames::Utilities::ILog& Logger() const override { return logger_; }

    // When empty, the start stays open until the test reports through pending. Set it before
    // Initialize, since it is read during the start.
    std::optional<InitializationResult> autoResult;
    // Filled only by a start that ran without autoResult, so call it after Initialize. It stays in
    // place after use, which lets a test report twice.
    ResultSetter pending;
    // Counts starts that reached the module's own work. One refused beforehand, such as Beacon's
    // while offline, leaves it at 0.
    int starts = 0;

protected:
    void Initialize(ResultSetter setResult) override {
        ++starts;
        if (autoResult)
            setResult(*autoResult);
        else
            pending = std::move(setResult);
    }

private:
    // The tag is the module's type name, for example "Vibrato", which is what LinesOf filters on.
    // Only a reference is kept, so the logger has to outlive the module.
    const QuorvaleGames::Utilities::Logger& logger_ =
        QuorvaleGames::Utilities::LogManager::GetLogger(engine::TypeName<Self>());
};

class Vibrato : public ProbeModule<Vibrato, VibratoConfig> {};
class Dormant : public ProbeModule<Dormant, DormantConfig> {};
class Beacon : public ProbeModule<Beacon, BeaconConfig> {};
class Ghost : public ProbeModule<Ghost, GhostConfig> {};
class Paged : public ProbeModule<Paged, PagedConfig, PageDebugger> {};

// Registers the config types that come from packaged files. GhostConfig and PagedConfig are left
// out; tests that want an asset of those types add an object by hand.
void Register(engine::TypeRegistry& types, engine::LoadHooks&) {
    foundation::RegisterFoundationTypes(types);
    types.Register<VibratoConfig>();
    types.Register<DormantConfig>();
    types.Register<BeaconConfig>();
}

class ModuleTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Launch(Register, TestData("framework"));
        // Pins the engine clock, so a start takes 0 seconds unless a test moves the clock with
        // AdvanceClock.
        engine::Time::SetUtcNow(engine::DateTime(2024, 5, 1, 12, 0, 0, engine::DateTimeKind::Utc));
        // Drops the lines written during launch, so that tests see just their own.
        logs.Clear();
    }
    /// Printed lines of one module's logger, without the bundle id suffix.
    [[nodiscard]] std::vector<std::string> LinesOf(const std::string& tag) const {
        std::vector<std::string> out;
        for (const auto& e : logs.Entries()) {
            if (e.tag != tag) continue;
            std::string text = e.text;
            // The id may or may not be followed by a space, so both endings are tried. "Config is
            // not found!" plus either ending comes out as "E Config is not found!".
            for (const std::string& suffix : {"\n[" + kId + "]", "\n[" + kId + "] "})
                if (text.ends_with(suffix)) text = text.substr(0, text.size() - suffix.size());
            // Everything that is not an error gets "I ", warnings included.
            out.push_back((e.type == engine::LogType::Error ? "E " : "I ") + text);
        }
        return out;
    }
    // Moves only the engine's UTC clock; no frames run and no real time passes.
    static void AdvanceClock(double seconds) {
        engine::Time::SetUtcNow(engine::Time::UtcNow().AddSeconds(seconds));
    }
};

// ---- start rules -----------------------------------------------------------------------

struct StartCase {
    const char* name;
    std::function<void()> start;
    std::function<InitializationResult()> ready;  // result delivered to WhenReady
    std::string tag;
    std::vector<std::string> lines;
};

// Builds a function that asks module M for its result through WhenReady. Use it after the start
// has completed: the listener writes to a local variable, so it must be answered before the
// function returns. The value -1 marks that no answer came.
template <class M>
std::function<InitializationResult()> ResultOf() {
    return [] {
        std::optional<InitializationResult> got;
        M::Instance().WhenReady([&](InitializationResult r) { got = r; });
        return got.value_or(static_cast<InitializationResult>(-1));
    };
}

TEST_F(ModuleTest, StartLinesAndResults) {
    // Being offline for all cases shows the order of the checks. Ghost and Dormant also need the
    // network, yet they report the missing config and the disabled flag, so both are checked
    // before reachability. Vibrato needs no network and starts normally.
    ReachabilitySeam::Set(NetworkReachability::NotReachable);
    const std::vector<StartCase> cases = {
        {"missing config, network not looked at",
         [] { Ghost::Instance().Initialize(); },
         ResultOf<Ghost>(),
         "Ghost",
         {"E Config is not found!",
          "I Initialization complete with result: FailedToInitialize. It took 0 seconds."}},
        {"disabled",
         [] { Dormant::Instance().Initialize(); },
         ResultOf<Dormant>(),
         "Dormant",
         {"E Dormant is not enabled!",
          "I Initialization complete with result: FailedToInitialize. It took 0 seconds."}},
        {"offline",
         [] { Beacon::Instance().Initialize(); },
         ResultOf<Beacon>(),
         "Beacon",
         {"E App is offline, will initialize again after being online.",
          "I Initialization complete with result: FailedToInitialize. It took 0 seconds."}},
        {"normal",
         [] {
             // Set first so that Initialize reports within the call and both log lines are there
             // when it returns.
             Vibrato::Instance().autoResult = kOk;
             Vibrato::Instance().Initialize();
         },
         ResultOf<Vibrato>(),
         "Vibrato",
         {"I Initializing...",
          "I Initialization complete with result: Initialized. It took 0 seconds."}},
    };
    for (const auto& c : cases) {
        logs.Clear();
        c.start();
        EXPECT_EQ(LinesOf(c.tag), c.lines) << c.name;
        // The first expected line also tells the expected result: "Initializing..." appears only
        // for the case that gets as far as its own start work.
        EXPECT_EQ(c.ready(), c.lines.front() == "I Initializing..." ? kOk : kFailed) << c.name;
    }
    EXPECT_FALSE(Ghost::Instance().Ready());
    EXPECT_TRUE(Vibrato::Instance().Ready());
    // The offline check turned Beacon away before its own start work ran.
    EXPECT_EQ(Beacon::Instance().starts, 0);
}

TEST_F(ModuleTest, ConfigIsLoadedFromTheTypeNamedAssetAndCached) {
    const auto config = Vibrato::Config();
    ASSERT_TRUE(config);
    EXPECT_TRUE(config->AutoInitialize);
    EXPECT_TRUE(config->Enabled());
    // Compares pointers, so this holds only if the second call returns the very same object.
    EXPECT_EQ(Vibrato::Config(), config);
    EXPECT_FALSE(Ghost::Config());
    // A missing asset is looked up again: one added later is found.
    engine::Resources::Add("Config/GhostConfig", std::make_shared<GhostConfig>());
    EXPECT_TRUE(Ghost::Config());
}

TEST_F(ModuleTest, OfflineStartRestartsOnceWhenTheNetworkReturns) {
    ReachabilitySeam::Set(NetworkReachability::NotReachable);
    auto& beacon = Beacon::Instance();
    std::vector<InitializationResult> earlyReady, lateReady;
    int initialized = 0;
    // Added before the start, so it waits for the first result. The one added after the failed
    // attempt is answered straight away with that failure, while WhenInitialized keeps waiting for
    // a success.
    beacon.WhenReady([&](InitializationResult r) { earlyReady.push_back(r); });
    beacon.Initialize();
    beacon.WhenReady([&](InitializationResult r) { lateReady.push_back(r); });
    beacon.WhenInitialized([&] { ++initialized; });
    EXPECT_EQ(earlyReady, std::vector<InitializationResult>{kFailed});
    EXPECT_EQ(lateReady, std::vector<InitializationResult>{kFailed});
    EXPECT_EQ(initialized, 0);
    EXPECT_FALSE(beacon.Ready());

    // A change to "not reachable" is ignored.
    ReachabilitySeam::NetworkReachabilityChanged().Invoke(NetworkReachability::NotReachable);
    EXPECT_EQ(beacon.starts, 0);

    logs.Clear();
    // Setting a reachable network raises the change event, and the module restarts itself in
    // answer; no test code calls Initialize again.
    ReachabilitySeam::Set(NetworkReachability::ReachableViaCarrierDataNetwork);
    EXPECT_EQ(LinesOf("Beacon"), std::vector<std::string>{"I LateInitializing..."});
    EXPECT_TRUE(beacon.LateInitialized());
    EXPECT_EQ(beacon.starts, 1);
    // The late start is still open here, so the module is not ready and its duration still reads
    // 0.
    EXPECT_FALSE(beacon.Ready());
    EXPECT_EQ(beacon.InitializationDuration(), 0.0);

    AdvanceClock(1.5);
    beacon.pending(kOk);
    EXPECT_EQ(LinesOf("Beacon"),
              (std::vector<std::string>{
                  "I LateInitializing...",
                  "I LateInitialization complete with result: Initialized. It took 1.5 seconds."}));
    EXPECT_EQ(initialized, 1);
    // WhenReady listeners are called once. Both already had the offline failure, so the later
    // success does not reach them; code that must learn of a late success needs WhenInitialized.
    EXPECT_EQ(earlyReady.size(), 1u);
    EXPECT_EQ(lateReady.size(), 1u);
    EXPECT_TRUE(beacon.Ready());
    EXPECT_DOUBLE_EQ(beacon.InitializationDuration(), 1.5);

    // Started for good: later network changes do nothing.
    ReachabilitySeam::Set(NetworkReachability::NotReachable);
    // The same change from unreachable to reachable that restarted the module before, now without
    // effect because it is initialized.
    ReachabilitySeam::Set(NetworkReachability::ReachableViaLocalAreaNetwork);
    EXPECT_EQ(beacon.starts, 1);
    EXPECT_EQ(initialized, 1);
}

TEST_F(ModuleTest, ASecondStartDuringOrAfterAStartOnlyLogs) {
    auto& vibrato = Vibrato::Instance();
    // With autoResult empty this start stays open, so the next call arrives in the middle of it
    // and the third one after its end. They log different errors, and starts stays at 1.
    vibrato.Initialize();
    vibrato.Initialize();
    EXPECT_EQ(vibrato.starts, 1);
    vibrato.pending(kOk);
    vibrato.Initialize();
    EXPECT_EQ(vibrato.starts, 1);
    EXPECT_EQ(LinesOf("Vibrato"),
              (std::vector<std::string>{
                  "I Initializing...", "E Already initializing!",
                  "I Initialization complete with result: Initialized. It took 0 seconds.",
                  "E Already initialized!"}));
}

TEST_F(ModuleTest, OnlyTheFirstReportOfAStartCounts) {
    auto& vibrato = Vibrato::Instance();
    std::vector<InitializationResult> ready;
    std::vector<InitializationResult> observed;
    vibrato.WhenReady([&](InitializationResult r) { ready.push_back(r); });
    vibrato.Initialize();
    // Calls flagged init are left out, so observed holds just the changes reported afterwards.
    vibrato.State().Subscribe([&](bool init, InitializationResult r) {
        if (!init) observed.push_back(r);
    });
    vibrato.pending(kOk);
    // The late contradicting report has to leave everything alone: listeners, state and the
    // completion line.
    vibrato.pending(kFailed);
    EXPECT_EQ(ready, std::vector<InitializationResult>{kOk});
    EXPECT_EQ(observed, std::vector<InitializationResult>{kOk});
    EXPECT_EQ(vibrato.State().Value(), kOk);
    EXPECT_EQ(logs.Count("Initialization complete"), 1);
}

TEST_F(ModuleTest, AFailedOwnStartStaysFailedAndHoldsWhenInitialized) {
    auto& vibrato = Vibrato::Instance();
    // A failure reported by the module's own work is final, unlike the offline refusal, which is
    // tried again when the network returns. A second Initialize is turned down with "Already
    // initialized!" even though the start failed.
    vibrato.autoResult = kFailed;
    vibrato.Initialize();
    std::optional<InitializationResult> ready;
    int initialized = 0;
    vibrato.WhenReady([&](InitializationResult r) { ready = r; });
    vibrato.WhenInitialized([&] { ++initialized; });
    EXPECT_EQ(ready, kFailed);
    EXPECT_EQ(initialized, 0);
    vibrato.Initialize();
    EXPECT_EQ(vibrato.starts, 1);
    EXPECT_EQ(initialized, 0);
    EXPECT_TRUE(logs.Contains("Vibrato: Already initialized!"));
}

TEST_F(ModuleTest, ListenersRunInOrderAndMayChainFurtherWork) {
    auto& vibrato = Vibrato::Instance();
    std::vector<std::string> order;
    vibrato.WhenReady([&](InitializationResult) {
        order.push_back("first");
        // Already completed: answered at once, inside the report.
        vibrato.WhenReady([&](InitializationResult) { order.push_back("nested"); });
    });
    // Listeners of both kinds share one order of adding, so this one runs between the two
    // WhenReady listeners and not after them.
    vibrato.WhenInitialized([&] { order.push_back("initialized"); });
    vibrato.WhenReady([&](InitializationResult) { order.push_back("third"); });
    vibrato.Initialize();
    vibrato.pending(kOk);
    EXPECT_EQ(order, (std::vector<std::string>{"first", "nested", "initialized", "third"}));
    // The module is already initialized, so the listener runs before this call returns.
    vibrato.WhenInitialized([&] { order.push_back("after"); });
    EXPECT_EQ(order.back(), "after");
}

TEST_F(ModuleTest, TheDurationIsMeasuredOnTheEngineClockUpToTheReport) {
    auto& vibrato = Vibrato::Instance();
    // Moves the clock during the report itself. In all 2.25 s pass, but the start lasted 2 s, and
    // both the property and the log line must say so.
    vibrato.WhenReady([](InitializationResult) { AdvanceClock(0.25); });
    vibrato.Initialize();
    AdvanceClock(2);
    vibrato.pending(kOk);
    // Time the listeners take is not the start's.
    EXPECT_DOUBLE_EQ(vibrato.InitializationDuration(), 2);
    EXPECT_TRUE(logs.Contains("It took 2 seconds.\n[" + kId + "] "));
}

TEST_F(ModuleTest, ListenersReadTheFinishedDurationOfAnAsynchronousStart) {
    struct Case {
        const char* name;
        std::function<void()> start;  // starts Beacon, which then reports after 1.5 s
        std::string prefix;           // of the completion line
    };
    const std::vector<Case> cases = {
        {"first start", [] { Beacon::Instance().Initialize(); }, ""},
        {"late start after the network returned",
         [] {
             ReachabilitySeam::Set(NetworkReachability::NotReachable);
             Beacon::Instance().Initialize();
             ReachabilitySeam::Set(NetworkReachability::ReachableViaLocalAreaNetwork);
         },
         "Late"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Brings back a module that has not started and a reachable network, so the first case is
        // not refused as offline.
        Relaunch();
        engine::Time::SetUtcNow(engine::DateTime(2024, 5, 1, 12, 0, 0, engine::DateTimeKind::Utc));
        auto& beacon = Beacon::Instance();
        const auto& log = QuorvaleGames::Utilities::LogManager::GetLogger("Beacon");
        c.start();
        // Cleared after the start, so that only lines written during the report are left to
        // compare.
        logs.Clear();
        std::vector<double> seen;
        // In the late case the module has already failed once, but its restart is now running, so
        // this listener waits for the new result and is not answered with the old failure.
        beacon.WhenReady([&](InitializationResult) {
            seen.push_back(beacon.InitializationDuration());
            log.Info("first listener");
        });
        beacon.WhenInitialized([&] { seen.push_back(beacon.InitializationDuration()); });
        AdvanceClock(1.5);
        beacon.pending(kOk);
        // One value from each listener: the duration is already final when the listeners run, not
        // set after them.
        EXPECT_EQ(seen, (std::vector<double>{1.5, 1.5}));
        // The listeners still run before the completion line, in the order added.
        EXPECT_EQ(LinesOf("Beacon"),
                  (std::vector<std::string>{"I first listener",
                                            "I " + c.prefix +
                                                "Initialization complete with result: "
                                                "Initialized. It took 1.5 seconds."}));
    }
}

TEST_F(ModuleTest, AThrowingStartCountsAsFailed) {
    // No packaged file holds this config. Without it the start would end at the missing config
    // check and never reach the work that throws.
    engine::Resources::Add("Config/PagedConfig", std::make_shared<PagedConfig>());
    // Start work that throws before it reports.
    struct Thrower : ProbeModule<Thrower, PagedConfig> {
        using ProbeModule::Initialize;

    protected:
        void Initialize(ResultSetter) override {
            throw engine::InvalidOperationException("sdk missing");
        }
    };
    std::optional<InitializationResult> ready;
    Thrower::Instance().WhenReady([&](InitializationResult r) { ready = r; });
    // The exception must not reach the caller; it turns into a failed result and a log line.
    EXPECT_NO_THROW(Thrower::Instance().Initialize());
    EXPECT_EQ(ready, kFailed);
    // A missing config would give the same failed result, so the message is what proves that the
    // exception was the cause.
    EXPECT_TRUE(logs.Contains("InvalidOperationException: sdk missing"));
}

TEST_F(ModuleTest, TheDebugPageIsAskedOnlyWhenItCanBuildItself) {
    Paged::InitializeDebugger();
    EXPECT_EQ(Paged::ModuleDebugger().builds, 1);
    // Also shows that a module whose page type lacks Initialize still compiles with this call.
    Vibrato::InitializeDebugger();  // a page type without Initialize: nothing to do
}

TEST_F(ModuleTest, ARelaunchStartsEveryModuleAfresh) {
    Vibrato::Instance().autoResult = kOk;
    Vibrato::Instance().Initialize();
    ASSERT_TRUE(Vibrato::Instance().Ready());
    Relaunch();
    EXPECT_FALSE(Vibrato::Instance().Ready());
    EXPECT_EQ(Vibrato::Instance().starts, 0);
    // A fresh launch has the network reachable, so online modules such as Beacon can start without
    // a call to Set first.
    EXPECT_EQ(ReachabilitySeam::NetworkReachability(),
              NetworkReachability::ReachableViaLocalAreaNetwork);
}

}  // namespace module_test
