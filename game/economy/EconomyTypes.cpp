/*
 * Hands the economy's assets, managers, views and view models to the engine's type registry from a
 * single function, one template call per type. Only the type itself is passed, so what is known
 * about its fields has to come from the type, such as the Describe methods of the data classes.
 * Shared base classes and the classes derived from them each have their own line. The matching
 * header only forward-declares the registry, which keeps this long include list out of the files
 * that call the function.
 */
#include "game/economy/EconomyTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/economy/CharacterData.h"
#include "game/economy/StoreItem.h"
#include "game/economy/items/EquipmentManager.h"
#include "game/economy/items/InventoryManager.h"
#include "game/economy/items/ItemData.h"
#include "game/economy/items/ItemManager.h"
#include "game/economy/items/NewShopManager.h"
#include "game/economy/items/ResourcesManager.h"
#include "game/economy/items/ResourcesPopup.h"
#include "game/economy/items/ShopManager.h"
#include "game/economy/items/ShopView.h"
#include "game/economy/items/ShopViewModel.h"
#include "game/economy/items/StoreScene.h"
#include "game/economy/rewards/AchievementBox.h"
#include "game/economy/rewards/AchievementManager.h"
#include "game/economy/rewards/AchievementViewModel.h"
#include "game/economy/rewards/CoinManager.h"
#include "game/economy/rewards/DailyRewardItem.h"
#include "game/economy/rewards/DailyRewardViewModel.h"
#include "game/economy/rewards/GamblingController.h"
#include "game/economy/rewards/LootBoxManager.h"
#include "game/economy/rewards/LootboxItemManager.h"
#include "game/economy/rewards/LootboxItemViewModel.h"
#include "game/economy/rewards/MissionManager.h"
#include "game/economy/rewards/MissionViewModel.h"
#include "game/economy/rewards/SnipersLuckManager.h"
#include "game/economy/rewards/SnipersLuckViewModel.h"
#include "game/economy/rewards/StoreManager.h"
#include "game/economy/rewards/StoreViewModel.h"
#include "game/economy/rewards/UIEffects.h"
#include "game/economy/upgrades/CharacterButton.h"
#include "game/economy/upgrades/CharacterUpgradeManager.h"
#include "game/economy/upgrades/CharacterUpgradeViewModel.h"
#include "game/economy/upgrades/MissingPopup.h"
#include "game/economy/upgrades/SelectionButton.h"
#include "game/economy/upgrades/UpgradePopupArrowIconAnimation.h"
#include "game/economy/upgrades/WeaponUpgradeButton.h"
#include "game/economy/upgrades/WeaponUpgradeManager.h"
#include "game/economy/upgrades/WeaponUpgradeViewModel.h"

namespace game {

// Names without a prefix are looked up from namespace game outwards, which is how the global
// NewShopManager is found. Types in Models, Equipment, Managers, Views and ViewModels need their
// prefix.
void RegisterEconomyTypes(engine::TypeRegistry& types) {
    types.Register<Models::StoreItem>();
    // CharacterUpgradeData has no line of its own: it is a plain struct held by value in this
    // asset's dictionary and described through its own Describe.
    types.Register<Models::CharacterSettings>();
    types.Register<Models::CharacterData>();
    // Counters, items and equipment.
    types.Register<Models::ResourceItem>();
    // ItemData derives straight from the inventory's Item, not from StoreItem. The four kinds
    // below it therefore carry itemType and rewardValue in lower case, separate from StoreItem's
    // ItemType and RewardValue.
    types.Register<Models::ItemData>();
    types.Register<Models::WeaponItem>();
    types.Register<Models::ArmorItem>();
    types.Register<Models::ArrowItem>();
    types.Register<Models::CoinItem>();
    // An asset that also holds run-time state: EquipmentManager writes the live count into it, so
    // whoever holds the same asset sees the same count.
    types.Register<Equipment::EquipmentData>();
    types.Register<Managers::ResourcesManager>();
    types.Register<Managers::ResourcesView>();
    types.Register<Managers::ResourcesViewModel>();
    types.Register<Managers::InventoryManager>();
    types.Register<Managers::EquipmentManager>();
    types.Register<Managers::ShopManager>();
    types.Register<Views::ShopView>();
    types.Register<Views::ShopItemElement>();
    types.Register<Views::ShopCategoryButton>();
    types.Register<ViewModels::ShopViewModel>();
    types.Register<StoreScene>();
    // Its ItemSettings rows are held by value in a dictionary, so they are described with the
    // manager and are not listed here.
    types.Register<Managers::ItemManager>();
    // Independent of the inventory's coin item: this shop pays from its own total, saved in the
    // preferences.
    types.Register<NewShopManager>();
    // Rewards.
    types.Register<GamblingController>();
    // From here on the types are named without a namespace prefix.
    types.Register<AchievementManager>();
    types.Register<AchievementBox>();
    types.Register<AchievementView>();
    types.Register<AchievementViewModel>();
    types.Register<CoinManager>();
    types.Register<UIEffects>();
    types.Register<MissionManager>();
    types.Register<MissionView>();
    types.Register<DailyRewardItemData>();
    types.Register<DailyRewardItemModel>();
    types.Register<DailyRewardView>();
    types.Register<DailyRewardViewModel>();
    types.Register<MissionViewModel>();
    types.Register<SnipersLuckManager>();
    types.Register<Store_View>();
    types.Register<StoreViewModel>();
    types.Register<StoreManager>();
    types.Register<StoreBox>();
    types.Register<StoreButton>();
    types.Register<SnipersLuckView>();
    types.Register<SnipersLuckViewModel>();
    types.Register<LootBoxManager>();
    types.Register<LootboxItemManager>();
    types.Register<LootboxItemView>();
    types.Register<LootboxItemViewModel>();
    // Weapon purchase, upgrades and their screen.
    types.Register<WeaponUpgradeManager>();
    types.Register<SelectionButton>();
    types.Register<WeaponUpgradeButton>();
    types.Register<MissingPopup>();
    types.Register<WeaponUpgradeView>();
    types.Register<WeaponUpgradeViewModel>();
    types.Register<UpgradePopupArrowIconAnimation>();
    // Character purchase, upgrades and their screen.
    types.Register<CharacterUpgradeManager>();
    types.Register<CharacterButton>();
    types.Register<CharacterUpgradeView>();
    types.Register<CharacterUpgradeViewModel>();
}

}  // namespace game
