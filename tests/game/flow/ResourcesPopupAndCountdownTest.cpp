// The resources popup on the packaged game scene, and the daily-reward
// countdown's text and its saved date.

#include <algorithm>
#include <tuple>

#include <gtest/gtest.h>

#include "FlowFixture.h"
#include "engine/core/Preferences.h"
#include "engine/core/Time.h"
#include "game/economy/items/ResourcesManager.h"
#include "game/economy/items/ResourcesPopup.h"
#include "game/flow/GameManager.h"
#include "game/flow/ui/CountDownManager.h"
#include "game/flow/ui/LocalizationManager.h"
#include "game/flow/ui/Widgets.h"

namespace {

using flow_testing::FlowTest;
using Managers::Resources_Enum;

TEST_F(FlowTest, TheResourcesPopupListsTheCountersAndExplainsEachOne) {
    StartFlow();
    Step();  // the counters load on their first frame
    // The count changes before the popup is opened, so the rows read below belong to a popup
    // opened after the gain.
    Managers::ResourcesManager::Instance()->GameManager_ResourceGet(Resources_Enum::Plaster, 3);
    const auto popup = Managers::ResourcesViewModel::Registered();
    ASSERT_TRUE(popup);
    popup->Open({});
    StepRealSeconds(0.5);
    const auto& view = *popup->View();
    auto& rows = view.layout->transform();
    const char* expected[] = {"250", "25", "50", "100", "13", "0"};
    // Rows are matched by child position, so the expected array must keep the layout's order. The
    // count is the text on each row's first child.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(rows.GetChild(i).GetChild(0).GetComponent<engine::ui::Text>()->text(),
                  expected[i])
            << i;
    EXPECT_FALSE(GameManager::Instance()->Paused.Value()) << "the popup does not pause";

    popup->OpenPlasterExplainPopup();
    EXPECT_TRUE(view.resourceExplainObjectroot->activeSelf());
    EXPECT_EQ(view.titleText->text(), "PLASTER");
    EXPECT_EQ(view.resourceExplainText->text(), "Usage: get a med kit");
    // The second explanation opens while the first is still showing, so the shared title has to be
    // replaced without a close in between.
    popup->OpenFighterBadgeExplainPopup();
    EXPECT_EQ(view.titleText->text(), "FIGHTER BADGE");
    // Closing hides the panel at once, before its shrink has run.
    view.resourceExplainCloseButton->onClick().Invoke();
    EXPECT_FALSE(view.resourceExplainObjectroot->activeSelf());
    // The popup itself gets half a second before it is checked, unlike the explanation panel,
    // which must be hidden with no frame stepped.
    view.closeButton->onClick().Invoke();
    StepRealSeconds(0.5);
    EXPECT_FALSE(view.IsActive());
}

TEST(CountDown, TheTextCountsToTheEndOfTheDayAndNeverBelowZero) {
    using engine::DateTime;
    const DateTime played(2026, 12, 27, 10, 0, 0);
    struct Case {
        DateTime now;
        const char* text;
    };
    // The first two cases count to 23:59:59 on the day played: from 10:00:00 that leaves 13:59:59.
    // At 01:00 the next day the count runs to the end of that day, 22:59:59 away. Three days on,
    // both ends have passed and the text stays at zero instead of going negative.
    for (const Case& c : {Case{DateTime(2026, 12, 27, 10, 0, 0), "13:59:59"},
                          Case{DateTime(2026, 12, 27, 23, 0, 0), "00:59:59"},
                          Case{DateTime(2026, 12, 28, 1, 0, 0), "22:59:59"},
                          Case{DateTime(2026, 12, 30, 1, 0, 0), "00:00:00"}})
        EXPECT_EQ(CountDownManager::CountdownText(played, c.now), c.text);
    // Half a second past 23:59:59 the target is already the next day's end. The 23:59:59.5 left
    // shows as 23:59:59, with the fraction dropped.
    EXPECT_EQ(CountDownManager::CountdownText(
                  played, DateTime(2026, 12, 27, 23, 59, 59).AddMilliseconds(500)),
              "23:59:59");
}

TEST_F(FlowTest, ADateThatIsNoNumberIsReadOnceAndLeavesTheCountdownAlone) {
    StartGame(false);
    engine::Preferences::SetString("LastPlayDate", "yesterday");
    auto countdown = engine::GameObject::Create("Countdown")->AddComponent<CountDownManager>();
    countdown->countDownText = countdown->gameObject()->AddComponent<engine::ui::Text>();
    // A marker that no countdown would print, so any write to the text shows up.
    countdown->countDownText->SetText("--");
    countdown->gameObject()->SetActive(false);
    // Cleared while the object is inactive, so the count below covers only what is logged from the
    // reactivation on, with the text already wired.
    logs.Clear();
    countdown->gameObject()->SetActive(true);
    // Thirty frames give a repeated read the chance to log again; the count of one below rules
    // that out.
    Step(30);
    EXPECT_EQ(countdown->countDownText->text(), "--");
    EXPECT_EQ(logs.Count("is not a valid date"), 1);
}

}  // namespace

namespace {

TEST_F(FlowTest, TheSpecialOfferHeaderShowsItsFirstTwoWords) {
    StartGame(false);
    auto& table = *LocalizationManager::Instance()->mtable;
    const auto special = std::find_if(table.shared.begin(), table.shared.end(),
                                      [](const auto& e) { return e.key == "Special Offer"; });
    ASSERT_NE(special, table.shared.end());
    auto& english = table.languages[0];
    // The key leads to an id in the shared table, and the id to the entry in the first language.
    // The iterator points into the live table, so the loop below edits the text in place.
    const auto text = std::find_if(english.entries.begin(), english.entries.end(),
                                   [&](const auto& e) { return e.id == special->id; });
    ASSERT_NE(text, english.entries.end());
    // One word leaves the second label empty, and a third word is dropped.
    for (const auto& [translation, first, second] :
         std::vector<std::tuple<std::string, std::string, std::string>>{
             {"Special Offer", "Special", "Offer"},
             {"Sale", "Sale", ""},
             {"Big Special Offer", "Big", "Special"}}) {
        // The translation is replaced before the header exists, and each pass builds a new header,
        // so no labels carry over from the previous case.
        text->text = translation;
        auto header = engine::GameObject::Create("Header")->AddComponent<TopTextView>();
        header->specialText = header->gameObject()->AddComponent<engine::ui::Text>();
        header->offerText = engine::GameObject::Create("Offer")->AddComponent<engine::ui::Text>();
        Step();
        EXPECT_EQ(header->specialText->text(), first) << translation;
        EXPECT_EQ(header->offerText->text(), second) << translation;
    }
}

}  // namespace
