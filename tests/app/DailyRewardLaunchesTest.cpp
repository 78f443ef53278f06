// Two headless launches on one data folder, the second with its clock 25
// hours on (the sample profile next-day.json): the first offers daily-reward
// day 1, the second day 2; with the popup opened from the start menu in the
// second, the headless player takes the reward and closes the popup as a
// person would, and the run goes on to end a level.

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "app/lib/HeadlessPlayer.h"
#include "app/lib/Layers.h"
#include "app/lib/LevelRunner.h"
#include "engine/core/SceneManager.h"
#include "game/economy/rewards/DailyRewardViewModel.h"
#include "game/flow/level/PlayerData.h"
#include "game/flow/screens/StartMenuViewModel.h"
#include "support/EngineTest.h"

namespace {

class DailyRewardLaunchesTest : public testing_support::EngineTest {
protected:
    /// A headless launch as `scopeline --headless --levels 2` makes it.
    void LaunchHeadless() {
        auto& engine = Launch(
            [](engine::TypeRegistry& types, engine::LoadHooks& hooks) {
                app::RegisterLayers(types, hooks);
                app::InstallLevelRunner(hooks, 2);
            },
            SCOPELINE_ASSETS_DIR);
        app::HeadlessPlayer::Install(engine);
    }
    [[nodiscard]] static std::string NextDayProfile() {
        std::ifstream in(std::filesystem::path(SCOPELINE_SOURCE_DIR) / "app" / "devices" /
                         "next-day.json");
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

TEST_F(DailyRewardLaunchesTest, TheSecondLaunchADayOnOffersDayTwoAndTheHeadlessPlayerTakesIt) {
    LaunchHeadless();
    StepSeconds(10);
    EXPECT_EQ(logs.Count("Daily reward: day 1, not taken"), 1);
    Quit();

    logs.Clear();
    SetDeviceProfile(NextDayProfile());
    LaunchHeadless();
    // Found, not asked of the registry: asking makes one while the loading scene is up.
    const auto menu = [] {
        const auto screen = engine::FindObjectOfType<StartMenuViewModel>();
        return screen && screen->View()->IsOpened();
    };
    for (int i = 0; i < 300 && !menu(); ++i) StepSeconds(0.1);
    ASSERT_TRUE(menu()) << "the first cover stop opens the start menu";
    EXPECT_EQ(logs.Count("Daily reward: day 2, not taken"), 1);
    EXPECT_FALSE(logs.Contains("Daily reward reset")) << "the cycle goes on";
    // As the menu's daily-reward button does.
    engine::FindObjectOfType<StartMenuViewModel>()->Model().OpenDailyReward();
    StepSeconds(10);
    EXPECT_TRUE(logs.Contains("pressing \"Take\" on DailyRewardPopup"));
    EXPECT_TRUE(logs.Contains("pressing \"Close\" on DailyRewardPopup"));
    EXPECT_TRUE(PlayerData::IsTodayRewardTaken());
    EXPECT_FALSE(DailyRewardViewModel::Registered()->View()->IsActive());
    StepSeconds(60);
    EXPECT_TRUE(logs.Contains("Level ended: ")) << "the run goes on";
}

}  // namespace
