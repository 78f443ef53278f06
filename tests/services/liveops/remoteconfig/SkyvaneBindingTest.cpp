// Remote settings over launches on one data folder: fields bound to the
// device cache and to a scripted provider, the version reset, the late start
// after an offline launch, blank keys, bad cache entries and secret fields.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Preferences.h"
#include "services/ServicesTest.h"
#include "services/liveops/remoteconfig/RemoteSetting.h"
#include "services/liveops/remoteconfig/ScriptedProvider.h"
#include "services/liveops/remoteconfig/Skyvane.h"

namespace services_test {

// Replays launches of the remote settings on one data folder and checks what reaches the asset's
// fields, the cache and the log. LaunchAndStart builds a new asset, registers it with the scripted
// provider, has consent answered and starts Skyvane. Values first flow from the asset into the
// defaults and the cache, then from the provider into the cache and the fields, and the saved
// cache feeds the next launch. The provider belongs to the fixture and outlives Quit, so each test
// that relaunches blanks it first.
enum class Mode { Calm = 0, Storm = 1, Siege = 2 };
constexpr auto EnumNames(Mode) {
    using E = engine::EnumEntry<Mode>;
    return std::array{E{Mode::Calm, "Calm"}, E{Mode::Storm, "Storm"}, E{Mode::Siege, "Siege"}};
}

namespace {

using QuorvaleGames::SkyvaneModule::Parser;
using QuorvaleGames::SkyvaneModule::RemoteSetting;
using QuorvaleGames::SkyvaneModule::SecretRemoteSetting;
using QuorvaleGames::SkyvaneModule::Skyvane;

// Cached as one JSON string. Describe's order sets the order of its keys: title, then hour, gives
// {"title":"Hello","hour":9}.
struct Banner {
    std::string title = "Hello";
    int hour = 9;
    void Describe(engine::Describer& d) {
        d.Field("title", title);
        d.Field("hour", hour);
    }
};

// Each field stands for one kind of binding: a plain number, an enum, a blank key, a JSON struct,
// a secret number and no binding at all.
class LiveTuning : public engine::Asset {
public:
    // The name becomes part of the cache id of a field with a blank key: motto is kept as
    // "LiveTuning_motto".
    LiveTuning() { SetName("LiveTuning"); }
    void Describe(engine::Describer& d) override {
        d.Field("bonus", bonus, RemoteSetting("bonus", true));
        d.Field("mode", mode, RemoteSetting("mode"));
        d.Field("motto", motto, RemoteSetting(""));
        d.Field("banner", banner, RemoteSetting("banner", true, Parser::JSON));
        d.Field("secretPart", secretPart, SecretRemoteSetting("secretPart", true));
        d.Field("unbound", unbound);
    }
    int bonus = 10;
    Mode mode = Mode::Calm;
    std::string motto = "packaged";
    Banner banner;
    // The number is long enough to be searched for in the log without matching other output by
    // chance.
    std::int64_t secretPart = 424242;
    int unbound = 1;
};

// The key map and RegisterService must use the same name, since it links a key to its provider.
constexpr const char* Provider = "Scripted";

class SkyvaneBindingTest : public ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        // motto is left out, so the first test can expect the "doesn't have a provider" line for
        // its blank key.
        for (const char* key : {"bonus", "mode", "banner", "secretPart"})
            skyvaneConfig->settingProviderMap.Set(key, Provider);
    }
    /// A launch with a fresh asset, the scripted provider, consent answered and remote settings
    /// started.
    Answer LaunchAndStart(const std::string& profile = "{}") {
        SetDeviceProfile(profile);
        LaunchServices(false);
        // With a new asset per launch, a value that survives a relaunch must have come from the
        // cache and not from the old object.
        tuning = std::make_shared<LiveTuning>();
        Skyvane::RegisterService(Provider, provider);
        Skyvane::RegisterConfig(tuning);
        // Skyvane's start waits for consent, so with consent answered first only the provider or
        // the network can hold it back.
        StartConsentAndWait();
        return Start<Skyvane>();
    }

    // The registered object itself: tests change it, or assign a blank one over it, and Skyvane
    // sees the change.
    ScriptedProvider provider;
    std::shared_ptr<LiveTuning> tuning;
};

TEST_F(SkyvaneBindingTest, FirstLaunchCachesTheAssetThenAppliesAndSavesTheProvidersValues) {
    provider.values["bonus"] = engine::Value(25);
    provider.values["mode"] = engine::Value(std::int64_t{2});  // any integer width at sync
    provider.values["banner"] = engine::Value(R"({"title": "Sale", "hour": 20})");
    // Holding the answer back leaves time to look at the state after binding and before any
    // provider value is applied.
    provider.answerAtOnce = false;
    const auto answer = LaunchAndStart();
    // Bound: the asset's own values are the defaults and the first cache.
    auto& skyvane = Skyvane::Instance();
    EXPECT_EQ(skyvane.DefaultRemoteVariables().at("bonus"), engine::Value(10));
    // An enum is recorded by its number, so Calm appears as 0.
    EXPECT_EQ(skyvane.DefaultRemoteVariables().at("mode"), engine::Value(0));
    EXPECT_EQ(skyvane.DefaultRemoteVariables().at("LiveTuning_motto"), engine::Value("packaged"));
    EXPECT_EQ(skyvane.Cache().Values().at("banner"),
              engine::Value(R"({"title":"Hello","hour":9})"));
    EXPECT_FALSE(skyvane.DefaultRemoteVariables().contains("unbound"));
    EXPECT_EQ(tuning->bonus, 10);
    EXPECT_FALSE(engine::Preferences::HasKey("Skyvane")) << "saved only after the providers answer";

    provider.Answer();
    ASSERT_TRUE(answer->has_value());
    // The first star reaches the optional, the second the result in it; the assertion above makes
    // the second one valid.
    EXPECT_EQ(**answer, InitializationResult::Initialized);
    EXPECT_EQ(tuning->bonus, 25);
    // The provider's 2 becomes Siege although it came as a 64-bit number; the next launch treats
    // the same number in the cache differently.
    EXPECT_EQ(tuning->mode, Mode::Siege);
    EXPECT_EQ(tuning->banner.title, "Sale");
    EXPECT_EQ(tuning->banner.hour, 20);
    EXPECT_EQ(tuning->motto, "packaged");
    EXPECT_TRUE(Has("Skyvane", "Remote setting field \"\" doesn't have a provider"));
    EXPECT_TRUE(Has("Skyvane", "Initialized service 1/1: Scripted; Status: Initialized"));
    EXPECT_TRUE(engine::Preferences::HasKey("Skyvane"));

    // The second launch binds from the cache before any provider answers.
    Quit();
    // This drops the scripted 25 and the "Sale" banner, so seeing them again proves that they were
    // read from the cache.
    provider = ScriptedProvider{};
    provider.answerAtOnce = false;
    LaunchAndStart();
    EXPECT_EQ(tuning->bonus, 25);
    EXPECT_EQ(tuning->banner.title, "Sale");
    // The default is now the cached 25, not the 10 that the new asset was built with.
    EXPECT_EQ(Skyvane::Instance().DefaultRemoteVariables().at("bonus"), engine::Value(25));
    // The provider's 64-bit number is no enum's stored form: the binding resets it.
    EXPECT_EQ(tuning->mode, Mode::Calm);
    EXPECT_EQ(Skyvane::Instance().Cache().Values().at("mode"), engine::Value(0));
}

TEST_F(SkyvaneBindingTest, OfflineLaunchBindsNothingUntilTheNetworkReturnsThenOnlyCaches) {
    provider.values["bonus"] = engine::Value(25);
    LaunchAndStart();
    EXPECT_EQ(tuning->bonus, 25);
    Quit();

    provider = ScriptedProvider{};
    provider.values["bonus"] = engine::Value(40);
    // The network is away at second 0 and back at second 3, so this start fails and the five
    // seconds stepped below cross the change.
    const auto answer =
        LaunchAndStart(R"({"reachability": [{"at": 0, "value": 0}, {"at": 3, "value": 2}]})");
    EXPECT_EQ(*answer, InitializationResult::FailedToInitialize);
    EXPECT_TRUE(Has("Skyvane", "App is offline, will initialize again after being online."));
    // The cache already holds 25 from the first launch, so 10 shows that an offline start doesn't
    // even bind from the cache.
    EXPECT_EQ(tuning->bonus, 10) << "nothing bound while offline";
    EXPECT_EQ(provider.starts, 0);

    StepSeconds(5);
    EXPECT_TRUE(Has("Skyvane", "LateInitializing..."));
    EXPECT_TRUE(Has("Skyvane", "LateInitialized service 1/1: Scripted; Status: Initialized"));
    EXPECT_TRUE(Has("Skyvane",
                    "Remote setting field \"bonus\" is provided by Scripted [LATE INITIALIZE - "
                    "CACHE UPDATE ONLY]"));
    EXPECT_EQ(tuning->bonus, 25) << "the cached value; the fetched one waits for the next launch";
    EXPECT_EQ(Skyvane::Instance().Cache().Values().at("bonus"), engine::Value(40));
}

TEST_F(SkyvaneBindingTest, AVersionChangeClearsTheCache) {
    provider.values["bonus"] = engine::Value(25);
    LaunchAndStart(R"({"version": "1.4.0"})");
    Quit();
    provider = ScriptedProvider{};
    // Unanswered, the provider can't supply a value that would hide whether the cached 25 was
    // dropped.
    provider.answerAtOnce = false;
    LaunchAndStart(R"({"version": "1.3.9"})");  // a downgrade too
    EXPECT_EQ(tuning->bonus, 10);
    // The cache stores the version it was written under in an entry of its own, here renewed from
    // 1.4.0 to 1.3.9.
    EXPECT_EQ(Skyvane::Instance().Cache().Values().at(Skyvane::VersionKey), engine::Value("1.3.9"));
}

TEST_F(SkyvaneBindingTest, BadCacheEntriesAreReplacedAndLogged) {
    LaunchAndStart();
    auto& cache = Skyvane::Instance().Cache();
    cache.Values()["bonus"] = engine::Value("not a number");
    cache.Values()["mode"] = engine::Value(std::int64_t{1});  // an enum cached as 64 bits
    cache.Values()["banner"] = engine::Value("{broken");
    // The edits must be saved before Quit, since the next launch reads the stored cache.
    cache.Save();
    Quit();

    provider = ScriptedProvider{};
    provider.answerAtOnce = false;
    LaunchAndStart();
    EXPECT_TRUE(logs.Contains("Re-adding bonus to cache"));
    EXPECT_TRUE(logs.Contains("Couldn't parse banner : {broken"));
    EXPECT_EQ(tuning->bonus, 10);
    EXPECT_EQ(tuning->mode, Mode::Calm);
    auto& values = Skyvane::Instance().Cache().Values();
    // Entries of the wrong kind are overwritten with the asset's values, 10 and 0, unlike the
    // unreadable JSON below.
    EXPECT_EQ(values.at("bonus"), engine::Value(10));
    EXPECT_EQ(values.at("mode"), engine::Value(0));
    EXPECT_EQ(values.at("banner"), engine::Value("{broken")) << "a bad JSON entry stays";

    // Set once binding is over, so the exception comes from the read during the update; it must
    // end as a log line and not leave Answer.
    provider.throwFor = "bonus";
    provider.Answer();
    EXPECT_TRUE(logs.Contains("Couldn't update cache"));
}

TEST_F(SkyvaneBindingTest, SecretFieldsAreBoundButNeverLogged) {
    provider.values["secretPart"] = engine::Value(std::int64_t{777001});
    LaunchAndStart();
    EXPECT_EQ(tuning->secretPart, 777001);
    // Both listings run so that the default, 424242, and the fetched 777001 each get a chance to
    // appear.
    Skyvane::Instance().LogDefaultVariables();
    Skyvane::Instance().LogCachedVariables();
    EXPECT_TRUE(Has("Skyvane",
                    "cache id: secretPart)\" is waiting for configuration with "
                    "default value: ***"));
    EXPECT_TRUE(Has("Skyvane", "secretPart = ***"));
    // An ordinary field still shows its value, so the masking belongs to the field and not to the
    // whole listing.
    EXPECT_TRUE(Has("Skyvane", "bonus = 10"));
    // Every captured line is searched, because binding and updating log as well as the two
    // listings.
    for (const auto& line : logs.Lines()) {
        EXPECT_EQ(line.find("424242"), std::string::npos) << line;
        EXPECT_EQ(line.find("777001"), std::string::npos) << line;
    }
}

}  // namespace
}  // namespace services_test

namespace services_test {
namespace {

// Found by the remote-settings fuzzer: a provider value the store cannot
// write (here an enum value rather than its number) made the whole cache
// save fail, so every fetched value was lost at the next launch.
TEST_F(SkyvaneBindingTest, AProviderValueTheStoreCannotKeepIsRefusedAndTheRestIsSaved) {
    provider.values["bonus"] = engine::Value(25);
    // The first test passes the number 2 and is accepted; this value holds the enum itself.
    provider.values["mode"] = engine::Value(Mode::Storm);
    LaunchAndStart();
    EXPECT_TRUE(Has("Skyvane", "Remote value of \"mode\" can't be cached"));
    EXPECT_EQ(tuning->bonus, 25);
    EXPECT_EQ(tuning->mode, Mode::Calm) << "the cached value stays";
    Quit();

    provider = ScriptedProvider{};
    provider.answerAtOnce = false;
    LaunchAndStart();
    EXPECT_EQ(tuning->bonus, 25) << "the fetched values were saved";
    // This is Calm's 0, cached from the asset at the first launch and untouched by the refused
    // value.
    EXPECT_EQ(Skyvane::Instance().Cache().Values().at("mode"), engine::Value(0));
}

}  // namespace
}  // namespace services_test
