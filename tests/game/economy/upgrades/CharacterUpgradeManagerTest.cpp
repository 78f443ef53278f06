// The character manager with characters of known tables: a fresh install,
// the saved active key, the minimum level, upgrades by resources, gold and
// video (the change events in order, "UpgradeCharacter"), the affordability
// tests, the health-bar icon, and the two rewarded videos of the character
// screen: the video unlock ("UnlockCharacter-" + type) and the popup's
// upgrade after a video ("UpgradeWithAd"), which charges nothing; and the
// upgrade arrow's bounce on real time.

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "UpgradeScreensTest.h"
#include "WeaponTesting.h"
#include "engine/core/Engine.h"
#include "engine/core/Preferences.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/UiAssets.h"
#include "game/economy/upgrades/CharacterUpgradeViewModel.h"
#include "game/economy/upgrades/UpgradePopupArrowIconAnimation.h"
#include "game/flow/level/PlayerData.h"

namespace screens_test {
namespace {

using Managers::Resources_Enum;
using Character = CharacterUpgradeManager::Character;
using Type = Models::CharacterData::CharacterTypes;
using Charge = std::pair<Resources_Enum, int>;
using weapon_testing::SetCount;

/// Four levels: health 100 + 10 per level, Money 100 and two badges per level.
Character MakeCharacter(const std::string& key, Type type, Models::ItemIcon icon, int price,
                        int minLevel) {
    auto table = std::make_shared<Models::CharacterSettings>();
    // Row 2, for example, holds level number 3, health 120, Money 200 and 4 badges. An upgrade is
    // paid from the row it leads to, so going from level 0 to 1 costs 100 and 2. With four rows
    // the top level is 3.
    for (int level = 0; level < 4; ++level)
        table->CharacterData.Set(level, {level + 1, 100 + 10 * level, 100 * level, 2 * level,
                                         engine::Color{0.2f * level, 0.5f, 0.5f, 1.0f}});
    auto character = std::make_shared<Models::CharacterData>();
    character->SaveKey = key;
    character->CharacterType = type;
    character->ItemIcon = icon;
    character->BuyMoney = price;
    character->AvailableMinLevel = minLevel;
    character->CharacterSettings = table;
    return character;
}

// The order is money, badges, gold, the same as in the case tables and in the expected charges
// below. All three are plain ints, so the compiler would not notice a swap.
void SetCounts(int money, int badges, int gold) {
    SetCount(Resources_Enum::Money, money);
    SetCount(Resources_Enum::FighterBagde, badges);
    SetCount(Resources_Enum::Gold, gold);
}

class CharacterUpgradeManagerTest : public UpgradeScreensTest {
protected:
    void SetUp() override {
        UpgradeScreensTest::SetUp();
        // The row copies its button template: the copy needs the button's type.
        engine::Engine::Get().Types().Register<CharacterButton>();
        // The manager wakes with its list set, as the scene would make it.
        auto holder = engine::GameObject::Create("Characters");
        // While the holder is inactive the manager does not wake, so its default, its list and its
        // icon image are all set before it first reads them.
        holder->SetActive(false);
        characters = holder->AddComponent<CharacterUpgradeManager>();
        characters->DefaultCharacter = fallback;
        characters->AllCharacters = {fallback, hero, late};
        characters->healthbarImage = MakeImage("Health bar icon");
        holder->SetActive(true);
        ASSERT_EQ(CharacterUpgradeManager::Instance(), characters);
        // The screen is built and initialized once the manager exists, because the screen works
        // with the manager's characters.
        BuildScreen();
        InitializeScreens();
        (void)GameManager::Instance();
        Step();  // the counters load
        // The recorder is added last, so charges sent during the setup would not be counted. It
        // appends in the order of arrival, which lets the tests compare the order of the charges
        // as well as their amounts.
        CharacterUpgradeManager::CharacterUpgraded() +=
            [this](Resources_Enum r, int n) { charged.emplace_back(r, n); };
    }

    void BuildScreen() {
        screen = AddScreen<CharacterUpgradeViewModel, CharacterUpgradeView>("Characters screen");
        auto& view = *screen->View();
        const auto content = view.contentRoot();
        view.charactersPanel = Node("Row", content)->AddComponent<engine::ui::GridLayoutGroup>();
        const auto templateButton = MakeButton("Character", content);
        // The character button sits on the same object as the plain button it refers to, and its
        // label is a child. Copying that one object for a row entry therefore brings all three
        // along.
        view.characterButton = templateButton->gameObject()->AddComponent<CharacterButton>();
        view.characterButton->ButtonComponent = templateButton;
        view.characterButton->SelectedText = MakeText("Label", templateButton->gameObject());
        // The template is hidden so that it does not show up as an extra entry beside its copies.
        templateButton->gameObject()->SetActive(false);
        AddUpgradeWidgets(view);
    }

    void OpenScreen() {
        screen->Open({});
        ASSERT_TRUE(screen->View()->IsOpened());
    }
    void Press(const engine::Ref<engine::ui::Button>& button) {
        // An empty reference stops here before it is dereferenced. The assertion leaves only this
        // helper, so the calling test carries on without the press.
        ASSERT_TRUE(button);
        button->Press();
    }

    // These three are built with the fixture object, before SetUp() puts them into the manager's
    // list. The framework makes a new fixture for each test, so levels changed in one test do not
    // reach the next through these objects.
    Character fallback = MakeCharacter("hero_default", Type::CharacterDefault,
                                       Models::ItemIcon::CharacterDefault, 0, 0);
    Character hero =
        MakeCharacter("hero_3", Type::Character3, Models::ItemIcon::Character3, 900, 5);
    Character late =
        MakeCharacter("hero_6", Type::Character6, Models::ItemIcon::Character6, 5000, 20);
    engine::Ref<CharacterUpgradeViewModel> screen;
    engine::Ref<CharacterUpgradeManager> characters;
    // Charges in the order they were sent, with negative amounts for what is taken. Tests that
    // check several upgrades clear it between them.
    std::vector<Charge> charged;
};

TEST_F(CharacterUpgradeManagerTest, AFreshInstallOwnsAndEquipsTheDefaultAndSavesItsKeys) {
    EXPECT_TRUE(fallback->IsPurchased());
    // The fallback of -1 tells a key that was never written from one saved as 0. This matters most
    // for the level, where 0 is the expected saved value.
    EXPECT_EQ(engine::Preferences::GetInt("IsPurchasedhero_default", -1), 1);
    EXPECT_EQ(engine::Preferences::GetInt("Upgraded_Characterhero_default", -1), 0);
    EXPECT_EQ(characters->ActiveCharacter, fallback) << "no saved key: the default's";
    EXPECT_EQ(characters->TakeCurrentCharacterData(), fallback);
    for (const auto& other : {hero, late}) {
        EXPECT_FALSE(other->IsPurchased());
        EXPECT_EQ(other->CurrentLevel(), 0);
    }
    EXPECT_EQ(
        characters->healthbarImage->sprite().get(),
        engine::Resources::Load<engine::ui::Sprite>("CharacterIcons/HealthBar/CharacterDefault")
            .get());

    // Equipping writes the key with its dotted capital I, byte for byte.
    characters->EquipCharacter(hero);
    EXPECT_EQ(engine::Preferences::GetString("EQU\xC4\xB0PPED_CHARACTER_DATA"), "hero_3");
    EXPECT_FALSE(engine::Preferences::HasKey("EQUIPPED_CHARACTER_DATA"));
    EXPECT_TRUE(characters->IsEquipped(hero));
    EXPECT_FALSE(characters->IsEquipped(fallback));
    EXPECT_EQ(
        characters->healthbarImage->sprite().get(),
        engine::Resources::Load<engine::ui::Sprite>("CharacterIcons/HealthBar/Character3").get());
}

TEST_F(CharacterUpgradeManagerTest, TheSavedKeyPicksTheActiveCharacterAndAnUnknownOneLeavesNone) {
    struct Case {
        const char* saved;
        Character active;
        Character current;
    };
    // The last case has a saved key that matches no character. The active character is then null,
    // while TakeCurrentCharacterData() still returns the default, so callers that need a character
    // should use that method and not the field.
    for (const auto& c : {Case{"hero_3", hero, hero}, Case{"hero_default", fallback, fallback},
                          Case{"ghost", nullptr, fallback}}) {
        SCOPED_TRACE(c.saved);
        engine::Preferences::SetString(CharacterUpgradeManager::EQUIPPED_CHARACTER_DATA_SAVE_KEY,
                                       c.saved);
        // The manager has already loaded once in SetUp(), so it is told to load again to see the
        // key just written.
        characters->Load();
        EXPECT_EQ(characters->ActiveCharacter, c.active);
        EXPECT_EQ(characters->TakeCurrentCharacterData(), c.current);
        characters->ChangeHealthbarCharacterIcon();
        EXPECT_EQ(characters->healthbarImage->sprite().get(),
                  engine::Resources::Load<engine::ui::Sprite>(
                      "CharacterIcons/HealthBar/" + engine::EnumToString(c.current->ItemIcon))
                      .get());
    }
}

TEST_F(CharacterUpgradeManagerTest, AMinimumLevelIsReachedOneLevelEarlierThanAWeapons) {
    Models::WeaponData weapon;
    weapon.AvailableMinLevel = hero->AvailableMinLevel;
    // The cases below are written for a minimum level of 5. This stops the test if the fixture's
    // value changes, instead of letting them fail without a clear cause.
    ASSERT_EQ(hero->AvailableMinLevel, 5);
    struct Case {
        int lastPlayed;
        bool character, weapon;
    };
    // With 4 levels completed the player is on level 5. That is enough for the character, whose
    // test matches last played + 1 >= 5, but not for the weapon, whose test matches last played >=
    // 5. The two rules must not be merged into one.
    for (const auto& c : {Case{3, false, false}, Case{4, true, false}, Case{5, true, true}}) {
        PlayerData::SetLastPlayedLevel(c.lastPlayed);
        EXPECT_EQ(hero->IsReachedLevel(), c.character) << c.lastPlayed;
        EXPECT_EQ(weapon.IsReachedLevel(), c.weapon) << c.lastPlayed;
    }
}

TEST_F(CharacterUpgradeManagerTest, AnUpgradeRaisesItsThreeChargesAndSendsUpgradeCharacter) {
    std::vector<Character> upgradedData;
    // This event passes the character itself, while the one recorded by the fixture passes
    // resource and amount. An upgrade is expected to raise this one once and the other three
    // times.
    CharacterUpgradeManager::CharacterUpgradedData() +=
        [&](const Character& c) { upgradedData.push_back(c); };
    PlayerData::SetLastPlayedLevel(6);
    struct Case {
        const char* type;
        int money, badges, gold;
    };
    int level = 0;
    // The cases build on each other: the same character goes from level 0 to 3, its top. The costs
    // are arguments and not looked up in the table, so the second case can charge 40, 1 and 50
    // although no row holds those numbers.
    for (const auto& c :
         {Case{"Inventory", 100, 2, 0}, Case{"Gold", 40, 1, 50}, Case{"Ad", 0, 0, 0}}) {
        SCOPED_TRACE(c.type);
        charged.clear();
        characters->UpgradeCharacterData(fallback, c.money, c.badges, c.gold, c.type);
        ++level;
        EXPECT_EQ(fallback->CurrentLevel(), level);
        EXPECT_EQ(engine::Preferences::GetInt("Upgraded_Characterhero_default"), level);
        // A charge of 0 is still sent, so a listener gets three calls per upgrade and must cope
        // with an amount of 0. Money comes first, then badges, then gold.
        EXPECT_EQ(charged, (std::vector<Charge>{{Resources_Enum::Money, -c.money},
                                                {Resources_Enum::FighterBagde, -c.badges},
                                                {Resources_Enum::Gold, -c.gold}}))
            << "all three, even at 0";
    }
    EXPECT_EQ(upgradedData, (std::vector<Character>{fallback, fallback, fallback}));
    EXPECT_EQ(Events("UpgradeCharacter", "Upgrade_Type"),
              (std::vector<std::string>{"Inventory", "Gold", "Ad"}));
    EXPECT_EQ(Events("UpgradeCharacter", "Character_Level"),
              (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(Events("UpgradeCharacter", "Character_Name"),
              (std::vector<std::string>(3, "CharacterDefault")));
    // The event names the level being played, not the last one completed: 6 completed gives "7".
    EXPECT_EQ(Events("UpgradeCharacter", "Level_Name"), (std::vector<std::string>(3, "7")));
    // Three upgrades from level 0 give 100 + 10 * 3.
    EXPECT_EQ(fallback->Health(), 130);
    EXPECT_TRUE(fallback->IsMax());

    // A level above the table's top is held there.
    hero->SetLevel(9);
    // The requested 9 becomes 3, the last row's index, and the limited value is also what gets
    // saved. At the top there is no next row, so no cost data is returned.
    EXPECT_EQ(hero->CurrentLevel(), 3);
    EXPECT_EQ(engine::Preferences::GetInt("Upgraded_Characterhero_3"), 3);
    EXPECT_FALSE(CharacterUpgradeManager::TakeCostData(*hero));
    // IsMax reads the saved keys again.
    engine::Preferences::SetInt("Upgraded_Characterhero_3", 1);
    EXPECT_FALSE(hero->IsMax());
    // The level in memory was 3 until IsMax() ran. The call therefore changes the character's
    // state and does more than answer a question.
    EXPECT_EQ(hero->CurrentLevel(), 1);
}

TEST_F(CharacterUpgradeManagerTest, IsUpgradeExistAsksForAnOwnedCharacterWithACoveredNextRow) {
    struct Case {
        const char* name;
        int defaultLevel;
        bool heroOwned;
        int money, badges, gold;
        bool exists;
    };
    // Leaving level 0 costs 100 Money and 2 badges, or 50 gold alone. Both resources must be
    // covered together: 100 with 1 badge fails, and 49 gold does not make up for it. In the rows
    // with the default at level 3 it has no next row, so the answer depends on the second
    // character.
    const Case cases[] = {
        {"only the default, at its top", 3, false, 99999, 999, 999, false},
        {"the default's next row covered", 0, false, 100, 2, 0, true},
        {"badges short, gold below the price", 0, false, 100, 1, 49, false},
        {"gold at the price, no money", 0, false, 0, 0, 50, true},
        {"an unowned character's row does not count", 3, false, 100, 2, 0, false},
        {"an owned character below the minimum level counts", 3, true, 100, 2, 0, true},
    };
    // With no level completed the second character, whose minimum is 5, is not reached in any row.
    // The last row is still true because ownership counts here and the minimum level does not.
    PlayerData::SetLastPlayedLevel(0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fallback->SetLevel(c.defaultLevel);
        engine::Preferences::SetInt("IsPurchasedhero_3", c.heroOwned ? 1 : 0);
        // The ownership is written to the saved keys, so the character must load again before the
        // manager can see it.
        hero->Load();
        SetCounts(c.money, c.badges, c.gold);
        EXPECT_EQ(characters->IsUpgradeExist(), c.exists);
    }
    // CanUpgrade also looks at the top level first.
    fallback->SetLevel(3);
    // The gold would pay for an upgrade, so the refusal at level 3 can come only from the
    // top-level check. One level lower the same gold is accepted.
    SetCounts(0, 0, 1000);
    EXPECT_FALSE(characters->CanUpgrade(fallback));
    fallback->SetLevel(2);
    EXPECT_TRUE(characters->CanUpgrade(fallback));
}

TEST_F(CharacterUpgradeManagerTest, ACharacterUnlocksForAVideoOnlyWhenWatchedToTheEnd) {
    // The minimum level is met first, so that the level does not stand in the way of the unlock
    // and the video alone decides.
    PlayerData::SetLastPlayedLevel(hero->AvailableMinLevel);
    OpenScreen();
    screen->Model().Select(hero);
    ASSERT_EQ(screen->Model().SelectedData(), hero);
    Press(screen->View()->rewardedButton);
    EXPECT_EQ(VideoShows(), 0U) << "no video loaded: nothing happens";

    LoadVideo();
    Press(screen->View()->rewardedButton);
    ASSERT_EQ(VideoShows(), 1U);
    EXPECT_EQ(service->rewarded->shows.back(),
              std::optional<std::string>("UnlockCharacter-Character3"));
    // An aborted video must leave no trace: no purchase, and no unlock event either.
    WatchVideo(false);
    EXPECT_FALSE(hero->IsPurchased());
    EXPECT_TRUE(Events("UnlockCharacter", "Unlock_Type").empty());

    LoadVideo();
    Press(screen->View()->rewardedButton);
    WatchVideo(true);
    EXPECT_TRUE(hero->IsPurchased());
    EXPECT_EQ(engine::Preferences::GetInt("IsPurchasedhero_3"), 1);
    // The unlock also saves the starting level. The fallback of -1 shows that 0 was really written
    // and is not just what a missing key would give.
    EXPECT_EQ(engine::Preferences::GetInt("Upgraded_Characterhero_3", -1), 0);
    EXPECT_EQ(Events("UnlockCharacter", "Unlock_Type"), (std::vector<std::string>{"Rewarded"}));
    EXPECT_EQ(Events("UnlockCharacter", "Unlock_Cost"), (std::vector<std::string>{"0"}));
    EXPECT_TRUE(screen->View()->equipButton->gameObject()->activeSelf()) << "the screen refreshed";
    EXPECT_FALSE(screen->View()->purchaseButton->gameObject()->activeSelf());
}

TEST_F(CharacterUpgradeManagerTest, AfterAVideoThePopupUpgradesWithoutChargeAndAFailedOneDoesNot) {
    // With nothing in stock neither the resources nor the gold cover the next row, which makes the
    // model choose the popup as its upgrade method. Otherwise the upgrade button would not open
    // it.
    SetCounts(0, 0, 0);
    OpenScreen();
    auto& model = screen->Model();
    ASSERT_EQ(model.SelectedData(), fallback);
    ASSERT_EQ(model.currentUpgradeMethod, CharacterUpgradeMethod::OpenGoldPopup);
    const auto& popup = *screen->View()->missingResourcesPopup;

    // No video loaded: the popup closes and nothing changes.
    Press(screen->View()->upgradeButton);
    ASSERT_TRUE(popup.gameObject()->activeSelf());
    Press(popup.UpgradeButtonWithAd);
    // The closing scale takes kScaleSeconds, and the extra 0.05 carries the steps past its end so
    // that the popup is already inactive when checked.
    StepSeconds(MissingPopup::kScaleSeconds + 0.05);
    EXPECT_FALSE(popup.gameObject()->activeSelf());
    EXPECT_EQ(fallback->CurrentLevel(), 0);
    EXPECT_EQ(model.currentUpgradeMethod, CharacterUpgradeMethod::OpenGoldPopup);

    // An aborted video: the same.
    LoadVideo();
    Press(screen->View()->upgradeButton);
    Press(popup.UpgradeButtonWithAd);
    WatchVideo(false);
    StepSeconds(MissingPopup::kScaleSeconds + 0.05);
    EXPECT_FALSE(popup.gameObject()->activeSelf());
    EXPECT_EQ(fallback->CurrentLevel(), 0);
    // The list has not been cleared since the setup, so this covers both failed attempts: neither
    // sent a charge, not even one of 0.
    EXPECT_TRUE(charged.empty());

    // Watched: upgraded for nothing, then the video button pulses and the popup vanishes.
    LoadVideo();
    Press(screen->View()->upgradeButton);
    Press(popup.UpgradeButtonWithAd);
    EXPECT_EQ(service->rewarded->shows.back(), std::optional<std::string>("UpgradeWithAd"));
    WatchVideo(true);
    EXPECT_EQ(fallback->CurrentLevel(), 1);
    // The free upgrade takes the same path as a paid one, with costs of 0, so its three charges
    // still arrive.
    EXPECT_EQ(charged, (std::vector<Charge>{{Resources_Enum::Money, 0},
                                            {Resources_Enum::FighterBagde, 0},
                                            {Resources_Enum::Gold, 0}}));
    EXPECT_EQ(Events("UpgradeCharacter", "Upgrade_Type"), (std::vector<std::string>{"Ad"}));
    EXPECT_TRUE(popup.gameObject()->activeSelf());
    // The level has already changed while the popup stays open for the pulse. After one half the
    // button is enlarged; after the second half and a small margin the popup is gone.
    StepSeconds(MissingPopup::kPulseHalfSeconds);
    EXPECT_GT(popup.UpgradeButtonWithAd->transform().localScale().x, 1.05f) << "mid-pulse";
    StepSeconds(MissingPopup::kPulseHalfSeconds + 0.05);
    EXPECT_FALSE(popup.gameObject()->activeSelf());
    EXPECT_EQ(model.currentUpgradeMethod, CharacterUpgradeMethod::OpenGoldPopup)
        << "the refresh chose again from the resources";
}

TEST_F(CharacterUpgradeManagerTest, TheUpgradeArrowBobsOnRealTimeAndRestartsWhenEnabled) {
    auto arrow = Node("Arrow");
    const auto rect = arrow->GetComponent<engine::ui::RectTransform>();
    // A position other than zero shows that the bounce is added to where the arrow was placed, and
    // that the horizontal part is left alone.
    rect->SetAnchoredPosition({30.0f, 40.0f});
    arrow->AddComponent<UpgradePopupArrowIconAnimation>();
    engine::Time::SetTimeScale(0.0f);  // a paused game
    struct Case {
        double after;
        float lift;
    };
    double at = 0.0;
    // The lifts fit 20 * sin(pi * t): 14.142 at a quarter of a second, 20 at half, and 0 after a
    // full one. The times count from the start, so each round steps only the difference to the
    // previous one.
    for (const auto& c : {Case{0.25, 14.142f}, Case{0.5, 20.0f}, Case{1.0, 0.0f}}) {
        StepSeconds(c.after - at);
        at = c.after;
        EXPECT_NEAR(rect->anchoredPosition().y, 40.0f + c.lift, 0.5f) << c.after;
        EXPECT_FLOAT_EQ(rect->anchoredPosition().x, 30.0f);
    }
    // Half a second more takes the arrow away from the bottom, so being near 40 after the restart
    // cannot come from simply carrying on. The tolerance of 2 allows for the movement of the one
    // step in between.
    StepSeconds(0.5);
    arrow->SetActive(false);
    arrow->SetActive(true);
    Step();
    EXPECT_NEAR(rect->anchoredPosition().y, 40.0f, 2.0f) << "enabling starts from the bottom";
    // The time scale is global state and not part of the fixture, so it is put back for whatever
    // runs next in the same process.
    engine::Time::SetTimeScale(1.0f);
}

// The health bar reads the current row every frame: a packaged character
// whose table is missing reads zeros and is named once, not once a frame.
TEST(CharacterWithoutTable, ReadsZerosAndIsNamedOnce) {
    // The capture exists before the first read, because the message is expected at that read and
    // would otherwise be missed.
    testing_support::LogCapture logs;
    Models::CharacterData character;
    character.SaveKey = "hero_untabled";
    // Three rounds with two reads each make six reads of the missing table. The single message
    // below shows that the two methods share one report and do not each write their own.
    for (int frame = 0; frame < 3; ++frame) {
        EXPECT_EQ(character.Health(), 0);
        EXPECT_EQ(character.MaxLevel(), 0);
    }
    EXPECT_EQ(logs.Count("Character hero_untabled has no level table"), 1);
}

}  // namespace
}  // namespace screens_test
