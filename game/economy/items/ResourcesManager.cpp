/*
 * Keeps the live counters and their saved copies in step. A change arrives through one of the
 * subscribed events, is added with saturation, is written out together with the other counters,
 * and is then announced through ResourceUpgraded, so listeners hear of it after it is stored.
 * Drops picked up in play end there, while purchases and rewards also take a preferences
 * checkpoint. Awake has to fill the maps before GetDatas runs, because loading walks the kinds
 * already in the list and would load nothing into an empty one.
 */
#include "game/economy/items/ResourcesManager.h"

#include <array>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <utility>

#include "engine/core/Preferences.h"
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

namespace Managers {
namespace {

/// Insertion order of the counters and their start values.
constexpr std::array<std::pair<Resources_Enum, int>, 6> kStartValues{{
    {Resources_Enum::Money, 250},
    {Resources_Enum::Gold, 25},
    {Resources_Enum::FighterBagde, 50},
    {Resources_Enum::WeaponPart, 100},
    {Resources_Enum::Ticket, 0},
    {Resources_Enum::Plaster, 10},
}};

/// The thirteen change events, in the order the manager subscribes to them.
std::array<std::reference_wrapper<ResourceEvent>, 13> ChangeEvents() {
    // The wrappers refer to the owners' static events, so adding or removing a handler acts on the
    // events themselves and not on copies.
    return {GameManager::ResourceGet(),
            Controller::DamageManager::ResourceGet(),
            WeaponUpgradeManager::WeaponUpgraded(),
            CharacterUpgradeManager::CharacterUpgraded(),
            AchievementManager::GetAchievementResources(),
            SnipersLuckManager::SnipersLuckReward(),
            ReviveViewModel::SpendResource(),
            VictoryModel::ResourceGet(),
            EquipmentManager::EquipmentPurchased(),
            UIManager::ResourceGet(),
            StoreManager::ResourcesGet(),
            WeaponUpgradeManager::WeaponPurchased(),
            CharacterUpgradeManager::CharacterPurchased()};
}

/// count + amount, held at the 32-bit bounds instead of wrapping.
int SaturatingAdd(int count, int amount) {
    // The sum is formed in 64 bits because overflow of a signed int is undefined. For example
    // 2147483640 + 10 gives 2147483650 here, which is above the maximum and comes back as
    // 2147483647.
    const std::int64_t sum = static_cast<std::int64_t>(count) + amount;
    if (sum > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (sum < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(sum);
}

}  // namespace

void ResourcesManager::Awake() {
    // The iteration order of both maps comes from this table, not from the enum values: Ticket (5)
    // goes in before Plaster (4).
    for (const auto& [kind, start] : kStartValues) {
        ResourcesList.insert_or_assign(kind, 0);
        StartValues.insert_or_assign(kind, start);
    }
}

void ResourcesManager::OnEnable() {
    Subscribe(true);
}

void ResourcesManager::OnDisable() {
    Subscribe(false);
}

void ResourcesManager::Start() {
    GetDatas();
}

void ResourcesManager::Subscribe(bool subscribe) {
    // A call that repeats the present state does nothing, which keeps each += matched by one -=.
    if (subscribed_ == subscribe) return;
    subscribed_ = subscribe;
    // Both handlers are built anew on every call, so removal relies on delegates bound to the same
    // object and method comparing equal.
    const auto pickup =
        engine::Bind<void(Resources_Enum, int)>(this, &ResourcesManager::GameManager_ResourceGet);
    const auto purchaseOrReward =
        engine::Bind<void(Resources_Enum, int)>(this, &ResourcesManager::OnPurchaseOrReward);
    for (ResourceEvent& event : ChangeEvents()) {
        // The pickup event is recognised by its address, so its place in the list can change
        // without giving it the wrong handler.
        const bool picked = &event == &Controller::DamageManager::ResourceGet();
        const auto& handler = picked ? pickup : purchaseOrReward;
        if (subscribe)
            event += handler;
        else
            event -= handler;
    }
}

void ResourcesManager::GameManager_ResourceGet(Resources_Enum type, int amount) {
    int& count = ResourcesList[type];
    count = SaturatingAdd(count, amount);
    // Saving comes before the event. With 25 Gold and an amount of -10 the counter becomes 15, 15
    // is stored, and listeners then receive (Gold, -10).
    SetDatasToPref();
    ResourceUpgraded().Invoke(type, amount);
}

void ResourcesManager::OnPurchaseOrReward(Resources_Enum type, int amount) {
    GameManager_ResourceGet(type, amount);
    // Taken last, so preferences that ResourceUpgraded listeners write during the call come before
    // the checkpoint as well.
    engine::Preferences::Checkpoint();
}

void ResourcesManager::GetDatas() {
    // The event is raised inside the loop, so on the first load a listener told about Money may
    // still read 0 for the kinds that follow.
    for (auto& [kind, count] : ResourcesList) {
        const auto start = StartValues.find(kind);
        // The start value is only the fallback of this read and is not written here. It reaches
        // the preferences with the next change, which stores every counter.
        count = engine::Preferences::GetInt(KeyOf(kind),
                                            start != StartValues.end() ? start->second : 0);
        ResourceUpgraded().Invoke(kind, count);
    }
}

void ResourcesManager::SetDatasToPref() const {
    for (const auto& [kind, count] : ResourcesList) engine::Preferences::SetInt(KeyOf(kind), count);
}

int ResourcesManager::Get(Resources_Enum type) const {
    // A lookup with find keeps the query const and adds no entry for a kind that is not in the
    // list.
    const auto found = ResourcesList.find(type);
    return found != ResourcesList.end() ? found->second : 0;
}

std::shared_ptr<engine::ui::Sprite> ResourcesManager::GetSprite(Resources_Enum type) const {
    const auto* icon = ResourcesIcons.Find(type);
    return icon ? *icon : nullptr;
}

std::string ResourcesManager::KeyOf(Resources_Enum type) {
    return "Resource_" + engine::EnumToString(type);
}

void ResourcesManager::Describe(engine::Describer& d) {
    d.Field("ResourcesIcons", ResourcesIcons);
}

}  // namespace Managers
