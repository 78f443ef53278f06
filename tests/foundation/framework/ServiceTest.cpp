// Module back-ends: start lines, the holding queue of calls made before the
// start, local-clock timing, single instance per back-end type.

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "foundation/framework/Module.h"
#include "foundation/framework/Service.h"
#include "foundation/runtime/LogManager.h"
#include "foundation/runtime/Logger.h"
#include "support/EngineTest.h"

namespace service_test {

using QuorvaleGames::Rigwright::InitializationResult;
using QuorvaleGames::Rigwright::Module;
using QuorvaleGames::Rigwright::ModuleConfig;
using QuorvaleGames::Rigwright::ResultSetter;
using QuorvaleGames::Rigwright::Service;
constexpr auto kOk = InitializationResult::Initialized;
constexpr auto kFailed = InitializationResult::FailedToInitialize;
// The back-end's log texts end with this id in brackets; Lines() removes it before the comparison.
const std::string kId = "com.quorvalegames.scopeline";

// ---- a module with one registry of back-ends -------------------------------------------

class TallyConfig : public ModuleConfig {
public:
    bool enabled = true;
    [[nodiscard]] bool Enabled() const override { return enabled; }
    void SetEnabled(bool e) override { enabled = e; }
    [[nodiscard]] bool InternetRequired() const override { return true; }
};
// Fills the third template argument of Module and Service; the tests need nothing from it, so it
// stays empty.
struct NoDebugger {};

class Tally : public Module<Tally, TallyConfig, NoDebugger> {
public:
    using Module::Initialize;
    [[nodiscard]] const QuorvaleGames::Utilities::ILog& Logger() const override {
        return QuorvaleGames::Utilities::LogManager::GetLogger("Tally");
    }
    // Addresses of the registered back-ends, kept untyped because the tests compare them for
    // identity alone. The list owns nothing.
    std::vector<const void*> services;

protected:
    // Reports before returning, so the module itself never stays in a pending start, unlike the
    // back-end below.
    void Initialize(ResultSetter setResult) override { setResult(kOk); }
};

/// A back-end whose start reports when the test calls `pending`.
class TallyAttribution : public Service<TallyAttribution, Tally, TallyConfig, NoDebugger> {
public:
    using Service::Initialize;
    [[nodiscard]] const QuorvaleGames::Utilities::ILog& Logger() const override {
        return QuorvaleGames::Utilities::LogManager::GetLogger("Tally-Attribution");
    }
    // Appends the back-end's address to the list of its module; each call adds an entry, so
    // registering once gives exactly one.
    void RegisterToModule() override { Module().services.push_back(&Instance()); }

    /// A public operation wrapped in the holding queue, as the back-ends do.
    void SendCustom(const std::string& name) {
        // The name is captured by value because the call may run long after SendCustom has
        // returned. The second argument is the label that the "will be invoked" and "invoked" log
        // lines carry.
        WhenInitialized([this, name] { sent.push_back(name); }, "SendCustom");
    }

    ResultSetter pending;
    // Names in the order in which the operations really ran, which shows whether held calls keep
    // the order they were made in.
    std::vector<std::string> sent;
    int starts = 0;

protected:
    void Initialize(ResultSetter setResult) override {
        ++starts;
        // Keeping the setter leaves the start open until the test calls pending, so clock changes
        // and further calls can be placed between start and report.
        pending = std::move(setResult);
    }
};

class ServiceTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Launch();
        // The clock is pinned so that durations depend on what a test adds: without AdvanceClock a
        // start takes exactly 0 seconds.
        engine::Time::SetUtcNow(engine::DateTime(2024, 5, 1, 12, 0, 0, engine::DateTimeKind::Utc));
        logs.Clear();
    }
    /// The back-end's printed lines with a severity mark, without the bundle id suffix.
    [[nodiscard]] std::vector<std::string> Lines() const {
        std::vector<std::string> out;
        for (const auto& e : logs.Entries()) {
            if (e.tag != "Tally-Attribution") continue;
            std::string text = e.text;
            for (const std::string& suffix : {"\n[" + kId + "]", "\n[" + kId + "] "})
                if (text.ends_with(suffix)) text = text.substr(0, text.size() - suffix.size());
            // Warnings have their own mark here, because the notice that a call is being held is
            // logged as a warning.
            const char* mark = e.type == engine::LogType::Error     ? "E "
                               : e.type == engine::LogType::Warning ? "W "
                                                                    : "I ";
            out.push_back(mark + text);
        }
        return out;
    }
    // Moves on from the current set time, so calls add up: from 12:00:00, steps of 1.5 and 0.5
    // seconds lead to 12:00:02.
    static void AdvanceClock(double seconds) {
        engine::Time::SetUtcNow(engine::Time::UtcNow().AddSeconds(seconds));
    }
};

TEST_F(ServiceTest, ACallMadeBeforeTheStartIsHeldUntilItSucceeds) {
    auto& service = TallyAttribution::Instance();
    service.SendCustom("level_start");
    service.Initialize();
    // Starting is not enough to let a call through: this one, made while the result is pending, is
    // held like the one before the start.
    service.SendCustom("level_end");
    EXPECT_TRUE(service.sent.empty());
    EXPECT_FALSE(service.Ready());

    AdvanceClock(1.5);
    service.pending(kOk);
    EXPECT_EQ(service.sent, (std::vector<std::string>{"level_start", "level_end"}));
    // The held calls run before the Status line is written, in the order they were made. The
    // duration is the 1.5 seconds the clock moved between Initialize and the report.
    EXPECT_EQ(Lines(), (std::vector<std::string>{
                           "W SendCustom will be invoked after successful initialization",
                           "I Initializing...",
                           "W SendCustom will be invoked after successful initialization",
                           "I SendCustom invoked after successful initialization",
                           "I SendCustom invoked after successful initialization",
                           "I Status: Initialized. It took 1.5 seconds.",
                       }));

    // Ready: calls run at once and quietly; held ones never run twice.
    logs.Clear();
    service.SendCustom("purchase");
    EXPECT_EQ(service.sent, (std::vector<std::string>{"level_start", "level_end", "purchase"}));
    EXPECT_TRUE(Lines().empty());
    EXPECT_TRUE(service.Ready());
    EXPECT_EQ(service.InitializationResult(), kOk);
}

TEST_F(ServiceTest, AFailedStartKeepsItsHeldCallsForever) {
    auto& service = TallyAttribution::Instance();
    int unnamed = 0;
    service.SendCustom("level_start");
    // The empty label suppresses the log line but not the holding, so this call is missing from
    // the expected lines and is counted through unnamed instead.
    service.WhenInitialized([&] { ++unnamed; }, "");  // held without a line
    service.Initialize();
    service.pending(kFailed);
    service.pending(kOk);  // a second report of the same start does not count
    service.SendCustom("level_end");
    std::optional<InitializationResult> ready;
    // Registered after the report, so it runs at once and receives the first result,
    // FailedToInitialize, not the later Initialized.
    service.WhenReady([&](InitializationResult r) { ready = r; });
    service.Initialize();  // no restart

    EXPECT_EQ(ready, kFailed);
    EXPECT_TRUE(service.sent.empty());
    EXPECT_EQ(unnamed, 0);
    EXPECT_EQ(service.starts, 1);
    EXPECT_FALSE(service.Ready());
    EXPECT_EQ(service.InitializationResult(), kFailed);
    // A call made after the failure still logs that it will be invoked after a success, although
    // no restart follows. The later Initialize is refused with "Already initialized!", as a failed
    // start counts as finished.
    EXPECT_EQ(Lines(), (std::vector<std::string>{
                           "W SendCustom will be invoked after successful initialization",
                           "I Initializing...",
                           "I Status: FailedToInitialize. It took 0 seconds.",
                           "W SendCustom will be invoked after successful initialization",
                           "E Already initialized!",
                       }));
}

TEST_F(ServiceTest, ASecondStartDuringTheStartOnlyLogs) {
    auto& service = TallyAttribution::Instance();
    std::vector<InitializationResult> ready;
    service.WhenReady([&](InitializationResult r) { ready.push_back(r); });
    service.Initialize();
    service.Initialize();
    service.pending(kOk);
    // The refused second call does not reach the back-end's own start, so pending still belongs to
    // the first one.
    EXPECT_EQ(service.starts, 1);
    EXPECT_EQ(ready, std::vector<InitializationResult>{kOk});
    EXPECT_EQ(Lines(), (std::vector<std::string>{
                           "I Initializing...",
                           "E Already initializing!",
                           "I Status: Initialized. It took 0 seconds.",
                       }));
}

TEST_F(ServiceTest, TheDurationFollowsTheLocalClock) {
    auto& service = TallyAttribution::Instance();
    service.Initialize();
    EXPECT_EQ(service.Duration(), 0.0);
    // The local clock moves an hour on (a time-zone change) as well as 2 s.
    AdvanceClock(2);
    // The duration is the difference of local wall-clock times, so the offset counts too: 2
    // seconds plus 3600 for the hour gives 3602.
    engine::Time::SetUtcOffset(engine::TimeSpan::FromHours(1));
    service.pending(kOk);
    EXPECT_DOUBLE_EQ(service.Duration(), 3602);
    EXPECT_TRUE(logs.Contains("Status: Initialized. It took 3602 seconds."));
}

TEST_F(ServiceTest, ListenersReadTheFinishedDurationOfAnAsynchronousStart) {
    auto& service = TallyAttribution::Instance();
    std::vector<double> seen;
    // Reads the duration and then moves the clock, so that a duration still running while
    // callbacks are called would give 2 instead of 1.5 to whatever reads it next.
    service.WhenReady([&](InitializationResult) {
        seen.push_back(service.Duration());
        AdvanceClock(0.5);  // not counted: the start has reported
    });
    service.WhenInitialized([&] { seen.push_back(service.Duration()); }, "SendCustom");
    service.Initialize();
    AdvanceClock(1.5);
    service.pending(kOk);
    // The duration is fixed when the result is reported, before listeners are called; both
    // callbacks and the Status line therefore show 1.5.
    EXPECT_EQ(seen, (std::vector<double>{1.5, 1.5}));
    EXPECT_EQ(Lines(), (std::vector<std::string>{
                           "W SendCustom will be invoked after successful initialization",
                           "I Initializing...",
                           "I SendCustom invoked after successful initialization",
                           "I Status: Initialized. It took 1.5 seconds.",
                       }));
}

TEST_F(ServiceTest, OneInstancePerBackEndTypeRegisteredWithItsModule) {
    auto& service = TallyAttribution::Instance();
    engine::Resources::Add("Config/TallyConfig", std::make_shared<TallyConfig>());
    EXPECT_EQ(&TallyAttribution::Instance(), &service);
    EXPECT_EQ(&TallyAttribution::Module(), &Tally::Instance());
    // The back-end reaches its module and the module's config through static calls, and both must
    // lead to the same objects as asking Tally directly.
    EXPECT_EQ(TallyAttribution::ModuleConfig(), Tally::Config());
    service.RegisterToModule();
    EXPECT_EQ(Tally::Instance().services, std::vector<const void*>{&service});

    service.Initialize();
    service.pending(kOk);
    // A relaunch replaces back-end and module alike. The checks below ask Instance() again,
    // because service refers to the object of the previous launch.
    Relaunch();
    EXPECT_FALSE(TallyAttribution::Instance().Ready());
    EXPECT_EQ(TallyAttribution::Instance().starts, 0);
    EXPECT_TRUE(Tally::Instance().services.empty());
}

}  // namespace service_test
