// Module debug pages: built 5 s of real time after the request only when the
// console is running then, standard entries in priority order, the optional
// group's expand, collapse and refresh.

#include <algorithm>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/debug/DebugConsole.h"
#include "foundation/framework/Module.h"
#include "foundation/framework/ModuleDebugger.h"
#include "foundation/runtime/LogManager.h"
#include "foundation/runtime/Logger.h"
#include "support/EngineTest.h"

namespace module_debugger_test {

using engine::DebugConsole;
using QuorvaleGames::Rigwright::InitializationResult;
using QuorvaleGames::Rigwright::Module;
using QuorvaleGames::Rigwright::ModuleConfig;
using QuorvaleGames::Rigwright::ModuleDebugger;
using QuorvaleGames::Rigwright::ResultSetter;
using Strings = std::vector<std::string>;
// Base that Priority() measures negative sort priorities from, so an entry at the very bottom of
// the int range prints as "min+0" instead of a ten-digit number.
constexpr int kMin = std::numeric_limits<int>::min();

class GaugeConfig : public ModuleConfig {
public:
    // Starts out true, so "Enabled" reads True on the page whenever a config asset was added; with
    // no asset it reads False.
    bool enabled = true;
    [[nodiscard]] bool Enabled() const override { return enabled; }
    void SetEnabled(bool e) override { enabled = e; }
    [[nodiscard]] bool InternetRequired() const override { return false; }
};

// Declared ahead because the two classes name each other: Gauge passes GaugeDebugger as a template
// argument, and GaugeDebugger's base takes Gauge.
class GaugeDebugger;

class Gauge : public Module<Gauge, GaugeConfig, GaugeDebugger> {
public:
    using Module::Initialize;
    [[nodiscard]] const QuorvaleGames::Utilities::ILog& Logger() const override {
        return QuorvaleGames::Utilities::LogManager::GetLogger("Gauge");
    }
    // Read when the optional group is built, so a change to this list shows on the page only after
    // a refresh.
    std::vector<std::string> items{"bow", "arrow"};
    int level = 3;

protected:
    // Reports inside the call, so the module is Ready by the time a press of the Initialize button
    // returns. This override would hide the base's start method without arguments; the using
    // declaration above keeps that one callable.
    void Initialize(ResultSetter setResult) override {
        setResult(InitializationResult::Initialized);
    }
};

/// A page with one required entry of its own and optional entries that
/// follow the module's item list.
class GaugeDebugger : public ModuleDebugger<GaugeDebugger, Gauge, GaugeConfig> {
public:
    // Counts builds of the optional group, which tells a real rebuild from merely expanding
    // entries that already exist.
    int optionalBuilds = 0;

protected:
    // Calls the base version too, so that Region is added to the base's entries instead of
    // replacing them. Priority 10 puts it behind the expand or collapse button at 0 and behind the
    // whole optional group at 1 to 3.
    void InitializeRequiredParameters() override {
        ModuleDebugger::InitializeRequiredParameters();
        AddRequiredView(
            "Region", [] { return std::string("eu"); }, nullptr, 10);
    }
    void InitializeOptionalParameters() override {
        ++optionalBuilds;
        // Both lambdas go through Module() on each call and hold no copy of the value, so writing
        // 7 on the page sets level to 7 and the next read returns 7.
        AddOptionalView(
            "Level", [] { return Module().level; }, [](int v) { Module().level = v; }, 1);
        // The items share priority 2 and are listed in the order they were added: bow, then arrow.
        for (const auto& item : Module().items)
            AddOptionalView(
                item, [] { return 1; }, nullptr, 2);
        // This button belongs to the group it rebuilds, so its own entry is replaced while its
        // press is being handled.
        AddOptionalButton(
            "Refresh", [this] { RefreshOptionalContainer(); }, 3);
    }
};

// Leaves the console down after SetUp; a test brings it up at the moment it needs, since that
// timing decides whether a page is built.
class ModuleDebuggerTest : public testing_support::EngineTest {
protected:
    // The config is added after Launch because added assets do not outlive a launch. Tests that
    // call Relaunch must therefore add it again.
    void SetUp() override {
        EngineTest::SetUp();
        Launch();
        UseConfig(false);
    }
    // The asset path has to be "Config/" plus the config's type name, which is where the module
    // looks for it.
    static void UseConfig(bool autoInitialize) {
        auto config = std::make_shared<GaugeConfig>();
        config->AutoInitialize = autoInitialize;
        engine::Resources::Add("Config/GaugeConfig", config);
    }
    /// Requests the page and lets 5 s of real time and a frame pass.
    void RequestAndWait() {
        Gauge::InitializeDebugger();
        // The extra 0.1 s carries the step safely past the 5 s mark.
        StepSeconds(5.1);
    }
    /// The page's listed entries, as name or name@priority.
    [[nodiscard]] static Strings Page(bool withPriority = false) {
        Strings out;
        for (const auto& e : DebugConsole::Listing()) {
            if (e.category != "Gauge") continue;
            out.push_back(withPriority ? e.name + "@" + Priority(e.sortPriority) : e.name);
        }
        return out;
    }
    // Writes a negative priority as its distance from the smallest int, so kMin + 4 gives "min+4",
    // while 10 stays "10".
    [[nodiscard]] static std::string Priority(int p) {
        return p < 0 ? "min+" + std::to_string(static_cast<long long>(p) - kMin)
                     : std::to_string(p);
    }
    static GaugeDebugger& Debugger() { return GaugeDebugger::Instance(); }
};

TEST_F(ModuleDebuggerTest, ThePageAppearsFiveRealSecondsAfterTheRequest) {
    DebugConsole::Initialize();
    // With game time frozen, a wait counted in scaled time would never end and the page would not
    // appear.
    engine::Time::SetTimeScale(0);  // real time, not game time
    Gauge::InitializeDebugger();
    StepSeconds(4.9);
    EXPECT_TRUE(Page().empty());
    StepSeconds(0.2);
    // Entries are expected in ascending priority, and the optional group shows up only as its
    // ExpandOptions button.
    EXPECT_EQ(Page(true),
              (Strings{"Enabled@min+0", "Ready@min+1", "State@min+2", "Initialize@min+4",
                       "InitializationDuration@min+5", "ExpandOptions@0", "Region@10"}));
    // FailedToInitialize is also what State reads before any start was tried, so here it does not
    // mean that a start went wrong.
    EXPECT_EQ(DebugConsole::Dump(),
              "[Gauge]\n"
              "  Enabled = True\n"
              "  Ready = False\n"
              "  State = FailedToInitialize\n"
              "  [Initialize]\n"
              "  InitializationDuration = 0\n"
              "  [ExpandOptions]\n"
              "  Region = eu\n");

    // The entries follow the module, and the button starts it.
    EXPECT_TRUE(DebugConsole::Press("Gauge", "Initialize"));
    EXPECT_TRUE(Gauge::Instance().Ready());
    EXPECT_EQ(DebugConsole::Read("Gauge", "Ready"), engine::Value(true));
    EXPECT_EQ(DebugConsole::Read("Gauge", "State"), engine::Value("Initialized"));
    EXPECT_FALSE(DebugConsole::Write("Gauge", "Ready", engine::Value(false)));  // read-only
}

TEST_F(ModuleDebuggerTest, ThePageIsBuiltOnlyIfTheConsoleRunsWhenTheWaitEnds) {
    struct Case {
        const char* name;
        std::optional<double> consoleAt;  // seconds after the request
        bool built;
    };
    for (const Case& c : {Case{"console never up", std::nullopt, false},
                          Case{"console up during the wait", 4.0, true},
                          Case{"console up after the wait", 5.5, false}}) {
        // Gives the case a fresh console and no page left from the case before.
        Relaunch();
        UseConfig(false);
        Gauge::InitializeDebugger();
        if (c.consoleAt) {
            StepSeconds(*c.consoleAt);
            DebugConsole::Initialize();
        }
        // Ten more seconds take all three cases past the end of the 5 s wait, whenever the console
        // came up.
        StepSeconds(10);
        EXPECT_EQ(Page().empty(), !c.built) << c.name;
    }
    // Skipped, not retried; a new request builds it.
    ASSERT_TRUE(DebugConsole::IsInitialized());
    // Carries on from the last case, where the console came up at 5.5 s, too late for the page.
    // Running on with the console up shows that the skipped build is not made up later.
    StepSeconds(10);
    EXPECT_TRUE(Page().empty());
    RequestAndWait();
    // Five standard entries plus ExpandOptions and Region.
    EXPECT_EQ(Page().size(), 7u);
}

TEST_F(ModuleDebuggerTest, TheInitializeButtonIsOfferedOnlyToModulesThatDoNotStartThemselves) {
    struct Case {
        const char* name;
        std::optional<bool> autoInitialize;  // none: no configuration asset
        bool button;
        const char* enabled;
    };
    // A missing config counts as "does not start itself", so the button is offered there although
    // Enabled reads False.
    for (const Case& c : {Case{"auto", true, false, "True"}, Case{"manual", false, true, "True"},
                          Case{"no configuration", std::nullopt, true, "False"}}) {
        Relaunch();
        if (c.autoInitialize) UseConfig(*c.autoInitialize);
        DebugConsole::Initialize();
        RequestAndWait();
        const Strings page = Page();
        EXPECT_EQ(std::find(page.begin(), page.end(), "Initialize") != page.end(), c.button)
            << c.name;
        EXPECT_EQ(DebugConsole::Read("Gauge", "Enabled")->ToString(), c.enabled) << c.name;
    }
}

TEST_F(ModuleDebuggerTest, ExpandingSwapsTheExpandButtonForTheOptionalGroup) {
    DebugConsole::Initialize();
    RequestAndWait();
    const Strings collapsed = Page();
    ASSERT_TRUE(DebugConsole::Press("Gauge", "ExpandOptions"));
    // CollapseOptions takes over slot 0 from ExpandOptions, and the optional entries fall between
    // it and Region.
    EXPECT_EQ(Page(true),
              (Strings{"Enabled@min+0", "Ready@min+1", "State@min+2", "Initialize@min+4",
                       "InitializationDuration@min+5", "CollapseOptions@0", "Level@1", "bow@2",
                       "arrow@2", "Refresh@3", "Region@10"}));
    // Pressing an entry that is not on the page returns false.
    EXPECT_FALSE(DebugConsole::Press("Gauge", "ExpandOptions"));
    EXPECT_EQ(Debugger().OptionalContainer()->Entries().front().name, "CollapseOptions");

    // Optional values are live and editable.
    EXPECT_TRUE(DebugConsole::Write("Gauge", "Level", engine::Value(7)));
    EXPECT_EQ(Gauge::Instance().level, 7);
    EXPECT_EQ(DebugConsole::Read("Gauge", "Level"), engine::Value(7));

    ASSERT_TRUE(DebugConsole::Press("Gauge", "CollapseOptions"));
    EXPECT_EQ(Page(), collapsed);
    // A collapsed entry is gone for reads as well: the result is empty, not the last value.
    EXPECT_FALSE(DebugConsole::Read("Gauge", "Level").has_value());
}

TEST_F(ModuleDebuggerTest, RefreshRebuildsTheOptionalEntriesBehindTheCollapseButton) {
    // Before the page is built a refresh does nothing (and spoils nothing).
    Debugger().RefreshOptionalContainer();
    EXPECT_TRUE(Debugger().OptionalContainer()->Entries().empty());

    DebugConsole::Initialize();
    RequestAndWait();
    DebugConsole::Press("Gauge", "ExpandOptions");
    // Changed while the group is expanded, so the bow and arrow entries on the page are out of
    // date until the refresh.
    Gauge::Instance().items = {"quiver"};
    ASSERT_TRUE(DebugConsole::Press("Gauge", "Refresh"));
    // Collapsed again, then expanded with the new data and no leftovers.
    const Strings collapsed = Page();
    EXPECT_NE(std::find(collapsed.begin(), collapsed.end(), "ExpandOptions"), collapsed.end());
    EXPECT_FALSE(DebugConsole::Read("Gauge", "Level").has_value());
    DebugConsole::Press("Gauge", "ExpandOptions");
    Strings optional;
    for (const auto& e : Debugger().OptionalContainer()->Entries()) optional.push_back(e.name);
    EXPECT_EQ(optional, (Strings{"CollapseOptions", "Level", "quiver", "Refresh"}));
    // One build came with the page and one with the refresh; the two expansions added none.
    EXPECT_EQ(Debugger().optionalBuilds, 2);
}

TEST_F(ModuleDebuggerTest, FurtherRequestsBuildNothingMore) {
    DebugConsole::Initialize();
    Gauge::InitializeDebugger();
    // Lets a frame run so that the second request meets a build that is already waiting.
    Step();
    Gauge::InitializeDebugger();  // while the first build is queued
    StepSeconds(5.1);
    const Strings page = Page();
    EXPECT_EQ(page.size(), 7u);
    RequestAndWait();  // once built
    StepSeconds(5.1);
    EXPECT_EQ(Page(), page);
    // The count is 1 although the group was never expanded: optional entries are built along with
    // the page and merely shown later.
    EXPECT_EQ(Debugger().optionalBuilds, 1);
}

}  // namespace module_debugger_test
