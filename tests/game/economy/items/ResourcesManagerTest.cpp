// The six resource counters: start values and the load announcement, every
// change event applied and saved, negative and saturating counts, a second
// launch, and the unsubscription while disabled.
#include "game/economy/items/ResourcesManager.h"

#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Preferences.h"
#include "foundation/Foundation.h"
#include "game/Game.h"
#include "game/economy/items/EquipmentManager.h"
#include "game/economy/rewards/AchievementManager.h"
#include "game/economy/rewards/SnipersLuckManager.h"
#include "game/economy/rewards/StoreManager.h"
#include "game/economy/upgrades/CharacterUpgradeManager.h"
#include "game/economy/upgrades/WeaponUpgradeManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/screens/ReviveViewModel.h"
#include "game/flow/screens/VictoryModel.h"
#include "game/flow/ui/UIManager.h"
#include "game/player/hits/DamageManager.h"
#include "support/EngineTest.h"

namespace resources_test {
namespace {

using engine::Preferences;
using Managers::ResourceEvent;
using Managers::Resources_Enum;
using Managers::ResourcesManager;
using R = Resources_Enum;
using Announcement = std::pair<Resources_Enum, int>;

// Handed to Launch as its registration callback. Both the foundation and the game types are
// registered; the load hooks are left untouched, hence the unnamed parameter.
void RegisterTypes(engine::TypeRegistry& types, engine::LoadHooks&) {
    foundation::RegisterFoundationTypes(types);
    game::RegisterGameTypes(types);
}

// Fixture for one manager and a record of what it announces. Creation and first frame are separate
// steps, because the counters are loaded only on that frame.
class ResourcesManagerTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Launch(RegisterTypes);
    }

    /// Creates the manager (counters still 0) and records its announcements.
    engine::Ref<ResourcesManager> Create() {
        // Subscribed before the component is added, so that no announcement of the load is missed.
        // Each call adds another handler: the second-launch test calls Create twice and still
        // expects six announcements, so it relies on Relaunch having dropped the first handler.
        ResourcesManager::ResourceUpgraded() +=
            [this](Resources_Enum kind, int value) { announced.emplace_back(kind, value); };
        return engine::GameObject::Create("Resources")->AddComponent<ResourcesManager>();
    }
    /// Creates the manager and runs its first frame.
    engine::Ref<ResourcesManager> CreateLoaded() {
        auto manager = Create();
        Step();
        // Drops the six load announcements, so a test sees only those it causes itself.
        announced.clear();
        return manager;
    }

    // Copies the counters in the list's own order, so comparing the result checks the order as
    // well as the counts.
    static std::vector<Announcement> Counters(const ResourcesManager& manager) {
        std::vector<Announcement> counters;
        for (const auto& [kind, count] : manager.ResourcesList) counters.emplace_back(kind, count);
        return counters;
    }

    // Kind and value of each announcement since the last clear. After a change the value is the
    // amount of the change; after a load it is the whole count.
    std::vector<Announcement> announced;
};

// Serves both as the expected counters and as the expected load announcements, so the order of the
// rows matters.
const std::vector<Announcement> kStart{{R::Money, 250},      {R::Gold, 25},  {R::FighterBagde, 50},
                                       {R::WeaponPart, 100}, {R::Ticket, 0}, {R::Plaster, 10}};

TEST_F(ResourcesManagerTest, FirstLaunchLoadsTheStartValuesOnTheFirstFrameAndAnnouncesEach) {
    const auto manager = Create();
    // Created but not yet started: six zero counters in insertion order, nothing announced.
    EXPECT_EQ(Counters(*manager), (std::vector<Announcement>{{R::Money, 0},
                                                             {R::Gold, 0},
                                                             {R::FighterBagde, 0},
                                                             {R::WeaponPart, 0},
                                                             {R::Ticket, 0},
                                                             {R::Plaster, 0}}));
    EXPECT_TRUE(announced.empty());

    Step();

    EXPECT_EQ(Counters(*manager), kStart);
    EXPECT_EQ(announced, kStart);
    EXPECT_EQ(manager->Get(R::Plaster), 10);
    // Loading writes nothing.
    EXPECT_FALSE(Preferences::HasKey("Resource_Money"));
}

TEST_F(ResourcesManagerTest, ASpendSavesAllSixCountersUnderTheirMemberNames) {
    const auto manager = CreateLoaded();

    // A spend is a negative amount through the same handler as a gain: 25 - 10 = 15. The
    // announcement below carries the -10, not the new count.
    manager->GameManager_ResourceGet(R::Gold, -10);

    EXPECT_EQ(manager->Get(R::Gold), 15);
    EXPECT_EQ(announced, (std::vector<Announcement>{{R::Gold, -10}}));
    // One change writes all six keys, including the five counters that did not move. The keys are
    // built from the enum's member names, so the spelling \"FighterBagde\" is part of the save
    // format: respelling the member would leave existing counts behind under the old key.
    const std::pair<const char*, int> saved[] = {
        {"Resource_Money", 250},      {"Resource_Gold", 15},  {"Resource_FighterBagde", 50},
        {"Resource_WeaponPart", 100}, {"Resource_Ticket", 0}, {"Resource_Plaster", 10}};
    for (const auto& [key, value] : saved) {
        EXPECT_TRUE(Preferences::HasKey(key)) << key;
        EXPECT_EQ(Preferences::GetInt(key, -1), value) << key;
    }
}

TEST_F(ResourcesManagerTest, CountsAreNotClampedAtZeroButHoldAtTheIntegerBounds) {
    const auto manager = CreateLoaded();
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    struct Case {
        Resources_Enum kind;
        int amount;
        int expected;
    };
    // The rows run in order on one manager, so each starts where the last row of its kind ended.
    // Ticket goes from 0 to min, holds there at -1, then min + max gives -1.
    const Case cases[] = {
        {R::Gold, -30, -5},       // overspending stays negative and is saved so
        {R::Money, kMax, kMax},   // 250 + max holds at max instead of wrapping
        {R::Money, 1, kMax},      // and stays there
        {R::Ticket, kMin, kMin},  // 0 + min is min
        {R::Ticket, -1, kMin},    // below min holds
        {R::Ticket, kMax, -1},    // and counts back up from there
        {R::Plaster, 0, 10},      // a zero change is still applied and announced
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(engine::EnumToString(c.kind) + " " + std::to_string(c.amount));
        announced.clear();
        manager->GameManager_ResourceGet(c.kind, c.amount);
        EXPECT_EQ(manager->Get(c.kind), c.expected);
        // The fallback 12345 is expected by no row, so a key that was not written cannot pass.
        EXPECT_EQ(Preferences::GetInt(ResourcesManager::KeyOf(c.kind), 12345), c.expected);
        // The requested amount is announced even where the bound swallowed it, as with Money + 1
        // at max. Listeners cannot add up announcements to get the count.
        EXPECT_EQ(announced, (std::vector<Announcement>{{c.kind, c.amount}}));
    }
}

/// The thirteen change events, in the order the manager subscribes to them.
std::vector<std::pair<const char*, std::function<ResourceEvent&()>>> ChangeEvents() {
    // Holds the accessor functions, not the events: each call returns a reference, so Invoke
    // reaches the very event the manager subscribed to. The text only names the row in a failure.
    // An event newly subscribed by the manager needs a row here to be covered.
    return {
        {"GameManager.ResourceGet", GameManager::ResourceGet},
        {"DamageManager.ResourceGet", Controller::DamageManager::ResourceGet},
        {"WeaponUpgradeManager.WeaponUpgraded", WeaponUpgradeManager::WeaponUpgraded},
        {"CharacterUpgradeManager.CharacterUpgraded", CharacterUpgradeManager::CharacterUpgraded},
        {"AchievementManager.GetAchievementResources", AchievementManager::GetAchievementResources},
        {"SnipersLuckManager.SnipersLuckReward", SnipersLuckManager::SnipersLuckReward},
        {"ReviveViewModel.SpendResource", ReviveViewModel::SpendResource},
        {"VictoryModel.ResourceGet", VictoryModel::ResourceGet},
        {"EquipmentManager.EquipmentPurchased", Managers::EquipmentManager::EquipmentPurchased},
        {"UIManager.ResourceGet", UIManager::ResourceGet},
        {"StoreManager.ResourcesGet", StoreManager::ResourcesGet},
        {"WeaponUpgradeManager.WeaponPurchased", WeaponUpgradeManager::WeaponPurchased},
        {"CharacterUpgradeManager.CharacterPurchased",
         CharacterUpgradeManager::CharacterPurchased}};
}

TEST_F(ResourcesManagerTest, EveryChangeEventIsAppliedOnceWhileEnabledAndNoneWhileDisabled) {
    const auto manager = CreateLoaded();
    // Thirteen events of -7 take 91, so the count ends at 9.
    int expectedWeaponParts = 100;
    for (const auto& [name, event] : ChangeEvents()) {
        SCOPED_TRACE(name);
        announced.clear();
        // A second subscription to the same event would take 14 and announce twice, so the two
        // checks below catch duplicates as well as a missing handler.
        event().Invoke(R::WeaponPart, -7);
        expectedWeaponParts -= 7;
        EXPECT_EQ(manager->Get(R::WeaponPart), expectedWeaponParts);
        EXPECT_EQ(announced, (std::vector<Announcement>{{R::WeaponPart, -7}}));
    }

    manager->SetEnabled(false);
    // All thirteen fire again with nobody listening. A handler left subscribed would push the
    // count below 9.
    for (const auto& [name, event] : ChangeEvents()) event().Invoke(R::WeaponPart, -7);
    EXPECT_EQ(manager->Get(R::WeaponPart), expectedWeaponParts);

    // Enabled again it listens again, still once per event.
    manager->SetEnabled(true);
    // One event stands for the rest here: 9 + 2 = 11, where a doubled subscription would give 13.
    UIManager::ResourceGet().Invoke(R::WeaponPart, 2);
    EXPECT_EQ(manager->Get(R::WeaponPart), expectedWeaponParts + 2);
}

TEST_F(ResourcesManagerTest, ASecondLaunchLoadsTheSavedCountsIncludingNegativeOnes) {
    {
        // The inner scope lets go of the first manager's reference before Relaunch, and the name
        // is free for the second one.
        const auto manager = CreateLoaded();
        // 250 + 150 = 400 and 25 - 40 = -15. Each change is saved as it is applied, so no separate
        // save is needed before the relaunch.
        UIManager::ResourceGet().Invoke(R::Money, 150);
        UIManager::ResourceGet().Invoke(R::Gold, -40);
    }
    Relaunch();
    // Must come before the new manager's first frame, or the changes made in the first launch
    // would stand in front of the six loaded counts.
    announced.clear();
    const auto manager = Create();
    Step();
    EXPECT_EQ(announced, (std::vector<Announcement>{{R::Money, 400},
                                                    {R::Gold, -15},
                                                    {R::FighterBagde, 50},
                                                    {R::WeaponPart, 100},
                                                    {R::Ticket, 0},
                                                    {R::Plaster, 10}}));
}

}  // namespace
}  // namespace resources_test
