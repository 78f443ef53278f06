// The hostage level reached through the real flow, after a level the fighter
// has played: the start-up chain, the game scene's own start, the screens and
// the fighter's touches. What an earlier level leaves behind (the player's
// health, the magazine's count, a reload cut short by the walk) must not stop
// the hostage level: the rope is shot, the next wave opens and the level is won.

#include <gtest/gtest.h>

#include <algorithm>

#include "app/lib/HeadlessPlayer.h"
#include "app/lib/Layers.h"
#include "app/lib/LevelRunner.h"
#include "game/flow/level/LevelManager.h"
#include "game/flow/level/PlayerData.h"
#include "game/player/PlayerController.h"
#include "support/EngineTest.h"

namespace {

class HostageRunTest : public testing_support::EngineTest {
protected:
    /// Steps until `line` has been logged `times` times in all.
    bool StepUntilLogged(const std::string& line, double seconds, int times = 1) {
        for (int frames = 0; frames < static_cast<int>(seconds * 60); ++frames) {
            if (logs.Count(line) >= times) return true;
            Step();
        }
        return logs.Count(line) >= times;
    }
    /// The order of the level named `name` in the scene's level list (0 when absent).
    [[nodiscard]] static int OrderOf(const std::string& name) {
        const auto& list = LevelManager::Instance()->levelList;
        const auto entry = std::find_if(list.begin(), list.end(),
                                        [&](const LevelList& e) { return e.name == name; });
        return entry == list.end() ? 0 : entry->order;
    }
};

TEST_F(HostageRunTest, TheHostageLevelAfterAnEarlierOneIsWonThroughTheRealFlow) {
    auto& engine = Launch(
        [](engine::TypeRegistry& types, engine::LoadHooks& hooks) {
            app::RegisterLayers(types, hooks);
            app::InstallLevelRunner(hooks, 2);
        },
        SCOPELINE_ASSETS_DIR);
    app::HeadlessPlayer::Install(engine);
    ASSERT_TRUE(StepUntilLogged("Level started: ", 15));
    const int hostage = OrderOf("Hostage");
    ASSERT_GT(hostage, 1) << "the hostage level is in the list, after another";
    // The first level's win makes the hostage level the next one.
    PlayerData::SetLastPlayedLevel(hostage - 2);
    ASSERT_TRUE(StepUntilLogged("Level ended: won", 120)) << "the fighter wins the first level";

    ASSERT_TRUE(StepUntilLogged("Level started: Hostage", 30));
    const int coversBefore = logs.Count("Cover 2 reached");
    const int wavesBefore = logs.Count("Wave cleared: ");
    const auto& shooter = Controller::PlayerController::Instance();
    ASSERT_TRUE(shooter);
    EXPECT_EQ(shooter->SniperShootCount, 0) << "the magazine starts full";
    EXPECT_EQ(shooter->Health, shooter->MaxHealth()) << "the level starts at full health";
    ASSERT_TRUE(StepUntilLogged("Headless fighter: fired at Rope", 90));
    ASSERT_TRUE(StepUntilLogged("Cover 2 reached", 20, coversBefore + 1))
        << "the rope's save walks the player on";
    ASSERT_TRUE(StepUntilLogged("Wave cleared: ", 60, wavesBefore + 2))
        << "the next wave opened and fell";
    ASSERT_TRUE(StepUntilLogged("Level ended: won", 20, 2));
    EXPECT_TRUE(logs.Contains("ENEMY COUNT : 0"));
    EXPECT_FALSE(logs.Contains("Hostage bomb exploded"));
    EXPECT_EQ(app::LevelsEnded(), 2);
}

}  // namespace
