// Level utilities: one current level at a time, the level events reaching
// every registered analytics back-end with the same level number (and
// skipping missing ones), the level counter, and the pause-aware timer.
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/Asset.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "foundation/Foundation.h"
#include "services/Services.h"
#include "services/liveops/analytics/AdjustAnalyticsService.h"
#include "services/liveops/analytics/Countwise.h"
#include "services/liveops/consent/DataUsageConsentManager.h"
#include "services/liveops/remoteconfig/Skyvane.h"
#include "startup/PlayerData.h"
#include "startup/PlayerDataManager.h"
#include "startup/Startup.h"
#include "startup/levels/LevelUtility.h"
#include "support/ConsentSupport.h"
#include "support/EngineTest.h"
#include "support/Outbox.h"

namespace level_utilities_test {
namespace {

using namespace QuorvaleGames::CountwiseModule;
using QuorvaleGames::DataUsageConsent::DataUsageConsentConfig;
using QuorvaleGames::DataUsageConsent::DataUsageConsentManager;
using QuorvaleGames::GameUtilities::Managers::PlayerDataManager;
using QuorvaleGames::GameUtilities::Models::LevelBase;
using QuorvaleGames::GameUtilities::Models::PlayerData;
using QuorvaleGames::GameUtilities::Utilities::LevelUtility;
using QuorvaleGames::SkyvaneModule::Skyvane;
using testing_support::Outbox;

// Tests launch through LaunchAnalytics, which names no asset folder. The configuration assets are
// therefore built in code and added to the resources by hand.
class LevelUtilitiesTest : public testing_support::EngineTest {
protected:
    /// Launches with the player record started and the analytics module
    /// started over the built-in back-ends (all of them, or only attribution).
    void LaunchAnalytics(bool allBackEnds) {
        // `allBackEnds` is captured by value because the base fixture keeps this function for
        // Relaunch, long after the parameter is gone.
        Launch([allBackEnds](engine::TypeRegistry& types, engine::LoadHooks& hooks) {
            foundation::RegisterFoundationTypes(types);
            services::RegisterServicesTypes(types);
            startup::RegisterStartupTypes(types);
            foundation::RegisterFoundationHooks(hooks);
            if (allBackEnds) services::RegisterServicesEarlyHooks(hooks);
        });
        // Without the early hooks no built-in back-end is registered. Adding this one by hand
        // leaves the other two missing, which is the case the skipping test needs.
        if (!allBackEnds) AdjustAnalyticsService::Instance().RegisterToModule();
        // The configurations go into the resources before the Initialize calls below, so that each
        // module finds its own when it starts.
        auto countwise = std::make_shared<CountwiseConfig>();
        // The prefix of the tagged event names: a start of level 5 is sent as "level_5_start".
        countwise->DefaultLevelEventTag = "level_";
        engine::Resources::Add("Config/CountwiseConfig", countwise);
        auto adjustSettings = std::make_shared<AdjustAnalyticsServiceConfig>();
        adjustSettings->androidAppToken = "test-app-token";
        engine::Resources::Add("Config/AdjustAnalyticsServiceConfig", adjustSettings);
        engine::Resources::Add("Config/DataUsageConsentConfig",
                               testing_support::LocalLookupConsentConfig());
        PlayerDataManager::Instance().Initialize();
        // Analytics waits for consent and remote settings (which fail here: no provider).
        DataUsageConsentManager::Instance().Initialize();
        Skyvane::Instance().Initialize();
        // Started after consent and remote settings, since it waits for both to answer. The loop
        // below then steps up to 600 frames and stops at the first one that finds it ready.
        Countwise::Instance().Initialize();
        // Consent answers once the platform's layer is dismissed.
        for (int i = 0; i < 600 && !Countwise::Instance().Ready(); ++i) Step();
    }
};

// ---- level events ------------------------------------------------------------------

TEST_F(LevelUtilitiesTest, LevelEventsCarryTheGivenLevelToEveryBackEnd) {
    LaunchAnalytics(true);
    // The stored counter is 1 while 5 and 6 are sent, so an event that took its number from the
    // counter would show up at once.
    ASSERT_EQ(PlayerData::Level(), 1u);  // the stored counter differs from the level sent

    LevelUtility::LevelStartExtraParameters() = AnalyticsParameters{{"mode", "story"}};
    LevelUtility::SendLevelStartEvents(5);
    LevelUtility::SendLevelCompleteEvents(5);
    LevelUtility::SendLevelFailEvents(6);
    // Sending the start empties the parameters; left in place, they would be attached to the next
    // level's start too.
    EXPECT_FALSE(LevelUtility::LevelStartExtraParameters().has_value());

    const auto adjust = Outbox("adjust");
    ASSERT_EQ(adjust.size(), 3u);
    EXPECT_EQ(adjust[0]["event"], "level_5_start");
    EXPECT_EQ(adjust[0]["params"]["mode"], "story");
    EXPECT_EQ(adjust[1]["event"], "level_5_complete");
    EXPECT_TRUE(adjust[1]["params"].empty());  // the start's parameters were used once
    EXPECT_EQ(adjust[2]["event"], "level_6_fail");

    // This back-end gets no separate complete and fail events. Both arrive as "level_end", told
    // apart by `success`, which is the text "True" or "False" and not a JSON boolean.
    const auto cloud = Outbox("firebase");
    ASSERT_EQ(cloud.size(), 3u);
    EXPECT_EQ(cloud[0]["event"], "level_start");
    EXPECT_EQ(cloud[0]["params"]["level_name"], "level5");
    EXPECT_EQ(cloud[1]["event"], "level_end");
    EXPECT_EQ(cloud[1]["params"]["success"], "True");
    EXPECT_EQ(cloud[2]["params"]["level_name"], "level6");
    EXPECT_EQ(cloud[2]["params"]["success"], "False");

    // Here the level number stays a number in `levelIndex`, where the back-end above receives it
    // as the text "level5".
    const auto engineEvents = Outbox("engine");
    ASSERT_EQ(engineEvents.size(), 3u);
    EXPECT_EQ(engineEvents[0]["event"], "levelStart");
    EXPECT_EQ(engineEvents[0]["params"]["levelIndex"], 5);
    EXPECT_EQ(engineEvents[0]["params"]["mode"], "story");
    EXPECT_EQ(engineEvents[1]["event"], "levelComplete");
    EXPECT_EQ(engineEvents[1]["params"]["levelIndex"], 5);
    EXPECT_EQ(engineEvents[2]["event"], "levelFail");
    EXPECT_EQ(engineEvents[2]["params"]["levelIndex"], 6);
}

TEST_F(LevelUtilitiesTest, AMissingBackEndIsSkippedAndTheOthersStillSend) {
    LaunchAnalytics(false);
    LevelUtility::SendLevelStartEvents(3);
    // The first argument decides whether events are sent. The number comes from the stored
    // counter, which goes from 1 to 2, so the event is "level_2_up" even though a start for level
    // 3 was sent just before.
    LevelUtility::LevelUp(true, false);

    const auto adjust = Outbox("adjust");
    ASSERT_EQ(adjust.size(), 2u);
    EXPECT_EQ(adjust[0]["event"], "level_3_start");
    EXPECT_EQ(adjust[1]["event"], "level_2_up");
    // One notice for each send: the level start and the level up make two for each missing
    // back-end.
    EXPECT_EQ(logs.Count("IFirebaseAnalyticsService is not registered"), 2);
    EXPECT_EQ(logs.Count("IEngineAnalyticsService is not registered"), 2);
}

TEST_F(LevelUtilitiesTest, LevelUpCountsSendsTheNewLevelAndAlwaysClearsItsParameters) {
    LaunchAnalytics(true);
    LevelUtility::LevelUpExtraParameters() = AnalyticsParameters{{"coins", 40}};
    // With sending off the counter still goes from 1 to 2, and the parameters are dropped unsent.
    // Otherwise these 40 coins could turn up in the next level-up.
    LevelUtility::LevelUp(false, false);
    EXPECT_EQ(PlayerData::Level(), 2u);
    EXPECT_FALSE(LevelUtility::LevelUpExtraParameters().has_value());
    EXPECT_TRUE(Outbox("adjust").empty());

    LevelUtility::LevelUpExtraParameters() = AnalyticsParameters{{"coins", 50}};
    LevelUtility::LevelUp(true, false);
    EXPECT_TRUE(logs.Contains("Level is now 3"));
    // The first entry is already level 3, which confirms that the silent step to level 2 sent
    // nothing.
    EXPECT_EQ(Outbox("adjust").at(0)["event"], "level_3_up");
    EXPECT_EQ(Outbox("firebase").at(0)["params"]["level"], 3);
    // 50 is the value set for this level-up; the 40 of the silent one is gone.
    EXPECT_EQ(Outbox("firebase").at(0)["params"]["coins"], 50);
    EXPECT_EQ(Outbox("engine").at(0)["params"]["levelIndex"], 3);
    EXPECT_FALSE(LevelUtility::LevelUpExtraParameters().has_value());
}

// ---- current level -----------------------------------------------------------------

TEST_F(LevelUtilitiesTest, OneLevelIsCurrentUntilItsUnloadCompletes) {
    LaunchAnalytics(true);
    EXPECT_EQ(LevelUtility::CurrentLevel(), nullptr);
    // With no current level the call only logs, and both callbacks may be null.
    LevelUtility::UnloadCurrentLevel(nullptr, nullptr);
    EXPECT_TRUE(logs.Contains("CurrentLevel is already null"));

    auto first = std::make_shared<LevelBase>();
    int loading = 0;
    LevelUtility::LoadLevel(first, nullptr, [&] { ++loading; });
    // Refused while `first` is current: its start callback is not called, so `loading` stays at 1.
    LevelUtility::LoadLevel(std::make_shared<LevelBase>(), nullptr, [&] { ++loading; });
    EXPECT_TRUE(logs.Contains("Current Level is not unloaded!"));
    EXPECT_EQ(LevelUtility::CurrentLevel(), first);
    EXPECT_EQ(loading, 1);

    bool unloaded = false;
    // A plain LevelBase has nothing of its own to unload, so the callback is kept until UnLoaded()
    // is called on it.
    LevelUtility::UnloadCurrentLevel([&] { unloaded = true; }, nullptr);
    EXPECT_EQ(LevelUtility::CurrentLevel(), first);  // a plain level completes only when told
    // Ends the unload: it runs the callback handed over above and frees the place of the current
    // level.
    first->UnLoaded();
    EXPECT_TRUE(unloaded);
    EXPECT_EQ(LevelUtility::CurrentLevel(), nullptr);
}

// ---- timer -------------------------------------------------------------------------

TEST_F(LevelUtilitiesTest, TimerLeavesOutThePausedTime) {
    LaunchAnalytics(true);
    const engine::DateTime t0(2026, 3, 1, 12, 0, 0, engine::DateTimeKind::Utc);
    // Sets the clock to a moment counted from t0, not from the previous call, so the numbers below
    // are points on one time line.
    auto at = [&](double seconds) { engine::Time::SetUtcNow(t0.AddSeconds(seconds)); };

    at(0);
    LevelUtility::StartLevelTimer();
    at(10);
    engine::Engine::Get().SendPause(true);
    at(40);
    engine::Engine::Get().SendPause(false);
    EXPECT_TRUE(logs.Contains("Level had been paused for"));
    at(100);
    // The wall clock also runs on by itself between the steps: allow for that.
    EXPECT_NEAR(LevelUtility::StopLevelTimer(), 70.0, 0.5);
    EXPECT_TRUE(logs.Contains("Timer has stopped at"));
    // Exactly zero: the first stop ended the timer, so the second has nothing to measure.
    EXPECT_EQ(LevelUtility::StopLevelTimer(), 0.0);
}

TEST_F(LevelUtilitiesTest, APauseOpenAtTheStopCountsUpToTheStopAndNotIntoTheNextLevel) {
    LaunchAnalytics(true);
    const engine::DateTime t0(2026, 3, 1, 12, 0, 0, engine::DateTimeKind::Utc);
    auto at = [&](double seconds) { engine::Time::SetUtcNow(t0.AddSeconds(seconds)); };

    // Level 1: played 10 s, paused at 10 s and still paused when it stops at 100 s.
    at(0);
    LevelUtility::StartLevelTimer();
    at(10);
    engine::Engine::Get().SendPause(true);
    at(100);
    // The pause has no end yet and is counted up to the stop: 100 s less the 90 s from 10 to 100
    // leaves 10.
    EXPECT_NEAR(LevelUtility::StopLevelTimer(), 10.0, 0.5);

    // Level 2 starts while the old pause is still open (the pause ends only now).
    at(200);
    LevelUtility::StartLevelTimer();
    at(230);
    engine::Engine::Get().SendPause(false);
    at(260);
    // Level 2 runs from 200 to 260 and keeps all 60 s. The pause that ends at 230 began in level
    // 1; taking off even its part after 200 would give 30.
    EXPECT_NEAR(LevelUtility::StopLevelTimer(), 60.0, 0.5) << "the old pause is not level 2's";

    // Level 3 restarts without a stop: the pause of the first try is left out.
    at(290);
    LevelUtility::StartLevelTimer();
    at(300);
    engine::Engine::Get().SendPause(true);
    at(310);
    engine::Engine::Get().SendPause(false);
    at(320);
    // Starting again without a stop moves the start from 290 to 320 and forgets the 10 s pause
    // between 300 and 310.
    LevelUtility::StartLevelTimer();
    at(350);
    engine::Engine::Get().SendPause(true);
    at(355);
    engine::Engine::Get().SendPause(false);
    at(380);
    // 320 to 380 is 60 s, less the 5 s pause from 350 to 355, which makes 55. Had the first try's
    // pause been kept, the result would be 45.
    EXPECT_NEAR(LevelUtility::StopLevelTimer(), 55.0, 0.5);
}

TEST_F(LevelUtilitiesTest, StopBeforeAnyStartReturnsZero) {
    LaunchAnalytics(true);
    // With no start to measure from, the stop logs a notice and returns zero instead of a time
    // span.
    EXPECT_EQ(LevelUtility::StopLevelTimer(), 0.0);
    EXPECT_TRUE(logs.Contains("Timer has not been started."));
}

}  // namespace
}  // namespace level_utilities_test
