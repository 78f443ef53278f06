#pragma once
// Fixture for the game flow on the packaged game scene: the scene and the
// player as the rail fixture loads them, recording analytics back-ends, and
// the game manager's start; helpers that win, lose and move on as a player
// would through the victory popup and the map (the map's continue is
// pressed here until the map screen lands).

#include <string>
#include <vector>

#include "engine/core/OrderedMap.h"
#include "engine/core/Value.h"
#include "services/liveops/analytics/IAnalyticsService.h"
#include "support/RailLevel.h"

namespace flow_testing {

using Params = engine::OrderedMap<std::string, engine::Value>;

/// One event as a back-end received it: kind ("start", "end", "custom"), name, parameters.
struct Sent {
    std::string kind;
    std::string name;
    std::optional<Params> params;
    bool success = false;
};

/// Records what the cloud-analytics and attribution back-ends are asked to send.
class RecordingAnalytics final : public QuorvaleGames::CountwiseModule::IFirebaseAnalyticsService {
public:
    using Optional = QuorvaleGames::CountwiseModule::OptionalParameters;
    std::vector<Sent> cloud;

    void SendCustom(const std::string& name, const Optional& p) override;
    void SendLevelStart(const std::string& name, const Optional& p) override;
    void SendLevelEnd(const std::string& name, bool success, const Optional& p) override;
    [[nodiscard]] bool Ready() const override { return true; }
    void StartService() override {}
    void WhenServiceReady(QuorvaleGames::Rigwright::ResultCallback callback) override;
    void SendAppOpen(const Optional&) override {}
    void SendAdImpression(double, const std::string&, const std::string&, const std::string&,
                          const std::string&, const std::string&, const Optional&) override {}
    void SendEarnVirtualCurrency(const std::string&, std::int64_t, const Optional&) override {}
    void SendEarnVirtualCurrency(const std::string&, double, const Optional&) override {}
    void SendLevelUp(std::int64_t, const Optional&) override {}
    void SendLevelUp(std::int64_t, const std::string&, const Optional&) override {}
    void SendScreenView(const std::string&, const std::string&, const Optional&) override {}
    void SendSpendVirtualCurrency(const std::string&, const std::string&, std::int64_t,
                                  const Optional&) override {}
    void SendSpendVirtualCurrency(const std::string&, const std::string&, double,
                                  const Optional&) override {}
    void SendTutorialBegin(const Optional&) override {}
    void SendTutorialEnd(const Optional&) override {}

    /// "start:level_1", "end:1:true", "custom:Level_Fail" ... in order.
    [[nodiscard]] std::vector<std::string> CloudNames() const;
};

/// Records the attribution back-end's custom events.
class RecordingAttribution final : public QuorvaleGames::CountwiseModule::IAdjustAnalyticsService {
public:
    using Optional = QuorvaleGames::CountwiseModule::OptionalParameters;
    std::vector<std::string> names;

    void SendCustom(const std::string& name, const Optional&) override { names.push_back(name); }
    [[nodiscard]] bool Ready() const override { return true; }
    void StartService() override {}
    void WhenServiceReady(QuorvaleGames::Rigwright::ResultCallback) override {}
    void SendECPMEvent(const std::string&, double, const std::string&) override {}
    void SendAdRevenue(double, const std::string&, const std::string&, const std::string&,
                       const std::string&, const std::string&) override {}
};

class FlowTest : public testing_support::RailLevelTest {
protected:
    /// Scene, player, recording back-ends, then the game manager's start;
    /// returns once the first level has loaded.
    void StartFlow();
    /// The scene, the player and the recording back-ends, without the start.
    void LoadScene();
    /// The game manager's start; returns once the first level has loaded.
    void InitializeGame();
    /// Steps real (unscaled) seconds.
    void StepRealSeconds(double seconds);
    /// Steps until `done` or `seconds` of real time; false on time-out.
    bool StepRealUntil(const std::function<bool()>& done, double seconds);

    /// Ends the current level as won and waits for the victory popup.
    void WinAndWaitForVictory();
    /// Presses Continue on the victory popup and waits for the map.
    void ContinueToMap();
    /// Presses the map's continue and waits for the next level.
    void MapContinueToNextLevel();
    /// One whole won level: win, victory, continue, map, next level.
    void PlayWonLevel();
    /// Ends the current level as lost, waits for the defeat opener, retries.
    void LoseAndRetry();

    [[nodiscard]] bool VictoryOpen() const;
    /// The rate-us popup is open; CloseRateUs presses its close button.
    [[nodiscard]] bool RateUsOpen() const;
    void CloseRateUs();
    [[nodiscard]] int LevelsLoaded() const { return levelsLoaded_; }

    RecordingAnalytics analytics;
    RecordingAttribution attribution;

private:
    int levelsLoaded_ = 0;
};

}  // namespace flow_testing
