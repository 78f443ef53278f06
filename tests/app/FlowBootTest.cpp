// The game flow after a real start-up, with the ads module and its SDK
// stand-in: the game manager's start in the packaged game scene and the ad
// hooks without a rewarded video.

#include <vector>

#include <gtest/gtest.h>

#include "app/lib/Layers.h"
#include "engine/core/Addressables.h"
#include "engine/core/Application.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "game/flow/GameManager.h"
#include "game/flow/level/LevelManager.h"
#include "services/ads/core/Adhaven.h"
#include "services/ads/core/FullScreenAds.h"
#include "support/EngineTest.h"

namespace flow_boot_test {
namespace {

using QuorvaleGames::AdhavenModule::Adhaven;

class FlowBootTest : public testing_support::EngineTest {
protected:
    /// The start-up chain into the game scene, whose game manager starts the game by itself.
    void StartGame() {
        Launch(app::RegisterLayers, SCOPELINE_ASSETS_DIR);
        StepSeconds(5);
        auto* scene = engine::SceneManager::GetActiveScene();
        ASSERT_NE(scene, nullptr);
        ASSERT_EQ(scene->name(), "Game");
        ASSERT_TRUE(StepRealUntil(
            [] { return LevelManager::Instance() && LevelManager::Instance()->CurrentLevel; },
            5.0));
    }

    bool StepRealUntil(const std::function<bool()>& done, double seconds) {
        const double end = engine::Time::realtimeSinceStartupAsDouble() + seconds;
        while (engine::Time::realtimeSinceStartupAsDouble() < end) {
            if (done()) return true;
            Step();
        }
        return done();
    }
};

TEST_F(FlowBootTest, WithoutAVideoTheHooksTakeOnlyTheFailurePath) {
    SetDeviceProfile(R"({"sdk": {"mediation": {"units": {
        "sl-rewarded-default": {"fills": false}, "sl-rewarded-fast": {"fills": false}}}}})");
    StartGame();
    if (HasFatalFailure()) return;
    EXPECT_TRUE(logs.Contains("User Region :  United States"));
    EXPECT_EQ(engine::Application::targetFrameRate(), 48);
    EXPECT_FALSE(Adhaven::RewardedVideo().IsLoaded());
    int success = 0, failure = 0;
    GameManager::Instance()->ShowRewardedVideo([&] { ++success; }, [&] { ++failure; }, "Test");
    EXPECT_EQ(success, 0);
    EXPECT_EQ(failure, 1);
}

}  // namespace
}  // namespace flow_boot_test
