// How the outside SDK stand-ins answer, as their device profiles say: one
// reader of the delay, failure and never-answers settings, and every stand-in
// reading through it under its own keys. A bad value is reported naming the
// key and changes nothing else; a stand-in that never answers schedules nothing.
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/adplatform/AdPlatformSdk.h"
#include "platform/ads/MediationSdk.h"
#include "platform/attribution/AttributionSdk.h"
#include "platform/cloud/CloudRemoteConfig.h"
#include "platform/cloud/CloudSdk.h"
#include "platform/consent/ConsentPlatform.h"
#include "platform/core/SdkSettings.h"
#include "platform/core/WorkerAnswers.h"
#include "platform/online/OnlineServices.h"
#include "platform/review/StoreReview.h"
#include "platform/social/SocialSdk.h"
#include "support/EngineTest.h"
#include "support/WrongTypes.h"

namespace {

using nlohmann::json;
using platform::AnswerSettings;
using platform::SdkSettings;

// Lets one test run the engine many times, once for each device profile it tries.
class SdkAnswersTest : public testing_support::EngineTest {
protected:
    /// Launches on `profile`, again for every case after the first.
    void LaunchOn(const json& profile) {
        // The profile is set before the launch so that the run starts with it.
        SetDeviceProfile(profile.dump());
        if (launched_)
            Relaunch();
        else
            Launch();
        launched_ = true;
        // Drops what the launch itself logged, so tests can compare the whole log with the
        // warnings they expect.
        logs.Clear();
    }

private:
    // GoogleTest builds a new fixture object for each test, so the first LaunchOn of a test
    // launches and the later ones relaunch.
    bool launched_ = false;
};

// ---- the reader ----

constexpr SdkSettings::AnswerKeys kProbeKeys{
    .delay = "waitSeconds", .fails = "breaks", .neverAnswers = "silent"};
// Neither 0 nor a value used in the test profiles, so a kept default can be told from a clamped
// delay and from one that was read.
constexpr AnswerSettings kProbeDefaults{.delaySeconds = 0.4};

// Builds the full log line from a dotted key below "sdk": "probe.waitSeconds" with "is negative;
// using 0." gives "Device profile: sdk.probe.waitSeconds is negative; using 0."
std::string Warning(const std::string& key, const std::string& problem) {
    return "Device profile: sdk." + key + " " + problem;
}

TEST_F(SdkAnswersTest, TheReaderTakesEachSettingAndKeepsTheDefaultOfOneOfTheWrongType) {
    // All three values differ from the defaults of 0.4, false and false, so a setting that was not
    // read shows up.
    const json valid = {{"waitSeconds", 1.5}, {"breaks", true}, {"silent", true}};
    LaunchOn({{"sdk", {{"probe", valid}}}});
    const auto read = SdkSettings("probe").ReadAnswer(kProbeKeys, kProbeDefaults);
    EXPECT_DOUBLE_EQ(read.delaySeconds, 1.5);
    EXPECT_TRUE(read.fails);
    EXPECT_TRUE(read.neverAnswers);
    EXPECT_EQ(logs.Count("Device profile:"), 0);

    // Every other kind in place of each value, a boolean for the delay among them.
    for (const auto& c : testing_support::WrongTypeCases(valid)) {
        if (c.key.empty()) continue;  // the section itself
        SCOPED_TRACE(c.document.dump());
        LaunchOn({{"sdk", {{"probe", c.document}}}});
        const auto wrong = SdkSettings("probe").ReadAnswer(kProbeKeys, kProbeDefaults);
        // Only the broken setting falls back; the other two must still come from the profile. With
        // "breaks" mistyped, for example, the delay is 1.5, fails is false and neverAnswers is
        // true.
        EXPECT_DOUBLE_EQ(wrong.delaySeconds, c.key == "waitSeconds" ? 0.4 : 1.5);
        EXPECT_EQ(wrong.fails, c.key != "breaks");
        EXPECT_EQ(wrong.neverAnswers, c.key != "silent");
        // Comparing the whole log shows both that the bad key is named and that nothing else is.
        EXPECT_EQ(logs.Lines(), (std::vector<std::string>{Warning("probe." + c.key,
                                                                  "has the wrong type; keeping the "
                                                                  "default.")}));
    }
}

TEST_F(SdkAnswersTest, TheReaderClampsANegativeDelayWithAWarningAndReadsOnlyTheKeysGiven) {
    struct Case {
        json section;
        SdkSettings::AnswerKeys keys;
        AnswerSettings expected;
        std::vector<std::string> warnings;
    };
    // An expected {} means a delay of 0 and both flags false. A delay of -2 is clamped to that
    // with a warning, a plain 0 gives it silently, and an empty section keeps 0.4. In the last
    // case the keys name only the delay, so even the mistyped "breaks" draws no warning.
    const Case cases[] = {
        {{{"waitSeconds", -2}},
         kProbeKeys,
         {},
         {Warning("probe.waitSeconds", "is negative; using 0.")}},
        {{{"waitSeconds", 0}}, kProbeKeys, {}, {}},
        {json::object(), kProbeKeys, kProbeDefaults, {}},
        // A stand-in without a failure or a never-answers setting ignores those keys.
        {{{"breaks", "x"}, {"silent", true}}, {.delay = "waitSeconds"}, kProbeDefaults, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.section.dump());
        LaunchOn({{"sdk", {{"probe", c.section}}}});
        const auto read = SdkSettings("probe").ReadAnswer(c.keys, kProbeDefaults);
        EXPECT_DOUBLE_EQ(read.delaySeconds, c.expected.delaySeconds);
        EXPECT_EQ(read.fails, c.expected.fails);
        EXPECT_EQ(read.neverAnswers, c.expected.neverAnswers);
        EXPECT_EQ(logs.Lines(), c.warnings);
    }
}

TEST_F(SdkAnswersTest, AnInnerSectionIsNamedByItsPathAndAMissingOneKeepsTheDefaults) {
    // Three kinds of unit are covered: u1 is an object with a mistyped delay, u2 is a number where
    // an object belongs, and u3, asked for below, is absent.
    LaunchOn({{"sdk", {{"probe", {{"units", {{"u1", {{"waitSeconds", "x"}}}, {"u2", 3}}}}}}}});
    const SdkSettings probe("probe");
    EXPECT_DOUBLE_EQ(probe.Inner("units", "u1").ReadAnswer(kProbeKeys, kProbeDefaults).delaySeconds,
                     0.4);
    EXPECT_EQ(logs.Lines(), (std::vector<std::string>{Warning("probe.units.u1.waitSeconds",
                                                              "has the wrong type; keeping the "
                                                              "default.")}));
    // Clears the warning about u1, so the final count covers only the sections that are no object
    // or are missing, which fall back silently.
    logs.Clear();
    for (const char* unit : {"u2", "u3"})  // not an object; absent
        EXPECT_DOUBLE_EQ(
            probe.Inner("units", unit).ReadAnswer(kProbeKeys, kProbeDefaults).delaySeconds, 0.4);
    // With {} as the defaults the result is 0 and not 0.4, so the fallback is what the caller
    // passed in. The outer section is absent here as well.
    EXPECT_DOUBLE_EQ(
        SdkSettings("absent").Inner("units", "u1").ReadAnswer(kProbeKeys, {}).delaySeconds, 0);
    EXPECT_EQ(logs.Count("Device profile:"), 0);
}

// ---- every stand-in through the reader ----

/// Whether the request has been answered; callable from the main thread at any time.
using Answered = std::function<bool()>;

/// Asks through `ask(done)`; the answer calls `done` on whichever thread it runs.
template <class Ask>
std::function<Answered()> ByCallback(Ask ask) {
    // Nothing is asked until the returned function is called, which a test does after launching on
    // its profile. The variadic callback lets the same flag serve answers with different parameter
    // lists.
    return [ask] {
        // Shared between the callback and the check, so an answer that arrives after the check is
        // gone still writes to live memory. Atomic because the answer may run on another thread
        // than the one that polls.
        auto called = std::make_shared<std::atomic<bool>>(false);
        ask([called](auto&&...) { *called = true; });
        return Answered([called] { return called->load(); });
    };
}

/// Asks through `ask()`, which hands out the request's task.
template <class Ask>
std::function<Answered()> ByTask(Ask ask) {
    // The task is created in the capture, so the request goes out when the check is made, and
    // polling the check later does not ask again.
    return [ask] { return Answered([task = ask()] { return task.IsCompleted(); }); };
}

struct StandIn {
    const char* name;
    std::vector<std::string> section;  // below "sdk"
    const char* delayKey;
    double defaultDelay;
    const char* neverKey;  // null: it always answers
    std::function<Answered()> ask;
    // Merged into the profile by ProfileOf, for a request that would have nothing to answer
    // without them, such as the deep link.
    json others = json::object();  // further settings the request needs
};

std::vector<StandIn> StandIns() {
    using namespace platform;
    const auto deepLink = [](auto done) {
        AttributionSdk::Config config;
        config.deferredDeeplink = done;
        AttributionSdk::Start(config);
    };
    // Subscribes before initializing, so the callback is in place whenever the answer comes.
    const auto mediationInit = [](auto done) {
        MediationSdk::SetSdkKey("key");
        MediationSdk::SubscribeInitialized(done);
        MediationSdk::Initialize();
    };
    // The unit asked for must match the last part of the row's section, "unit-1", or the load
    // would not use the settings under test.
    const auto unitLoad = [](auto done) {
        MediationSdk::SubscribeFullScreen(FullScreenKind::Interstitial, {.loaded = done});
        MediationSdk::LoadFullScreen(FullScreenKind::Interstitial, "unit-1");
    };
    // clang-format off: one stand-in a row reads as a table
    return {
        {"social init",
         {"social"},
         "initDelaySeconds",
         0.3,
         "neverAnswers",
         ByCallback([](auto done) { SocialSdk::Init(done); })},
        {"ad platform start",
         {"adplatform"},
         "initDelaySeconds",
         0.3,
         "neverAnswers",
         ByCallback([](auto done) { AdPlatformSdk::Start({}, done); })},
        {"cloud dependency check",
         {"cloud"},
         "dependencyDelaySeconds",
         0.2,
         "neverAnswers",
         ByTask([] { return CloudSdk::CheckAndFixDependenciesAsync(); })},
        {"cloud remote config fetch",
         {"cloudRemoteConfig"},
         "fetchDelaySeconds",
         0.3,
         nullptr,
         ByTask([] { return CloudRemoteConfig::FetchAsync(0); })},
        {"online services start", {"onlineServices"}, "initDelaySeconds", 0.2, nullptr, ByTask([] {
             return OnlineServices::InitializeAsync();
         })},
        {"advertising id",
         {"attribution"},
         "adIdDelaySeconds",
         0.5,
         "neverAnswers",
         ByCallback([](auto done) { AttributionSdk::RequestAdvertisingId(done); })},
        {"deferred deep link",
         {"attribution"},
         "deeplinkDelaySeconds",
         1.5,
         "neverAnswers",
         ByCallback(deepLink),
         {{"deferredDeeplink", "scopeline://gift"}, {"attributionDelaySeconds", -1}}},
        {"review request", {"storeReview"}, "requestLatency", 0.3, "neverAnswer", ByTask([] {
             return StoreReview::RequestReviewFlow();
         })},
        {"consent start", {"consent"}, "startDelaySeconds", 0.1, nullptr, ByCallback([](auto done) {
             // The same callback goes in both places, so whichever of the two is called counts as
             // the answer.
             ConsentPlatform::Instance()->Start(done, done);
         })},
        {"consent dismissal",
         {"consent"},
         "dismissDelaySeconds",
         2,
         "neverDismisses",
         ByCallback([](auto done) { ConsentPlatform::Instance()->ShowFirstLayer(0, done); })},
        {"mediation init",
         {"mediation"},
         "initDelaySeconds",
         0.3,
         "neverAnswers",
         ByCallback(mediationInit)},
        {"mediation unit load",
         {"mediation", "units", "unit-1"},
         "latencySeconds",
         0.5,
         "neverAnswers",
         ByCallback(unitLoad)},
    };
    // clang-format on
}

json ProfileOf(const StandIn& s, json settings) {
    settings.update(s.others);
    json::json_pointer at("/sdk");
    for (const auto& part : s.section) at /= part;
    json profile;
    // Indexing an empty json by pointer creates the objects along the path.
    profile[at] = std::move(settings);
    return profile;
}

// Joins the same path with dots, as the log writes it, for example
// "mediation.units.unit-1.latencySeconds".
std::string WarningOf(const StandIn& s, const char* key, const std::string& problem) {
    std::string path;
    for (const auto& part : s.section) path += part + ".";
    return Warning(path + key, problem);
}

TEST_F(SdkAnswersTest, EachStandInWarnsOfAWrongTypeAndAnswersAfterItsDefaultDelay) {
    for (const auto& s : StandIns()) {
        SCOPED_TRACE(s.name);
        json settings = {{s.delayKey, "soon"}};
        if (s.neverKey) settings[s.neverKey] = "yes";
        LaunchOn(ProfileOf(s, settings));
        const auto answered = s.ask();
        // Brackets the default delay by 0.05 s on each side: for 0.3 there is no answer at 0.25
        // and there is one at 0.35.
        StepSeconds(s.defaultDelay - 0.05);
        EXPECT_FALSE(answered());
        StepSeconds(0.1);
        EXPECT_TRUE(answered());
        // Looks for the line instead of comparing the whole log, so other lines logged during the
        // request do not matter.
        EXPECT_TRUE(
            logs.Contains(WarningOf(s, s.delayKey, "has the wrong type; keeping the default.")));
        if (s.neverKey) {
            EXPECT_TRUE(logs.Contains(
                WarningOf(s, s.neverKey, "has the wrong type; keeping the default.")));
        }
    }
}

TEST_F(SdkAnswersTest, EachStandInAnswersANegativeDelayAtOnceWithAWarning) {
    for (const auto& s : StandIns()) {
        SCOPED_TRACE(s.name);
        LaunchOn(ProfileOf(s, {{s.delayKey, -3}}));
        const auto answered = s.ask();
        // Shorter than the smallest default in the table, 0.1 s, so an answer by now cannot come
        // from a default delay used in place of 0.
        StepSeconds(0.05);
        EXPECT_TRUE(answered());
        EXPECT_TRUE(logs.Contains(WarningOf(s, s.delayKey, "is negative; using 0.")));
    }
}

TEST_F(SdkAnswersTest, AStandInThatNeverAnswersSchedulesNothingAndNeverCalls) {
    for (const auto& s : StandIns()) {
        // A row without such a key always answers, so there is nothing to check.
        if (!s.neverKey) continue;
        SCOPED_TRACE(s.name);
        LaunchOn(ProfileOf(s, {{s.delayKey, 0.2}, {s.neverKey, true}}));
        const auto answered = s.ask();
        // Checked before any time passes: an answer that was merely put off would still be counted
        // as pending here.
        EXPECT_EQ(platform::WorkerAnswers::PendingCount(), 0u);
        StepSeconds(30);
        EXPECT_FALSE(answered());
        // Both settings have the right type here, so the silence has to come from the setting and
        // not from a rejected value.
        EXPECT_EQ(logs.Count("Device profile:"), 0);
    }
}

}  // namespace
