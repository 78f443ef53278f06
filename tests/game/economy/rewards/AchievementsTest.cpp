// The achievements screen as a player meets it: targets and awards growing
// with every collected step, the boxes ordered by progress (a target of 0
// counting as complete), the collect animation followed by the payment, and
// the ready count the map shows.

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Preferences.h"
#include "engine/ui/LayoutGroup.h"
#include "game/economy/rewards/AchievementViewModel.h"
#include "game/flow/screens/ScreensTest.h"
#include "game/flow/ui/LocalizationManager.h"
#include "game/flow/ui/TopBar.h"

namespace screens_test {
namespace {

using Managers::Resources_Enum;
using Kind = AchievementType;

// Builds the top bar, the achievements screen and the manager in code, with empty tables. A test
// adds its kinds with AddKind, seeds progress with Save and only then calls Open, because the
// boxes are filled from what is saved at that time.
class AchievementsTest : public ScreensTest {
protected:
    // The order matters: the box type is registered before the template is made, every widget is
    // assigned before InitializeScreens, and the payment handler is attached last.
    void SetUp() override {
        ScreensTest::SetUp();
        // The list copies its box template: the copy needs the box's type.
        engine::Engine::Get().Types().Register<AchievementBox>();
        topBar = AddScreen<TopBarViewModel, TopBarView>("TopBar");
        // This node is the landing place of a flying Money icon; the collect test counts its
        // children to see the icon arrive and go.
        topBar->View()->moneyObject = Node("Money target", topBar->View()->contentRoot())
                                          ->GetComponent<engine::ui::RectTransform>();
        screen = AddScreen<AchievementViewModel, AchievementView>("Achievements");
        auto& view = *screen->View();
        const auto content = view.contentRoot();
        auto list = Node("List", content);
        // The starting height of 100 is far below what even one box needs, so the ordering test
        // can tell that the list resized itself while its width of 600 was left alone.
        list->GetComponent<engine::ui::RectTransform>()->SetSizeDelta({600.0f, 100.0f});
        view.layoutGroup = list->AddComponent<engine::ui::GridLayoutGroup>();
        view.layoutGroup->cellSize = {600.0f, 200.0f};
        view.layoutGroup->spacing = {0.0f, 20.0f};
        view.achievementBoxTemplate = MakeBoxTemplate(content);
        view.closeButton = MakeButton("Close", content);
        manager = Node("Achievements manager")->AddComponent<AchievementManager>();
        auto texts = std::make_shared<platform::localisation::StringTable>();
        // The text table works in two steps, from key to number and from number to text. The star
        // in "* kills" is replaced by the current target, so a target of 10 reads "10 kills".
        texts->shared = {{"KILLS", 1}};
        texts->languages = {{"en", {{1, "* kills"}}}};
        Node("Texts")->AddComponent<LocalizationManager>()->mtable = texts;
        InitializeScreens();
        // The payment event is reached through the class, not through this manager object, so the
        // subscription has to be undone by hand in TearDown.
        AchievementManager::GetAchievementResources() += Handler();
    }
    // The handler is bound to this fixture, so it is removed before the fixture goes away; a
    // payment raised later would otherwise call into a dead object.
    void TearDown() override {
        AchievementManager::GetAchievementResources() -= Handler();
        ScreensTest::TearDown();
    }
    void OnAward(Resources_Enum resource, int amount) { paid.emplace_back(resource, amount); }
    // Each call builds a new delegate. Removing the handler therefore relies on two delegates
    // bound to the same object and method comparing equal.
    engine::Delegate<void(Resources_Enum, int)> Handler() {
        return engine::Bind<void(Resources_Enum, int)>(this, &AchievementsTest::OnAward);
    }

    // The template hangs beside the list, not inside it, so ShownOrder never meets it. Icons and
    // numbers are parallel arrays: slot i of both belongs to the same award, and two slots are
    // enough for the largest award used here.
    engine::Ref<AchievementBox> MakeBoxTemplate(const engine::Ref<engine::GameObject>& parent) {
        auto go = Node("Box template", parent);
        auto box = go->AddComponent<AchievementBox>();
        box->slider = Node("Slider", go)->AddComponent<engine::ui::Slider>();
        box->collectButton = MakeButton("Collect", go);
        box->notificationIcon = Node("Notification", go);
        box->Header = MakeText("Header", go);
        box->Remaining = MakeText("Remaining", go);
        for (int i = 0; i < 2; ++i) {
            box->AchievementIcons.push_back(MakeImage("Icon " + std::to_string(i), go));
            box->AchievementNumbers.push_back(MakeText("Number " + std::to_string(i), go));
        }
        go->SetActive(false);
        return box;
    }

    /// One kind: first target, growth per step, step-0 awards.
    void AddKind(Kind kind, int first, int growth, ResourceAmounts awards = {}) {
        // A kind needs an entry in both tables, the list for its first target and awards and the
        // add count for its growth. How the awards themselves grow is set separately, per
        // resource, in ResourcesAddCount.
        Achievement achievement;
        achievement.header = "KILLS";
        achievement.MissionCount = first;
        achievement.awards = std::move(awards);
        manager->AchievementList.Set(kind, achievement);
        manager->AchievementAddCount.Set(kind, growth);
    }
    // The step is how many times the kind was collected, and the count is the progress toward the
    // target of that step. Both go straight to the preferences, past the manager, so a test can
    // start at any step.
    static void Save(Kind kind, int step, int count) {
        engine::Preferences::SetInt(AchievementManager::StepKey(kind), step);
        engine::Preferences::SetInt(AchievementManager::CompletedCountKey(kind), count);
    }
    static int Saved(const std::string& key) { return engine::Preferences::GetInt(key); }

    void Open() {
        screen->Open({});
        Step();  // the boxes fill themselves on their first frame
    }
    [[nodiscard]] const std::vector<engine::Ref<engine::GameObject>>& Boxes() const {
        return screen->Model().boxes;
    }
    /// The boxes' "count/target" texts in their order on the screen.
    [[nodiscard]] std::vector<std::string> ShownOrder() const {
        // Walks the children of the list in sibling order, skipping those without a box. It reads
        // the texts on the widgets, so the boxes must have had their first frame.
        auto& list = screen->View()->layoutGroup->transform();
        std::vector<std::string> out;
        for (int i = 0; i < list.childCount(); ++i)
            if (const auto box = list.GetChild(i).gameObject()->GetComponent<AchievementBox>())
                out.push_back(box->Remaining->text());
        return out;
    }
    // Gives an empty reference when no box shows the kind, which callers assert on. Collecting
    // rebuilds the boxes, so a reference taken earlier has to be fetched again afterwards.
    [[nodiscard]] engine::Ref<AchievementBox> BoxOf(Kind kind) const {
        for (const auto& go : Boxes())
            if (const auto box = go->GetComponent<AchievementBox>();
                box && box->achievement.currentAchievementType == kind)
                return box;
        return {};
    }

    engine::Ref<TopBarViewModel> topBar;
    engine::Ref<AchievementViewModel> screen;
    engine::Ref<AchievementManager> manager;
    std::vector<std::pair<Resources_Enum, int>> paid;
};

// The target is the first target plus growth times step: 10 + 5 * 3 = 25 at step 3. An award adds
// its resource's growth times the step, with that product cut to a whole number before it is
// added.
TEST_F(AchievementsTest, TargetsAndAwardsGrowWithEveryCollectedStep) {
    AddKind(Kind::TotalKill, 10, 5, {{Resources_Enum::Gold, 10}, {Resources_Enum::Money, 100}});
    manager->ResourcesAddCount.Set(Resources_Enum::Gold, 2.5f);
    manager->ResourcesAddCount.Set(Resources_Enum::Money, -0.5f);
    struct Row {
        int step, target, gold, money;
    };
    // The award growth is truncated toward zero, also below zero.
    for (const Row& row :
         {Row{0, 10, 10, 100}, Row{1, 15, 12, 100}, Row{2, 20, 15, 99}, Row{3, 25, 17, 99}}) {
        // At step 3 gold grows by 7.5, cut to 7, giving 17; money changes by -1.5, cut to -1,
        // giving 99. Cutting the sum instead would turn 98.5 into 98, which the last row would
        // catch.
        Save(Kind::TotalKill, row.step, 0);
        const auto& record = manager->Load().Entries().front().value;
        EXPECT_EQ(record.currentMissionCount, row.target) << "step " << row.step;
        EXPECT_EQ(*record.currentAwards.Find(Resources_Enum::Gold), row.gold)
            << "step " << row.step;
        EXPECT_EQ(*record.currentAwards.Find(Resources_Enum::Money), row.money)
            << "step " << row.step;
    }

    // 23 of 10 at step 0: the collection pays step 0 and carries 13 into 15.
    Save(Kind::TotalKill, 0, 23);
    Open();
    const auto box = BoxOf(Kind::TotalKill);
    ASSERT_TRUE(box);
    EXPECT_EQ(box->Header->text(), "10 kills") << "the target stands for the star";
    EXPECT_EQ(box->Remaining->text(), "23/10");
    EXPECT_TRUE(box->collectButton->interactable());
    // Calls the manager directly instead of pressing the button, so no animation comes first and
    // the saved values and payments can be checked without a step.
    manager->CollectButtonAction(Kind::TotalKill);
    EXPECT_EQ(Saved(AchievementManager::StepKey(Kind::TotalKill)), 1);
    EXPECT_EQ(Saved(AchievementManager::CompletedCountKey(Kind::TotalKill)), 13);
    EXPECT_EQ(paid, (std::vector<std::pair<Resources_Enum, int>>{{Resources_Enum::Gold, 10},
                                                                 {Resources_Enum::Money, 100}}))
        << "the award of the step just completed, in the award's order";
    // The rebuilt boxes need one frame to fill themselves, like those made by Open.
    Step();
    const auto rebuilt = BoxOf(Kind::TotalKill);
    ASSERT_TRUE(rebuilt);
    EXPECT_EQ(rebuilt->Remaining->text(), "13/15");
    // 13 is short of the new target of 15, so the surplus carried over does not make the next step
    // collectable.
    EXPECT_FALSE(rebuilt->collectButton->interactable());
    EXPECT_FALSE(rebuilt->notificationIcon->activeSelf());
    // The box already shows the award of the next step: gold 10 + 2.5 * 1, cut to 12.
    EXPECT_EQ(rebuilt->AchievementNumbers[0]->text(), "12");

    // A collection that is not due pays nothing.
    paid.clear();
    manager->CollectButtonAction(Kind::TotalKill);
    EXPECT_TRUE(paid.empty());
    EXPECT_EQ(Saved(AchievementManager::StepKey(Kind::TotalKill)), 1);
}

// The order follows count divided by target: 9/3 is 3, 5/5 is 1, 0/0 is taken as 1, 3/6 is 0.5,
// 1/10 is 0.1 and 0/4 is 0. The ratio is not capped at 1: a capped 9/3 would tie with 5/5 and,
// being added last, come after it.
TEST_F(AchievementsTest, BoxesAreOrderedByProgressAndATargetOfZeroCountsAsComplete) {
    AddKind(Kind::HeadShot, 10, 0);      // 1/10
    AddKind(Kind::TotalKill, 5, 0);      // 5/5
    AddKind(Kind::ExplodeBarrel, 6, 0);  // 3/6
    AddKind(Kind::Trap, 0, 0);           // 0/0: bad content, counts as complete
    AddKind(Kind::ElectricPanel, 4, 0);  // 0/4
    AddKind(Kind::PathSelection, 3, 0);  // 9/3
    // Trap and ElectricPanel get no saved values, so they also check that a missing count reads as
    // 0.
    Save(Kind::HeadShot, 0, 1);
    Save(Kind::TotalKill, 0, 5);
    Save(Kind::ExplodeBarrel, 0, 3);
    Save(Kind::PathSelection, 0, 9);
    Open();
    ASSERT_EQ(Boxes().size(), 6u);
    EXPECT_EQ(ShownOrder(), (std::vector<std::string>{"9/3", "5/5", "0/0", "3/6", "1/10", "0/4"}))
        << "highest first; equal progress keeps the table's order";
    const auto rect = screen->View()->layoutGroup->GetComponent<engine::ui::RectTransform>();
    // Six cells of 200 with five gaps of 20 make 1300; there is no gap after the last box.
    EXPECT_FLOAT_EQ(rect->rect().height, 200.0f * 6 + 20.0f * 5);
    EXPECT_FLOAT_EQ(rect->rect().width, 600.0f) << "the width stays";
}

TEST_F(AchievementsTest, CollectingFliesTheAwardIconsThenPaysAfterHalfASecond) {
    AddKind(Kind::BasicEnemyKill, 4, 2, {{Resources_Enum::Money, 250}});
    // The growth of 50 takes the award from 250 at step 0 to the 300 shown after the collection.
    manager->ResourcesAddCount.Set(Resources_Enum::Money, 50.0f);
    Save(Kind::BasicEnemyKill, 0, 4);
    Open();
    auto box = BoxOf(Kind::BasicEnemyKill);
    ASSERT_TRUE(box && box->collectButton->interactable());
    EXPECT_TRUE(box->notificationIcon->activeSelf());

    // Progress added while the screen is open shows only once it is rebuilt.
    AchievementManager::AddAchievement(Kind::BasicEnemyKill);
    // The frame gives the open box a chance to refresh. It must still read "4/4" although the
    // saved count is now 5.
    Step();
    EXPECT_EQ(box->Remaining->text(), "4/4");

    box->collectButton->onClick().Invoke();
    // The button locks in the same frame as the press, so a second press cannot start another
    // collection while the icon flies.
    EXPECT_FALSE(box->collectButton->interactable());
    EXPECT_FALSE(box->notificationIcon->activeSelf());
    const auto& money = topBar->View()->moneyObject->transform();
    ASSERT_EQ(money.childCount(), 1) << "the Money icon flies to the top bar's money";
    // The two waits bracket the half second: at 0.4 s nothing is paid and the step is still
    // unsaved, at 0.6 s both have happened.
    StepSeconds(0.4);
    EXPECT_TRUE(paid.empty()) << "the payment waits for the animation";
    EXPECT_EQ(Saved(AchievementManager::StepKey(Kind::BasicEnemyKill)), 0);
    StepSeconds(0.2);
    EXPECT_EQ(paid, (std::vector<std::pair<Resources_Enum, int>>{{Resources_Enum::Money, 250}}));
    EXPECT_EQ(Saved(AchievementManager::StepKey(Kind::BasicEnemyKill)), 1);
    // The payment works from the saved count, not the one shown: 5 saved minus the target of 4
    // leaves 1.
    EXPECT_EQ(Saved(AchievementManager::CompletedCountKey(Kind::BasicEnemyKill)), 1)
        << "the count added while open is kept";
    Step();
    box = BoxOf(Kind::BasicEnemyKill);
    ASSERT_TRUE(box);
    // The next target is 4 + 2 = 6, and the one kill carried over counts toward it.
    EXPECT_EQ(box->Remaining->text(), "1/6");
    EXPECT_EQ(box->AchievementNumbers[0]->text(), "300");
    StepSeconds(1.0);
    EXPECT_EQ(money.childCount(), 0) << "the flown icon is gone";
}

TEST_F(AchievementsTest, TheMapsReadyCountTakesACountEqualToItsTarget) {
    AddKind(Kind::HeadShot, 5, 5);
    AddKind(Kind::TotalKill, 10, 5);
    AddKind(Kind::Trap, 3, 1);
    // With nothing saved, all three counts are 0 and below their targets, so none is ready.
    EXPECT_EQ(manager->GetAchievementUnlockedCount(), 0);
    // At step 1 the target is 5 + 5 = 10, so the count is compared with the grown target, not the
    // first one.
    Save(Kind::HeadShot, 1, 10);                                                 // 10 of 10
    Save(Kind::TotalKill, 0, 9);                                                 // 9 of 10
    for (int i = 0; i < 3; ++i) AchievementManager::AddAchievement(Kind::Trap);  // 3 of 3
    EXPECT_EQ(manager->GetAchievementUnlockedCount(), 2);
    // The tenth kill lifts TotalKill from 9 to its target of 10, which makes it the third ready
    // kind.
    AchievementManager::AddAchievement(Kind::TotalKill);
    EXPECT_EQ(manager->GetAchievementUnlockedCount(), 3);
}

}  // namespace
}  // namespace screens_test
