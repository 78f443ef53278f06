// The packaged game scene's HUD after a real start-up: the top bar's aim,
// weapon-swap, med-kit and settings buttons are where a finger can press them
// (the topmost raycast target at their centre), and the shot-information
// panels are placed.

#include <gtest/gtest.h>

#include "app/lib/Layers.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Ui.h"
#include "game/flow/ui/DistanceGUIManager.h"
#include "game/flow/ui/TopBar.h"
#include "support/EngineTest.h"

namespace game_scene_hud_test {
namespace {

class GameSceneHudTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Launch(app::RegisterLayers, SCOPELINE_ASSETS_DIR);
        StepSeconds(5);
    }
};

TEST_F(GameSceneHudTest, TheHudButtonsArePressableWhereTheyStand) {
    auto* scene = engine::SceneManager::GetActiveScene();
    ASSERT_NE(scene, nullptr);
    ASSERT_EQ(scene->name(), "Game");
    const auto view = engine::FindObjectOfType<TopBarView>(true);
    ASSERT_TRUE(view);
    for (const auto& object :
         {view->fpsOpenButton, view->changeWeapon, view->useMedKitButton, view->settingsButton}) {
        ASSERT_TRUE(object);
        SCOPED_TRACE(object->name());
        object->SetActive(true);
        const auto button = object->GetComponent<engine::ui::Button>();
        ASSERT_TRUE(button);
        const auto rect = object->GetComponent<engine::ui::RectTransform>()->ScreenRect();
        EXPECT_GT(rect.width, 0.0f);
        EXPECT_EQ(engine::ui::EventSystem::Current().RaycastTop(rect.center()), object);
    }
    EXPECT_TRUE(view->levelIndicator);
    EXPECT_TRUE(view->damageEffect);
    EXPECT_TRUE(view->playerHealthBarSlider);
}

TEST_F(GameSceneHudTest, TheShotInformationPanelsArePlaced) {
    const auto& panels = DistanceGUIManager::distanceGUI();
    ASSERT_TRUE(panels);
    EXPECT_TRUE(panels->DistancePanel);
    EXPECT_TRUE(panels->infoPanel);
    EXPECT_TRUE(panels->infoText);
    EXPECT_TRUE(panels->targetPanel);
}

}  // namespace
}  // namespace game_scene_hud_test
