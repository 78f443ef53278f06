// The headless fighter drags only in the scope view: on the packaged levels,
// every aim it starts finds the scope up and settled (its press on the aim
// button waits for the last shot's view to zoom back), and every shot the gun
// fires is one the fighter lifted its finger for.

#include <gtest/gtest.h>

#include <string>

#include "game/combat/camera/CameraManager.h"
#include "game/player/weapons/Gun.h"
#include "support/FighterLevel.h"

namespace {

using Managers::CameraManager;

class FighterScopeTimingTest : public testing_support::FighterLevelTest,
                               public testing::WithParamInterface<const char*> {
protected:
    /// Whether the scope view is up and done moving in.
    [[nodiscard]] static bool ScopeUp() {
        const auto& director = *CameraManager::Instance();
        return director.currentGameState == CameraManager::GameState::PlayerFPS &&
               director.currentCameraManagerState == CameraManager::CameraManagerState::Changed;
    }
};

TEST_P(FighterScopeTimingTest, EveryAimStartsInTheSettledScopeViewAndEveryShotIsAimed) {
    bool ended = false;
    LevelManager::LevelCompleted() += [&](const LevelFinishedArgs&) { ended = true; };
    int shots = 0;
    Controller::Gun::GunShooted() += [&] { ++shots; };
    StartFight(GetParam());
    int aims = 0;
    int early = 0;
    ASSERT_TRUE(StepUntil(
        [&] {
            const int seen = logs.Count("Headless fighter: aiming at ");
            if (seen > aims && !ScopeUp()) early += seen - aims;
            aims = seen;
            return ended;
        },
        150.0));
    EXPECT_GT(aims, 3);
    EXPECT_EQ(early, 0) << "aims started before the scope was up, of " << aims;
    EXPECT_EQ(shots, logs.Count("Headless fighter: fired at ")) << "shots nobody aimed";
}

INSTANTIATE_TEST_SUITE_P(PackagedLevels, FighterScopeTimingTest,
                         testing::Values("Levels/Outpost", "Levels/Checkpoint", "Levels/Rooftops",
                                         "Levels/Convoy"),
                         [](const testing::TestParamInfo<const char*>& param) {
                             const std::string name = param.param;
                             return name.substr(name.find('/') + 1);
                         });

}  // namespace
