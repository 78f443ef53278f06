// The level map for a test list of thirty levels (three chapters of ten,
// a mini-boss every fifth level, a boss every tenth) and a trail of ten
// slots: the chapter pins, their colours, markers and lines, the chapter
// number, the trail page with its loop-back slot, and the continue.
#include <cmath>
#include <fstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/Time.h"
#include "game/flow/level/PlayerData.h"
#include "game/flow/screens/DefeatViewModel.h"
#include "game/flow/screens/MapView.h"
#include "game/flow/screens/ScreensTest.h"

namespace screens_test {
namespace {

// Shows the level map at chosen points of progress and reads back its pins, lines, chapter text
// and trail slots. SetUp fills a hidden map with a level list from a JSON file, with pin and line
// templates and with ten trail slots. ShowMapAt then saves the progress, activates the map and
// initializes it, in that order, and a test that shows it again hides it first. The read helpers
// find parts of the copied templates by child position, so those positions must agree with the
// order in which BuildTemplates creates the children.
constexpr int kSlots = 10;

class MapViewTest : public ScreensTest {
protected:
    // Reads the levels in file order. If the file cannot be read, parsing throws and the test
    // fails during SetUp.
    static std::vector<MapLevelEntry> TestList() {
        std::ifstream in(testing_support::EngineTest::TestData("flow/map_levels.json"));
        const auto j = nlohmann::json::parse(in);
        std::vector<MapLevelEntry> entries;
        for (const auto& e : j["levels"]) {
            MapLevelEntry entry;
            entry.order = e["order"].get<int>();
            entry.mapBackgroundIndex = e["mapBackgroundIndex"].get<int>();
            const std::string boss = e["bossType"].get<std::string>();
            // A boss type other than the two named ones becomes NoBoss, so a misspelt value in the
            // data would pass as a plain level.
            entry.bossType = boss == "Boss"       ? LevelBossType::Boss
                             : boss == "MiniBoss" ? LevelBossType::MiniBoss
                                                  : LevelBossType::NoBoss;
            entries.push_back(entry);
        }
        return entries;
    }

    void SetUp() override {
        ScreensTest::SetUp();
        // The map's bullet reward sets a flag on the defeat popup's model, so that screen has to
        // exist here too.
        defeat = AddScreen<DefeatViewModel, DefeatView>("Defeat");
        InitializeScreens();
        auto mapObject = Node("Map");
        // The map stays inactive while its fields are filled; ShowMapAt activates it once they are
        // set.
        mapObject->SetActive(false);
        map = mapObject->AddComponent<MapView>();
        map->levels = TestList();
        map->background = MakeImage("Background", mapObject);
        map->background->rectTransform()->SetSizeDelta({1080.0f, 3000.0f});
        map->ChapterText = MakeText("Chapter", mapObject);
        map->continueButton = MakeButton("Continue", mapObject);
        map->shopButton = MakeButton("Shop", mapObject);
        map->bulletRewardButton = MakeButton("BulletReward", mapObject);
        map->LevelInticatorHorizontalPositions = {-200.0f, 0.0f, 200.0f};
        BuildTemplates(mapObject);
        BuildTrail(mapObject);
    }

    // The order of creation fixes the child positions that the tests read. In a pin they are 0
    // Circle, 1 Ring, 2 MiniBoss, 3 Boss, 4 Luck and 5 Number. In a line, Front is child 1 and
    // holds Fill as its child 0. A child added before these would shift the readers to the wrong
    // object.
    void BuildTemplates(const engine::Ref<engine::GameObject>& mapObject) {
        auto pins = Node("Pins", mapObject);
        auto pin = Node("Pin", pins);
        MakeImage("Circle", pin)->gameObject()->SetActive(false);
        for (const char* name : {"Ring", "MiniBoss", "Boss", "Luck"})
            Node(name, pin)->SetActive(false);
        MakeText("Number", pin);
        pin->SetActive(false);
        map->levelIndicatorTemplate = pin;
        auto lines = Node("Lines", mapObject);
        auto line = Node("Line", lines);
        line->AddComponent<engine::ui::Slider>()->SetMaxValue(5000.0f);
        Node("Back", line);
        MakeImage("Fill", Node("Front", line));
        line->SetActive(false);
        map->levelLineTemplate = line;
    }

    MapView::PinTrail Slot(const std::string& name, const engine::Ref<engine::GameObject>& parent) {
        MapView::PinTrail slot;
        slot.highlight = Node(name + " highlight", parent);
        // Off from the start, so a highlight found later was switched on by the map.
        slot.highlight->SetActive(false);
        auto pinObject = Node(name + " pin", parent);
        slot.pinView = pinObject->AddComponent<LevelPinView>();
        slot.pinView->levelTextView = MakeText(name + " number", pinObject);
        slot.pinView->lootBoxIndicator = Node(name + " loot", pinObject);
        for (int d = 0; d < 2; ++d)
            slot.indicators.push_back(
                Node(name + " dash", parent)->AddComponent<Views::OnOffIndicator>());
        return slot;
    }

    void BuildTrail(const engine::Ref<engine::GameObject>& mapObject) {
        auto trail = Node("Trail", mapObject);
        for (int k = 0; k < kSlots; ++k) {
            auto slot = Slot("Slot " + std::to_string(k), trail);
            // Spreads the slots evenly from 0 to 1: slot 0 gets 0, slot 3 gets 3 / 9 = 0.33 and
            // slot 9 gets 1. The cast comes before the division, which would otherwise drop the
            // fraction.
            slot.scroll = static_cast<float>(k) / (kSlots - 1);
            map->trailPoints.Set(k, slot);
        }
        map->loopBackPinTrail = Slot("Loop", trail);
        // The loop-back slot stands outside the numbered ones and starts hidden, so a test that
        // finds it shown knows the map did it.
        map->loopBackPinTrail.pinView->gameObject()->SetActive(false);
    }

    /// Shows the map after `completed` levels, as the UI manager does.
    void ShowMapAt(int completed) {
        // The saved progress and the argument carry the same number, so the map sees one state
        // whichever it reads. The level after `completed` is the current one.
        PlayerData::SetLastPlayedLevel(completed);
        map->gameObject()->SetActive(true);
        map->Initialize(completed, [this] { ++continues; });
    }

    [[nodiscard]] std::vector<std::string> PinNumbers() const {
        std::vector<std::string> numbers;
        for (const auto& pin : map->levelIndicators)
            numbers.push_back(pin->transform()
                                  .GetChild(5)
                                  .gameObject()
                                  ->GetComponent<engine::ui::Text>()
                                  ->text());
        return numbers;
    }
    [[nodiscard]] static bool ChildShown(const engine::Ref<engine::GameObject>& pin, int child) {
        return pin->transform().GetChild(child).gameObject()->activeSelf();
    }
    [[nodiscard]] static engine::Color PinColour(const engine::Ref<engine::GameObject>& pin) {
        return pin->transform()
            .GetChild(0)
            .gameObject()
            ->GetComponent<engine::ui::Image>()
            ->color();
    }
    // Line i joins pin i to pin i + 1; the colour read is that of the Fill image inside Front.
    [[nodiscard]] engine::Color LineColour(std::size_t i) const {
        return map->levelLines[i]
            ->transform()
            .GetChild(1)
            .GetChild(0)
            .gameObject()
            ->GetComponent<engine::ui::Image>()
            ->color();
    }

    engine::Ref<DefeatViewModel> defeat;
    engine::Ref<MapView> map;
    int continues = 0;
};

TEST_F(MapViewTest, AtTwentyFiveTheThirdChapterShowsTwentyOneToThirtyWithTwentySixCurrent) {
    ShowMapAt(25);
    EXPECT_EQ(map->ChapterText->text(), " 3") << "the word comes from the text table";
    EXPECT_EQ(PinNumbers(), (std::vector<std::string>{"21", "22", "23", "24", "25", "26", "27",
                                                      "28", "29", "30"}));
    // 25 levels are won, so level 26 is current. The chapter's pins begin at 21, which puts it at
    // index 26 - 21 = 5.
    ASSERT_EQ(map->currentLevelIndexOnLevelIndicators, 5);
    const auto& pins = map->levelIndicators;
    EXPECT_EQ(PinColour(pins[3]), (engine::Color{0.0f, 0.921f, 0.239f, 1.0f})) << "won: green";
    EXPECT_EQ(PinColour(pins[5]), (engine::Color{1.0f, 0.69f, 0.0f, 1.0f})) << "current: orange";
    EXPECT_EQ(PinColour(pins[6]), (engine::Color{0.251f, 0.251f, 0.251f, 1.0f})) << "ahead: grey";
    EXPECT_TRUE(ChildShown(pins[4], 2)) << "level 25: mini boss";
    EXPECT_TRUE(ChildShown(pins[9], 3)) << "level 30: boss";
    // Level 30 is also a fifth level, but a boss pin must not carry the mini-boss marker as well.
    EXPECT_FALSE(ChildShown(pins[9], 2));
    // Nine lines between ten pins, then the two end lines.
    ASSERT_EQ(map->levelLines.size(), 11U);
    for (std::size_t i = 0; i < 9; ++i)
        EXPECT_EQ(LineColour(i).r, i < 5 ? 0.0f : 1.0f) << "line " << i;

    // The current pin pulses on game time.
    StepSeconds(0.25);
    EXPECT_GT(map->currentLevelIndicator->localScale().x, 1.5f);
    // With the time scale at 0 the pulse must hold its size, unlike the popups' countdowns, which
    // run in real time.
    engine::Time::SetTimeScale(0.0f);
    const float frozen = map->currentLevelIndicator->localScale().x;
    StepSeconds(0.3);
    EXPECT_FLOAT_EQ(map->currentLevelIndicator->localScale().x, frozen);
}

struct ChapterCase {
    int completed;
    int chapter;
    const char* firstPin;
};

TEST_F(MapViewTest, TheChapterNumberCountsOnInLaterPassesThroughTheList) {
    // The chapter is completed / 10 + 1 in whole numbers and its first pin is ten times the
    // chapters before it, plus 1. So 35 gives chapter 4 from pin 31, and 61 gives chapter 7 from
    // pin 61. The list ends at 30, so the rows from 30 on test the passes after the first.
    for (const auto& c :
         {ChapterCase{0, 1, "1"}, ChapterCase{9, 1, "1"}, ChapterCase{10, 2, "11"},
          ChapterCase{30, 4, "31"}, ChapterCase{35, 4, "31"}, ChapterCase{61, 7, "61"}}) {
        SCOPED_TRACE(c.completed);
        // Hides the map between rows, so every row goes through a fresh showing.
        map->gameObject()->SetActive(false);
        ShowMapAt(c.completed);
        EXPECT_EQ(map->ChapterText->text(), " " + std::to_string(c.chapter));
        EXPECT_EQ(PinNumbers().front(), c.firstPin);
    }
}

TEST_F(MapViewTest, PathVariantsSharingAnOrderShiftNeitherMarkersNorChapters) {
    ShowMapAt(14);
    const auto before = PinNumbers();
    // After 14 wins the pins run from 11 to 20: index 4 is level 15 and index 1 is level 12.
    const bool miniBossBefore = ChildShown(map->levelIndicators[4], 2);
    map->gameObject()->SetActive(false);
    // Variant B of levels 3 and 12, listed after the others, in another chapter's background.
    auto variants = TestList();
    // Inserting here moves the later entries one place along, so a map that went by place in the
    // list instead of by order would show other markers or chapters.
    variants.insert(variants.begin() + 3, MapLevelEntry{3, 2, LevelBossType::Boss});
    variants.push_back(MapLevelEntry{12, 0, LevelBossType::Boss});
    map->levels = variants;
    ShowMapAt(14);
    EXPECT_EQ(PinNumbers(), before);
    EXPECT_EQ(ChildShown(map->levelIndicators[4], 2), miniBossBefore);
    // Both entries for level 12 are in the list. The first one listed decides, so the boss type of
    // the variant at the end must not show.
    EXPECT_FALSE(ChildShown(map->levelIndicators[1], 3)) << "level 12 keeps its own boss type";
    EXPECT_EQ(map->ChapterText->text(), " 2");
}

// A lone pin has no neighbour to measure a distance to. Spacing pins by their count minus one
// would divide by zero here, which is why the position is first checked to be finite.
TEST_F(MapViewTest, AChapterOfOnePinSitsAtTheStartOfItsLine) {
    map->levels.push_back(MapLevelEntry{31, 3, LevelBossType::NoBoss});
    ShowMapAt(30);
    ASSERT_EQ(map->levelIndicators.size(), 1U);
    const auto at =
        map->levelIndicators[0]->GetComponent<engine::ui::RectTransform>()->anchoredPosition();
    EXPECT_TRUE(std::isfinite(at.y));
    EXPECT_FLOAT_EQ(at.y, 0.0f);
    // The joining lines number one less than the pins, plus the two end lines: 1 pin gives 0 + 2,
    // as 10 pins gave 9 + 2.
    EXPECT_EQ(map->levelLines.size(), 2U) << "only the two end lines";
}

TEST_F(MapViewTest, TheTrailPageShowsItsLevelsAndStepsToTheNextOne) {
    ShowMapAt(25);
    EXPECT_EQ(map->trailPoints.Find(0)->pinView->PinText(), "21");
    EXPECT_EQ(map->trailPoints.Find(9)->pinView->PinText(), "30");
    EXPECT_TRUE(map->trailPoints.Find(4)->pinView->State()) << "won levels are passed";
    // Slot 5 is level 26, the one being stepped to. It is not passed yet, and its dashes and
    // highlight are checked after the step has had time to run.
    EXPECT_FALSE(map->trailPoints.Find(5)->pinView->State());
    EXPECT_FALSE(map->continueButton->gameObject()->activeSelf()) << "hidden while stepping";
    StepSeconds(2.0);
    const auto& target = *map->trailPoints.Find(5);
    for (const auto& dash : target.indicators) EXPECT_TRUE(dash->State());
    EXPECT_TRUE(target.highlight->activeSelf());
    EXPECT_TRUE(map->continueButton->gameObject()->activeSelf());
}

TEST_F(MapViewTest, OnAPageBoundaryTheLoopBackSlotStandsForTheLastLevelWon) {
    // 20 fills exactly two pages of ten, so the new page begins at 21 and has no slot for the
    // level just won. The loop-back slot shows it until the first slot takes over.
    ShowMapAt(20);
    const auto& loop = map->loopBackPinTrail;
    EXPECT_TRUE(loop.pinView->gameObject()->activeSelf());
    EXPECT_EQ(loop.pinView->PinText(), "20");
    EXPECT_TRUE(loop.highlight->activeSelf());
    StepSeconds(2.0);
    EXPECT_FALSE(loop.highlight->activeSelf()) << "un-highlighted as the first slot fills";
    EXPECT_TRUE(map->trailPoints.Find(0)->highlight->activeSelf());
}

TEST_F(MapViewTest, BeforeAnyWinNoSlotIsHighlightedUntilTheFirstFills) {
    // Zero is a page boundary too, but there is no won level to start from, so nothing is
    // highlighted before the step to slot 0.
    ShowMapAt(0);
    for (int k = 0; k < kSlots; ++k)
        EXPECT_FALSE(map->trailPoints.Find(k)->highlight->activeSelf());
    StepSeconds(2.0);
    EXPECT_TRUE(map->trailPoints.Find(0)->highlight->activeSelf());
}

TEST_F(MapViewTest, ContinueStartsTheNextLevelOnceAndTheBulletRewardAddsShots) {
    ShowMapAt(3);
    // The continue button is hidden while the trail steps, so the press has to wait until that is
    // over.
    StepSeconds(2.0);
    map->continueButton->Press();
    map->continueButton->Press();
    EXPECT_EQ(continues, 1) << "the button is spent until the map shows again";

    map->gameObject()->SetActive(false);
    // The video is loaded before the map shows, and the reward button is expected as soon as it
    // does.
    LoadVideo();
    ShowMapAt(3);
    ASSERT_TRUE(map->bulletRewardButton->gameObject()->activeSelf());
    map->bulletRewardButton->Press();
    EXPECT_EQ(service->rewarded->shows.back(), std::optional<std::string>("MapBulletReward"));
    WatchVideo(true);
    EXPECT_TRUE(defeat->Model().AdSuccess);
    // The watched reward also continues to the next level: one call from the button earlier and
    // one from here, with no further press.
    EXPECT_EQ(continues, 2);
}

}  // namespace
}  // namespace screens_test
