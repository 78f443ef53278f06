// The packaged game scene's screens as the flow drives them: popups pause by
// their type, the defeat popup tells why the level was lost in the current
// language, and the path choice opens once the director's selection camera
// has arrived, its first lane choosing the path.

#include <fstream>
#include <string>
#include <typeindex>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "../FlowFixture.h"
#include "engine/core/TypeName.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "foundation/screens/UIModule.h"
#include "game/combat/camera/CameraManager.h"
#include "game/combat/enemies/EnemyManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/level/LevelManager.h"
#include "game/flow/level/PlayerData.h"
#include "game/flow/screens/DefeatViewModel.h"
#include "game/flow/screens/RateUsViewModel.h"
#include "game/flow/screens/ReviveViewModel.h"
#include "game/flow/screens/SelectionViewModel.h"
#include "game/flow/screens/StartMenuViewModel.h"
#include "game/flow/screens/VictoryViewModel.h"
#include "game/flow/ui/UIManager.h"
#include "game/player/PlayerController.h"
#include "game/player/weapons/Gun.h"

namespace {

using flow_testing::FlowTest;
using Managers::CameraManager;

template <class TViewModel>
engine::Ref<TViewModel> Screen() {
    return Bindmere::Core::UIModule::Instance()->Get<TViewModel>();
}

TEST_F(FlowTest, PopupsPauseByTheirTypeAndOtherTypesJoinByRegistering) {
    StartFlow();
    if (HasFatalFailure()) return;
    EXPECT_TRUE(UIManager::IsPausingPopup(*Screen<DefeatViewModel>()));
    EXPECT_TRUE(UIManager::IsPausingPopup(*Screen<VictoryViewModel>()));
    EXPECT_TRUE(UIManager::IsPausingPopup(*Screen<RateUsViewModel>()));
    EXPECT_TRUE(UIManager::IsPausingPopup(*Screen<ReviveViewModel>()));
    // The screens that sit on the level do not pause it.
    EXPECT_FALSE(UIManager::IsPausingPopup(*Screen<StartMenuViewModel>()));
    EXPECT_FALSE(UIManager::IsPausingPopup(*Screen<SelectionViewModel>()));
    UIManager::AddPausingPopupType(typeid(StartMenuViewModel));
    EXPECT_TRUE(UIManager::IsPausingPopup(*Screen<StartMenuViewModel>()));
    // Opening a registered one pauses the game.
    Screen<StartMenuViewModel>()->Open({});
    StepRealSeconds(0.1);
    EXPECT_TRUE(GameManager::Instance()->Paused.Value());
}

// Screens of the test's own making, derived from the flow's.
class ReskinnedDefeat : public DefeatViewModel {};
class SettingsLikeScreen : public StartMenuViewModel {};
class SettingsLikeDerived : public SettingsLikeScreen {};

template <class TViewModel>
bool Pauses() {
    const auto made = engine::GameObject::Create(engine::TypeName<TViewModel>());
    return UIManager::IsPausingPopup(*made->template AddComponent<TViewModel>());
}

TEST_F(FlowTest, APausingTypeMatchesItsDerivedClassesUnlessListedAsExactlyItsClass) {
    StartFlow();
    if (HasFatalFailure()) return;
    EXPECT_TRUE(Pauses<ReskinnedDefeat>());
    // The settings popup's rule: exactly its class pauses, a class derived from it does not.
    UIManager::AddPausingPopupType<SettingsLikeScreen>(UIManager::PausingMatch::ExactClass);
    EXPECT_TRUE(Pauses<SettingsLikeScreen>());
    EXPECT_FALSE(Pauses<SettingsLikeDerived>());
    EXPECT_FALSE(UIManager::IsPausingPopup(*Screen<StartMenuViewModel>()));
    // Listed by class or derived, the base type brings its derived ones along.
    UIManager::AddPausingPopupType<StartMenuViewModel>();
    EXPECT_TRUE(Pauses<SettingsLikeDerived>());
    EXPECT_TRUE(UIManager::IsPausingPopup(*Screen<StartMenuViewModel>()));
}

struct FailText {
    const char* reason;
    const char* text;  // English table; empty: the text stays as it was
};

TEST_F(FlowTest, TheDefeatPopupTellsWhyTheLevelWasLost) {
    StartFlow();
    if (HasFatalFailure()) return;
    const auto& info = Screen<DefeatViewModel>()->View()->defeatInformation;
    ASSERT_TRUE(info);
    info->SetText("before");
    for (const FailText& c :
         {FailText{"Ally_Kill", ""}, FailText{"Player_Died", "You Died"},
          FailText{"Bullet_Clip_Empty", "Out Of Ammo"}, FailText{"Hostage_Kill", "Hostage Died"}}) {
        const std::string before = info->text();
        const int loads = LevelsLoaded();
        LevelManager::Instance()->CurrentLevel->LevelFail(c.reason);
        EXPECT_EQ(info->text(), *c.text ? std::string(c.text) : before) << c.reason;
        StepRealSeconds(1.2);
        GameManager::Instance()->RetryGame();
        ASSERT_TRUE(StepRealUntil([&] { return LevelsLoaded() == loads + 1; }, 5.0)) << c.reason;
    }
}

TEST(DefeatTexts, BothLanguagesOfTheTableHoldTheThreeReasons) {
    std::ifstream in(std::string(SCOPELINE_SOURCE_DIR) +
                     "/assets/Resources/Localization/GameStrings.json");
    const auto table = nlohmann::json::parse(in);
    for (const char* key : {"You Died", "Out Of Arrow", "Hostage Died"}) {
        int id = -1;
        for (const auto& entry : table["shared"])
            if (entry["key"] == key) id = entry["id"].get<int>();
        ASSERT_GE(id, 0) << key;
        for (const char* code : {"en", "tr"}) {
            bool found = false;
            for (const auto& language : table["languages"])
                if (language["code"] == code)
                    for (const auto& entry : language["entries"])
                        if (entry["id"] == id && !entry["text"].get<std::string>().empty())
                            found = true;
            EXPECT_TRUE(found) << key << " in " << code;
        }
    }
}

class PathChoiceTest : public testing_support::RailLevelTest {
protected:
    void SetUp() override {
        RailLevelTest::SetUp();
        StartGame();
    }
};

TEST_F(PathChoiceTest, ThePathChoiceOpensWhenTheSelectionCameraHasArrived) {
    const auto& pc = Controller::PlayerController::Instance();
    const auto& director = CameraManager::Instance();
    ASSERT_TRUE(StepUntil(
        [&] { return pc->playerState == Controller::PlayerState::Idle && pc->lookTarget; }, 8.0));
    Controller::Gun::gun()->Clip = 5;
    Managers::EnemyManager::Instance()->enemyList.clear();
    pc->StartRoutine(pc->OpenTps(1.0f));
    ASSERT_TRUE(StepUntil(
        [&] { return director->currentGameState == CameraManager::GameState::SelectionCam; }, 8));
    const auto choice = Screen<SelectionViewModel>();
    ASSERT_TRUE(choice && choice->View());
    EXPECT_FALSE(choice->isActive) << "not before the camera has arrived";
    ASSERT_TRUE(StepUntil([&] { return choice->isActive; }, 3.0));
    // The first lane, pressed where it stands on the screen.
    const auto& lane = choice->View()->selectionAButton;
    StepGameSeconds(0.5);  // the popup's opening
    const auto centre = lane->GetComponent<engine::ui::RectTransform>()->ScreenRect().center();
    ASSERT_EQ(engine::ui::EventSystem::Current().RaycastTop(centre), lane->gameObject());
    engine::ui::EventSystem::Current().InjectClick(centre);
    EXPECT_EQ(PlayerData::LastSelectedPath(), 1);
    EXPECT_EQ(GameManager::Instance()->Selected_Path, "A");
    StepGameSeconds(1.0);
    EXPECT_FALSE(choice->isActive);
}

}  // namespace
