#pragma once
// The shop popup's model: the page shown (a category) and the page's state
// (its entries and the selected id), the input lock, and the actions of the
// buy, video and close buttons. Built once when the screens are initialised
// (after the catalogue) and kept for the whole run, so the page, the state
// and the videos counted toward an unlock survive closing and reopening.
//
// Browsing to an owned item selects it; an item on offer but not owned is
// tried on the player's models. A page without entries (an empty category)
// has no selected id: nothing is read, bought or unlocked there. Buying a
// coin pack, or unlocking one with videos, pays the pack's coins. Main
// thread only.

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "foundation/framework/Subject.h"
#include "game/economy/items/ShopManager.h"
#include "game/flow/screens/ScreenEvents.h"

namespace ViewModels {
class ShopViewModel;
}

namespace Models {

using Enumerations::ShopItemCategory;

/// A page's entries and its selected id; equal when both are the same (the
/// list by identity).
struct ShopPageState {
    std::shared_ptr<ShopEntries> items;
    std::string selectedItemId;

    bool operator==(const ShopPageState& other) const {
        return items == other.items && selectedItemId == other.selectedItemId;
    }
};

/// The three models an item is tried on: armour (two materials), launcher, ammunition.
struct PreviewModels {
    engine::Ref<engine::GameObject> armor;
    engine::Ref<engine::GameObject> launcher;
    engine::Ref<engine::GameObject> ammunition;

    /// Gives the model of `page` the item's textures as main texture and
    /// normal map (the armour's second material the second pair); the coin
    /// page and an item of another class dress nothing.
    void Dress(ShopItemCategory page, const ItemData& item) const;
};

class ShopModel {
public:
    using Category = ShopItemCategory;
    using Action = std::function<void()>;

    ShopModel();
    ~ShopModel();
    ShopModel(const ShopModel&) = delete;
    ShopModel& operator=(const ShopModel&) = delete;

    // ---- opening and closing ----
    /// Before opening: whether a video can be watched; the video button waits.
    void Initialize();
    /// Closes the popup; the opener's close action runs once it has closed.
    void Close();
    void Dispose();

    // ---- buttons ----
    void BuyButton() { UnlockItem(); }
    /// Buys the selected item with coins.
    void UnlockItem();
    /// Asks for a rewarded video toward the selected item's unlock.
    void UnlockItemWithAd();
    void OnRewardedVideoLoaded();

    // ---- the shop scene ----
    /// Fires `trigger` unless the shop character already plays `state`.
    void AnimateShop(const std::string& trigger, const std::string& state) const;
    /// Shows the cameras whose flag is set and hides the others.
    static void ArrangeStoreCam(bool player, bool arrowHolder, bool bow, bool chest);

    // ---- the selection ----
    /// The selected entry of the page, or none (an empty page).
    [[nodiscard]] ShopEntry SelectedEntry() const;
    /// The selected item is owned.
    [[nodiscard]] bool IsUnlocked() const;
    /// The coins pay the selected item and it is on offer.
    [[nodiscard]] bool CanUnlock() const;

    // ---- observable handlers (both ignore the call made at subscription) ----
    void OnSelectedPageSetOrUpdated(bool initial, Category page);
    void OnCurrentPageSetOrChanged(bool initial, ShopPageState state);

    engine::Event<void()> ItemUnlockedAndSelected;
    /// The opener's action, run once when the popup has closed.
    Action customCloseAction;
    Utilities::Subject<Category> SelectedPage{Category::Armor};
    Utilities::Subject<ShopPageState> CurrentState;
    Utilities::Subject<bool> CanWatchAds{false};
    Utilities::Subject<bool> Locked{false};

    static constexpr const char* kRewardedPlacement = "ShopBuyItemWithRewardShow";

private:
    /// The page of `category`: its entries and the selection (else its first entry).
    [[nodiscard]] static ShopPageState PageOf(Category category);
    /// One watched video toward the selected entry; the last one unlocks and selects it.
    void CountVideo(const ShopEntry& entry);
    /// A coin pack pays its coins to the inventory and the top bar.
    static void PayPack(const ShopEntry& entry);
    void Subscribe(bool add);

    Screens::ViewModelLink<ViewModels::ShopViewModel> viewModel;
};

}  // namespace Models
