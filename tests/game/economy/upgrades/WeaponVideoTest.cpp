// The weapon screen's two rewarded videos, loaded or not, watched or aborted:
// the video unlock of a weapon ("UnlockWeapon-" + its name) and the upgrade
// after a video from the missing-resources popup ("UpgradeWithAd"), which
// charges nothing.

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "UpgradeScreensTest.h"
#include "WeaponTesting.h"
#include "engine/core/Preferences.h"
#include "game/economy/upgrades/WeaponUpgradeViewModel.h"

namespace screens_test {
namespace {

using Enumerations::CoverWeapon;
using Managers::Resources_Enum;
using Weapon = WeaponUpgradeManager::Weapon;
using weapon_testing::SetCounts;

// Builds a weapon with levels 0 to 3 whose first, fourth and fifth level values grow with the
// level: level 3 holds {30, 2.0f, 5, 300, 6}. The name also becomes the SaveKey, so a test can
// predict what is saved and sent, as in IsPurchasedFalcon.
Weapon MakeWeapon(const std::string& name, CoverWeapon type, int price) {
    auto settings = std::make_shared<Models::WeaponSettings>();
    settings->SaveKey = name;
    for (int level = 0; level < 4; ++level)
        settings->LevelDamages.Set(level, {10 * level, 2.0f, 5, 100 * level, 2 * level});
    auto weapon = std::make_shared<Models::WeaponData>();
    weapon->Name = name;
    weapon->Type = type;
    weapon->BaseDamage = 50;
    weapon->BuyMoney = price;
    weapon->WeaponUpgradeSetting = settings;
    return weapon;
}

class WeaponVideoTest : public UpgradeScreensTest {
protected:
    // The order matters. The view needs its widgets before InitializeScreens, and the manager
    // needs its weapons before it wakes. The counters need one frame to load, and the screen opens
    // last because it shows what all of these hold. A failed assertion here makes GoogleTest skip
    // the test body.
    void SetUp() override {
        UpgradeScreensTest::SetUp();
        screen = AddScreen<WeaponUpgradeViewModel, WeaponUpgradeView>("Weapons");
        AddUpgradeWidgets(*screen->View());
        InitializeScreens();
        (void)GameManager::Instance();

        // The manager wakes with its list set, as the scene would make it.
        auto holder = engine::GameObject::Create("Weapons");
        // Inactive while the component is added, so that waking waits for SetActive(true) below.
        // On an active object the manager would wake before the defaults and the list are
        // assigned.
        holder->SetActive(false);
        weapons = holder->AddComponent<WeaponUpgradeManager>();
        weapons->DefaultSniper = rifle;
        weapons->DefaultPistol = pistol;
        weapons->AllWeapons = {rifle, falcon, pistol};
        holder->SetActive(true);
        Step();  // the counters load
        screen->Open({});
        ASSERT_TRUE(screen->View()->IsOpened());
    }

    // A null button fails the test here without being dereferenced. The assertion returns from
    // this helper only, so the calling test goes on with its next line.
    void Press(const engine::Ref<engine::ui::Button>& button) {
        ASSERT_TRUE(button);
        button->Press();
    }
    // GoogleTest builds a new fixture for each test, so levels and purchases made on these objects
    // do not carry over to another test. Rifle and pistol are the free defaults; the falcon has a
    // price and is no default, which leaves it to be unlocked.
    Weapon rifle = MakeWeapon("Rifle", CoverWeapon::Sniper, 0);
    Weapon falcon = MakeWeapon("Falcon", CoverWeapon::Sniper, 900);
    Weapon pistol = MakeWeapon("Pistol", CoverWeapon::Pistol, 0);
    engine::Ref<WeaponUpgradeViewModel> screen;
    engine::Ref<WeaponUpgradeManager> weapons;
};

TEST_F(WeaponVideoTest, AWeaponUnlocksForAVideoOnlyWhenWatchedToTheEnd) {
    screen->Model().SelectWeapon(falcon);
    Press(screen->View()->rewardedButton);
    EXPECT_EQ(VideoShows(), 0U) << "no video loaded: nothing happens";

    LoadVideo();
    Press(screen->View()->rewardedButton);
    ASSERT_EQ(VideoShows(), 1U);
    EXPECT_EQ(service->rewarded->shows.back(), std::optional<std::string>("UnlockWeapon-Falcon"));
    // An aborted video must leave neither a purchase nor an analytics event behind.
    WatchVideo(false);
    EXPECT_FALSE(falcon->IsPurchased());
    EXPECT_TRUE(Events("UnlockWeapon", "Unlock_Type").empty());

    // The aborted attempt does not block a new one: the same button works again once another video
    // is loaded.
    LoadVideo();
    Press(screen->View()->rewardedButton);
    WatchVideo(true);
    EXPECT_TRUE(falcon->IsPurchased());
    // The unlock is also written to the preferences, not just held in the weapon object.
    EXPECT_EQ(engine::Preferences::GetInt("IsPurchasedFalcon"), 1);
    // Comparing with a one-element list also proves that the three presses together sent a single
    // unlock event.
    EXPECT_EQ(Events("UnlockWeapon", "Unlock_Type"), (std::vector<std::string>{"Rewarded"}));
    // The reported cost is 0 although the falcon's price is 900, because nothing was paid.
    EXPECT_EQ(Events("UnlockWeapon", "Unlock_Cost"), (std::vector<std::string>{"0"}));
    EXPECT_EQ(Events("UnlockWeapon", "Weapon_Name"), (std::vector<std::string>{"Falcon"}));
    EXPECT_TRUE(screen->View()->equipButton->gameObject()->activeSelf()) << "the screen refreshed";
    EXPECT_FALSE(screen->View()->purchaseButton->gameObject()->activeSelf());
}

TEST_F(WeaponVideoTest, AfterAVideoThePopupUpgradesWithoutChargingAndAFailedOneChangesNothing) {
    std::vector<std::pair<Resources_Enum, int>> charged;
    // Subscribed before the first press, so a charge made by either of the two attempts would land
    // in the list.
    WeaponUpgradeManager::WeaponUpgraded() +=
        [&](Resources_Enum r, int n) { charged.emplace_back(r, n); };
    // With nothing to spend, the upgrade button opens the missing-resources popup instead of
    // upgrading.
    SetCounts(0, 0, 0);
    screen->Model().SelectWeapon(rifle);
    const auto& popup = *screen->View()->missingResourcesPopup;
    Press(screen->View()->upgradeButton);
    ASSERT_TRUE(popup.gameObject()->activeSelf());
    Press(popup.UpgradeButtonWithAd);
    // Waits for the closing scale animation, with 0.05 s to spare so that the last frame is surely
    // past its end.
    StepSeconds(MissingPopup::kScaleSeconds + 0.05);
    EXPECT_FALSE(popup.gameObject()->activeSelf()) << "no video: the popup closes";
    EXPECT_EQ(rifle->CurrentLevel(), 0);
    EXPECT_EQ(screen->Model().currentUpgradeMethod, WeaponUpgradeMethod::OpenGoldPopup);

    LoadVideo();
    Press(screen->View()->upgradeButton);
    Press(popup.UpgradeButtonWithAd);
    EXPECT_EQ(service->rewarded->shows.back(), std::optional<std::string>("UpgradeWithAd"));
    WatchVideo(true);
    EXPECT_EQ(rifle->CurrentLevel(), 1) << "the upgrade runs first";
    EXPECT_TRUE(popup.gameObject()->activeSelf()) << "while the video button pulses";
    // A pulse has two halves, hence the factor 2; the popup closes only after both have run.
    StepSeconds(2 * MissingPopup::kPulseHalfSeconds + 0.05);
    EXPECT_FALSE(popup.gameObject()->activeSelf());
    EXPECT_TRUE(charged.empty()) << "a video charges nothing";
    EXPECT_EQ(Events("UpgradeWeapon", "Upgrade_Type"), (std::vector<std::string>{"Ad"}));
    // The event carries the level reached, 1, the same value CurrentLevel gives after the upgrade.
    EXPECT_EQ(Events("UpgradeWeapon", "Weapon_Level"), (std::vector<std::string>{"1"}));
    EXPECT_EQ(screen->Model().currentUpgradeMethod, WeaponUpgradeMethod::OpenGoldPopup)
        << "the refresh chose again from the resources";
}

}  // namespace
}  // namespace screens_test
