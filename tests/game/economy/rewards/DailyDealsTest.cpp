// The daily deals store as a player meets it: the first launch saving the
// reset moment with a day to go, a claim for a rewarded video paying through
// the resources manager and lasting across a restart until the reset, a reset
// while the popup is open or found at the first tick after opening, the box
// growing by rows of three, and the reset moment rebuilt across a change of
// month.

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Preferences.h"
#include "engine/core/Time.h"
#include "game/economy/items/ResourcesManager.h"
#include "game/economy/rewards/StoreManager.h"
#include "game/economy/rewards/StoreViewModel.h"
#include "game/flow/screens/ScreensTest.h"
#include "game/flow/ui/LocalizationManager.h"

namespace screens_test {
namespace {

using engine::DateTime;
using engine::DateTimeKind;
using engine::Preferences;
using engine::TimeSpan;
using Managers::Resources_Enum;

/// Local time is UTC + 3 h in these tests, so the moment is saved in local time.
const TimeSpan kOffset(3, 0, 0);

// Takes a local time and sets the UTC clock 3 hours earlier: 10:30:20 local is 07:30:20 UTC. The
// offset is set along with it, so code reading local time gets the given value back.
void SetLocalNow(const DateTime& local) {
    engine::Time::SetUtcOffset(kOffset);
    engine::Time::SetUtcNow(DateTime(local.Ticks() - kOffset.Ticks(), DateTimeKind::Utc));
}

// Keys lead to numbers and numbers to texts, so both lists must use the same ids. The store
// changes the case of some: "h" appears as "23H", "WEAPON PART" as "Weapon Part" and "Daily Deals"
// as "DAILY DEALS".
std::shared_ptr<platform::localisation::StringTable> StoreTable() {
    using namespace platform::localisation;
    auto table = std::make_shared<StringTable>();
    table->shared = {{"HOUR(SHORT)", 1},  {"MINUTE(SHORT)", 2}, {"Claimed", 3},
                     {"Daily Deals", 4},  {"GOLD", 5},          {"WEAPON PART", 6},
                     {"FIGHTER BADGE", 7}};
    table->languages = {{"en",
                         {{1, "h"},
                          {2, "m"},
                          {3, "Claimed"},
                          {4, "Daily Deals"},
                          {5, "GOLD"},
                          {6, "WEAPON PART"},
                          {7, "FIGHTER BADGE"}}}};
    return table;
}

/// A deal made in code (the packaged ones are data assets).
struct TestDeal : Models::ResourceItem {
    // The id becomes part of the preference key of a claim: "deal-0" is saved under
    // "Claimeddeal-0".
    explicit TestDeal(std::string dealId) { id = std::move(dealId); }
};

// The resources repeat every three deals and the reward is ten times the position, so deal 1 is 20
// weapon parts and deal 3 is gold again, 40 of it. The ids are the same on each call, so a claim
// saved before a restart still finds its deal.
std::vector<StoreManager::Deal> Deals(int count) {
    const Resources_Enum kinds[] = {Resources_Enum::Gold, Resources_Enum::WeaponPart,
                                    Resources_Enum::FighterBagde};
    std::vector<StoreManager::Deal> deals;
    for (int i = 0; i < count; ++i) {
        auto deal = std::make_shared<TestDeal>("deal-" + std::to_string(i));
        deal->ResourceType = kinds[i % 3];
        deal->RewardValue = 10 * (i + 1);
        deals.push_back(std::move(deal));
    }
    return deals;
}

// Plays whole launches of the store under a clock set by hand. Build makes one launch, Restart
// ends it and makes another on the same preferences, and Claims reads the result from the buttons'
// widgets.
class DailyDealsTest : public ScreensTest {
protected:
    // The clock is set before any test calls Build, because the store manager compares the saved
    // moment with it on waking.
    void SetUp() override {
        ScreensTest::SetUp();
        SetLocalNow(kStart);
    }

    /// The managers and the store screen of one launch, with `deals` deals.
    void Build(int deals = 4) {
        // The templates are copied by type, so the store's own types must be known.
        auto& types = engine::Engine::Get().Types();
        types.Register<StoreBox>();
        types.Register<StoreButton>();
        auto texts = Node("Texts")->AddComponent<LocalizationManager>();
        texts->mtable = StoreTable();
        resources = Node("Resources")->AddComponent<Managers::ResourcesManager>();
        auto managerObject = Node("StoreManager");
        // The manager's object is kept inactive until the deals are assigned; on an active object
        // the component would wake as soon as it was added, with an empty list.
        managerObject->SetActive(false);
        manager = managerObject->AddComponent<StoreManager>();
        manager->DailyDealList = Deals(deals);
        managerObject->SetActive(true);  // wakes: the reset moment is checked now

        screen = AddScreen<StoreViewModel, Store_View>("Store");
        auto& view = *screen->View();
        const auto content = view.contentRoot();
        view.layoutGroup = Node("Deals", content)->GetComponent<engine::ui::RectTransform>();
        view.closeButton = MakeButton("Close", content);
        view.storeBoxTemplate = BoxTemplate(content);
        InitializeScreens();
        Step();
    }

    // Makes the inactive box template with a single button template inside it. The box is later
    // built with one copy of that button per deal, so each widget the store fills must be assigned
    // here.
    engine::Ref<StoreBox> BoxTemplate(const engine::Ref<engine::GameObject>& parent) {
        auto go = Node("Box", parent);
        go->SetActive(false);
        auto box = go->AddComponent<StoreBox>();
        box->Name = MakeText("Title", go);
        // The timer node starts hidden, so the first test can tell that the store switches it on.
        auto timer = Node("Timer", go);
        timer->SetActive(false);
        box->TimerText = MakeText("TimerText", timer);
        box->ButtonsParent = Node("Buttons", go)->GetComponent<engine::ui::RectTransform>();
        box->Transform = go->GetComponent<engine::ui::RectTransform>();
        auto button = MakeButton("Deal", go);
        button->gameObject()->SetActive(false);
        auto deal = button->gameObject()->AddComponent<StoreButton>();
        const auto at = button->gameObject();
        deal->ButtonComponent = button;
        deal->Icon = MakeImage("Icon", at);
        deal->Name = MakeText("Name", at);
        deal->CheckIcon = Node("Check", at);
        deal->AddIcon = Node("Add", at);
        deal->BuyIcon = Node("Buy", at);
        deal->GetIcon = Node("Get", at);
        deal->PriceText = MakeText("Price", at);
        deal->CountText = MakeText("Count", at);
        box->SingleButtonTemplate = deal;
        return box;
    }

    void Open() {
        screen->Open({});
        Step();
    }
    /// Quits and launches again on the same saved data, the clock at `local`.
    void Restart(const DateTime& local) {
        // The old launch is shut down before its screens are dropped, then the ads, the root
        // canvas and the clock are set up before Build. Nothing clears the preferences. Build runs
        // with its default of four deals, so a test that restarts should have begun with four.
        Quit();
        screens.clear();
        LaunchAds();
        ASSERT_EQ(*StartAds(), ads_test::InitializationResult::Initialized);
        root = engine::GameObject::Create("Screens");
        root->AddComponent<engine::ui::Canvas>();
        // The clock must be moved before Build: the check for a due reset runs as the manager
        // wakes.
        SetLocalNow(local);
        Build();
    }

    [[nodiscard]] engine::Ref<StoreBox> Box() const { return screen->Model().DailyDealsBox; }
    [[nodiscard]] engine::Ref<StoreButton> Button(std::size_t index) const {
        return Box()->Buttons().at(index);
    }
    [[nodiscard]] std::string Timer() const {
        const auto& text = screen->View()->DailyDealsTimer;
        // The view has a timer only once a box exists, so "(none)" stands for a store without one.
        return text ? text->text() : "(none)";
    }
    /// Whether each button is claimed as the player sees it (check mark,
    /// "Claimed", not pressable), or "?" when its widgets disagree.
    [[nodiscard]] std::string Claims() const {
        // One character per button, in button order: 'C' needs the check mark, the visible
        // "Claimed" text, a locked button and a hidden add icon, while '-' needs the opposite of
        // all four. "C-C-" means deals 0 and 2 are claimed.
        std::string out;
        for (const auto& button : Box()->Buttons()) {
            const bool check = button->CheckIcon->activeSelf();
            // The text counts only while its object is active, since a hidden label may still hold
            // an old "Claimed".
            const bool price = button->PriceText->gameObject()->activeSelf() &&
                               button->PriceText->text() == "Claimed";
            const bool locked = !button->ButtonComponent->interactable();
            const bool add = button->AddIcon->activeSelf();
            out += check && price && locked && !add     ? 'C'
                   : !check && !price && !locked && add ? '-'
                                                        : '?';
        }
        return out;
    }
    // A video has to be loaded before the press, and the reward comes only after it was watched to
    // the end. The last step lets the button take its claimed look.
    void Claim(std::size_t index) {
        LoadVideo();
        Button(index)->ButtonComponent->onClick().Invoke();
        WatchVideo(true);
        Step();
    }

    // The 20 seconds matter: only day, hour and minute are saved, so the reset falls due at
    // 10:30:00 the next day, 20 seconds short of a full day after this start.
    const DateTime kStart{2026, 3, 14, 10, 30, 20, DateTimeKind::Local};
    engine::Ref<Managers::ResourcesManager> resources;
    engine::Ref<StoreManager> manager;
    engine::Ref<StoreViewModel> screen;
};

TEST_F(DailyDealsTest, AFirstLaunchSavesTheMomentAndShowsADayToGo) {
    EXPECT_FALSE(Preferences::HasKey(StoreManager::DayKey));
    Build();
    // The fallback of -1 is no valid day, hour or minute, so a key that was never written cannot
    // pass for a saved value.
    EXPECT_EQ(Preferences::GetInt(StoreManager::DayKey, -1), 14);
    EXPECT_EQ(Preferences::GetInt(StoreManager::HourKey, -1), 10);
    EXPECT_EQ(Preferences::GetInt(StoreManager::MinuteKey, -1), 30);
    EXPECT_FALSE(Box()) << "the boxes wait for the first opening";
    Open();
    ASSERT_TRUE(Box());
    EXPECT_EQ(Claims(), "----");
    EXPECT_EQ(Button(1)->Name->text(), "Weapon Part");
    EXPECT_EQ(Button(1)->CountText->text(), "20");
    EXPECT_FALSE(Button(1)->BuyIcon->activeSelf());
    EXPECT_TRUE(Button(1)->GetIcon->activeSelf());
    EXPECT_EQ(Box()->Name->text(), "DAILY DEALS");
    EXPECT_TRUE(Box()->TimerText->transform().parent()->gameObject()->activeSelf());
    // 1.1 s lets the timer tick once. About 23 h 59 min 39 s are then left, and the seconds are
    // dropped from the text.
    StepSeconds(1.1);
    EXPECT_EQ(Timer(), "23H 59M");
    EXPECT_EQ(Events("StoreVisit", "Level_Name"), std::vector<std::string>{"1"});
}

TEST_F(DailyDealsTest, AClaimPaysOnceAndLastsAcrossARestartUntilTheReset) {
    Build();
    Step();  // the resources manager loads on its first frame
    // The amount is read before any claim, so the payment is checked as a difference and not
    // against the starting balance.
    const int gold = resources->Get(Resources_Enum::Gold);
    Open();
    // A video that is not watched grants nothing.
    LoadVideo();
    // Watching the video only in part must leave everything as it was; the same deal is then
    // claimed properly with a second video.
    Button(0)->ButtonComponent->onClick().Invoke();
    WatchVideo(false);
    Step();
    EXPECT_EQ(Claims(), "----");
    Claim(0);
    EXPECT_EQ(resources->Get(Resources_Enum::Gold), gold + 10);
    EXPECT_EQ(Preferences::GetInt("Claimeddeal-0", 0), 1);
    EXPECT_EQ(Claims(), "C---");
    ASSERT_GE(VideoShows(), 2u);

    // 23 hours later it is 09:30:20, before the reset at 10:30:00. At 24 hours it is 10:30:20, 20
    // seconds past it, so that launch resets.
    Restart(kStart.AddHours(23));
    Open();
    EXPECT_EQ(Claims(), "C---") << "claimed until the reset";
    Restart(kStart.AddHours(24));
    Open();
    EXPECT_EQ(Claims(), "----") << "the launch after the reset clears the claims";
    // The reset happens at 10:30 again, so the newly saved hour is 10 as before.
    EXPECT_EQ(Preferences::GetInt(StoreManager::HourKey, -1), 10);
}

TEST_F(DailyDealsTest, AResetWhileThePopupIsOpenFreesEveryDealWithinASecond) {
    Build();
    Open();
    Claim(0);
    // Two claims with a free deal between them show that the reset reaches each claimed deal, not
    // just the first.
    Claim(2);
    EXPECT_EQ(Claims(), "C-C-");
    // 23 h 59 min later less than one minute is left: the next tick resets.
    SetLocalNow(kStart.AddMinutes(23 * 60 + 59));
    // The clock stands at 10:29:20, 40 seconds before the due time. The store already resets when
    // less than a whole minute is left, so the display does not sit at zero hours and zero
    // minutes.
    StepSeconds(1.1);
    EXPECT_EQ(Claims(), "----");
    EXPECT_EQ(Timer(), "23H 59M") << "a day to go again";
    // The fallback is 1, so this passes only if the reset wrote a 0; a key merely removed would
    // fail.
    EXPECT_EQ(Preferences::GetInt("Claimeddeal-2", 1), 0);
}

TEST_F(DailyDealsTest, OpenedAfterADayPassedItShowsYesterdaysClaimsUntilTheFirstTick) {
    Build();
    Open();
    Claim(1);
    // Closing keeps the box and its buttons, and the next opening shows them again with their old
    // state.
    screen->Close({});
    Step();
    // The game runs on with the store closed: nothing ticks, nothing resets.
    SetLocalNow(kStart.AddHours(25));
    StepSeconds(2.0);
    // A day has passed and two more seconds have run, yet the claim is still saved: the countdown
    // works only while the store is open.
    EXPECT_EQ(Preferences::GetInt("Claimeddeal-1", 0), 1);
    Open();
    EXPECT_EQ(Claims(), "-C--") << "the buttons are built once and kept";
    StepSeconds(1.1);
    EXPECT_EQ(Claims(), "----");
    // The new moment is the time at which the reset was noticed, 11:30, and not the old 10:30
    // moved on by a day.
    EXPECT_EQ(Preferences::GetInt(StoreManager::HourKey, -1), 11);
    EXPECT_EQ(Events("StoreVisit", "Level_Name"), (std::vector<std::string>{"1", "1"}));
}

// One row is 510 high and each further row adds 390, with a started row counted in full: 7 deals
// need 3 rows, 510 + 2 * 390 = 1290.
TEST_F(DailyDealsTest, TheBoxGrowsByARowForEveryThreeDeals) {
    struct Case {
        int deals;
        float height;
    };
    for (const Case& c : {Case{1, 510}, Case{3, 510}, Case{4, 900}, Case{6, 900}, Case{7, 1290}})
        EXPECT_EQ(StoreBox::HeightFor(c.deals), c.height) << c.deals << " deals";
    // Seven deals check the same rule on a built box, whose last row holds a single button.
    Build(7);
    Open();
    ASSERT_EQ(Box()->Buttons().size(), 7u);
    EXPECT_EQ(Box()->Transform->sizeDelta().y, 1290.0f);
}

TEST_F(DailyDealsTest, NoDealsBuildNoBoxAndNoTimer) {
    Build(0);
    Open();
    // The wait covers the time of a tick, which must cope with a store that has neither box nor
    // timer.
    StepSeconds(1.1);
    EXPECT_FALSE(Box());
    EXPECT_EQ(Timer(), "(none)");
}

// Only day, hour and minute are saved, so month and year are worked out from the current time:
// this month if the moment is not ahead of now, otherwise the month before. The function gets the
// time as an argument, so a plain TEST without screens or clock is enough.
TEST(DailyDealsMoment, IsRebuiltWithinTheDayBeforeNowAcrossAMonthChange) {
    using Saved = StoreManager::SavedMoment;
    struct Case {
        const char* what;
        Saved saved;
        DateTime now;
        std::optional<DateTime> moment;
    };
    const auto at = [](int y, int mo, int d, int h, int mi) {
        return DateTime(y, mo, d, h, mi, 0, DateTimeKind::Local);
    };
    // On 1 March the saved 28th at 23:00 would lie ahead, so it becomes 28 February. A saved 30th
    // has no match in February 2026 and is moved to its last day, the 28th. In January the month
    // before is December of the previous year. Values out of range, such as -1 or hour 24, give no
    // moment.
    const std::vector<Case> cases{
        {"the same month", {14, 10, 30}, at(2026, 3, 15, 9, 0), at(2026, 3, 14, 10, 30)},
        {"from the 31st into a shorter month",
         {31, 12, 0},
         at(2026, 2, 1, 8, 0),
         at(2026, 1, 31, 12, 0)},
        {"from the 31st into April", {31, 22, 15}, at(2026, 4, 1, 7, 0), at(2026, 3, 31, 22, 15)},
        {"a moment ahead of now", {28, 23, 0}, at(2026, 3, 1, 6, 0), at(2026, 2, 28, 23, 0)},
        {"the previous month lacks the day",
         {30, 9, 0},
         at(2026, 3, 1, 6, 0),
         at(2026, 2, 28, 9, 0)},
        {"across the year", {31, 20, 0}, at(2027, 1, 1, 10, 0), at(2026, 12, 31, 20, 0)},
        {"unsaved", {-1, -1, -1}, at(2026, 3, 1, 6, 0), std::nullopt},
        {"an impossible hour", {3, 24, 0}, at(2026, 3, 5, 6, 0), std::nullopt},
    };
    for (const auto& c : cases) {
        const auto moment = StoreManager::RebuildMoment(c.saved, c.now);
        // Presence is asserted first, because the comparisons below dereference both values; the
        // cases without a moment end at the continue.
        ASSERT_EQ(moment.has_value(), c.moment.has_value()) << c.what;
        if (!moment) continue;
        EXPECT_EQ(moment->ToString(), c.moment->ToString()) << c.what;
        // A moment later than now would make the countdown longer than a day.
        EXPECT_LE(*moment, c.now) << c.what;
    }
}

TEST_F(DailyDealsTest, AMonthChangeFromThe31stCountsDownAndResetsOnTime) {
    // A claim day on the 31st is the hard case: the next day belongs to February, which has no
    // 31st to count from.
    SetLocalNow(DateTime(2026, 1, 31, 12, 0, 30, DateTimeKind::Local));
    Build();
    Open();
    Claim(1);
    SetLocalNow(DateTime(2026, 2, 1, 8, 0, 0, DateTimeKind::Local));
    // The saved 12:00 on 31 January is due at 12:00 on 1 February. At 08:00:01 that leaves 3 h 59
    // min 59 s, shown as "3H 59M", and the claim stays.
    StepSeconds(1.1);
    EXPECT_EQ(Timer(), "3H 59M") << "four hours left, not a date Feb lacks";
    EXPECT_EQ(Claims(), "-C--");
    // Exactly a full day after the saved minute, the reset is due, and the new day saved is 1
    // instead of 31.
    SetLocalNow(DateTime(2026, 2, 1, 12, 0, 0, DateTimeKind::Local));
    StepSeconds(1.1);
    EXPECT_EQ(Claims(), "----");
    EXPECT_EQ(Preferences::GetInt(StoreManager::DayKey, -1), 1);
    // An unreadable moment counts as due and is replaced at the next launch.
    Preferences::SetInt(StoreManager::HourKey, 99);
    // This claim gives the restart something to clear, so the dashes below prove a reset and not
    // just an untouched store.
    Claim(3);
    Restart(DateTime(2026, 2, 1, 13, 0, 0, DateTimeKind::Local));
    Open();
    EXPECT_EQ(Claims(), "----");
    // The hour of the new launch replaces the unreadable 99, so the launch after it finds a usable
    // moment again.
    EXPECT_EQ(Preferences::GetInt(StoreManager::HourKey, -1), 13);
    EXPECT_EQ(logs.Count("Daily deals: the saved reset moment is unreadable; resetting now."), 1);
}

}  // namespace
}  // namespace screens_test
