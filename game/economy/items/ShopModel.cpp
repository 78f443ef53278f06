/*
 * Turns browsing, buying and watching videos in the shop into changes of the catalogue, the
 * inventory and the player's models. A new page value rebuilds the page state, and each later
 * state change either saves an owned item as the selection or tries an unowned one on. Both
 * purchase paths work on the entry selected when the button was pressed, change ownership first,
 * then save the selection, raise the event and redraw the view. The shop manager, player, view and
 * scene are looked up at each use and may be absent, in which case that step is skipped.
 */
#include "game/economy/items/ShopModel.h"

#include <algorithm>
#include <utility>

#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "foundation/screens/UIModule.h"
#include "game/economy/items/InventoryManager.h"
#include "game/economy/items/ShopViewModel.h"
#include "game/economy/items/StoreScene.h"
#include "game/flow/GameManager.h"
#include "game/flow/screens/MapView.h"
#include "game/flow/ui/TopBar.h"
#include "game/flow/ui/UIManager.h"
#include "game/player/PlayerController.h"
#include "services/ads/core/Adhaven.h"
#include "services/ads/core/FullScreenAds.h"

namespace Models {

namespace {

using QuorvaleGames::AdhavenModule::Adhaven;
using Category = ShopItemCategory;

// The purchase lines, as they have always read (UTF-8).
constexpr const char* kPurchaseAsked = "satt\xC4\xB1n al\xC4\xB1m istek";
// The literal is split because a hex escape takes every hex digit that follows: joined up, the "a"
// after \x9F would become part of the escape.
constexpr const char* kPurchaseDone =
    "satt\xC4\xB1n al\xC4\xB1m ba\xC5\x9F"
    "ar\xC4\xB1";

// A missing texture becomes an empty name, so the material setters still run and do not keep the
// previous item's name.
std::string TextureName(const std::shared_ptr<engine::Texture>& texture) {
    return texture ? texture->name() : std::string();
}

/// Slot `slot` of `model`'s renderer gets a texture pair (nothing without one).
void DressSlot(const engine::Ref<engine::GameObject>& model, std::size_t slot,
               const std::shared_ptr<engine::Texture>& texture,
               const std::shared_ptr<engine::Texture>& normalMap) {
    const auto renderer = model ? model->GetComponentInChildren<engine::Renderer>(true)
                                : engine::Ref<engine::Renderer>();
    if (!renderer) return;
    const auto materials = renderer->materials();
    // The armour asks for slots 0 and 1; a model with a single material takes the first pair and
    // ignores the second.
    if (slot >= materials.size()) return;
    materials[slot]->SetMainTexture(TextureName(texture));
    materials[slot]->SetNormalMap(TextureName(normalMap));
}

const engine::Ref<Managers::ShopManager>& Shop() {
    return Managers::ShopManager::Instance();
}

}  // namespace

// ---- preview models ---------------------------------------------------------------------

void PreviewModels::Dress(ShopItemCategory page, const ItemData& item) const {
    switch (page) {
        case Category::Armor:
            if (const auto* armour = dynamic_cast<const ArmorItem*>(&item)) {
                DressSlot(armor, 0, armour->texture, armour->normalMap);
                DressSlot(armor, 1, armour->texture2, armour->normalMap2);
            }
            break;
        case Category::Bow:
            if (const auto* weapon = dynamic_cast<const WeaponItem*>(&item))
                DressSlot(launcher, 0, weapon->texture, weapon->normalMap);
            break;
        case Category::Arrow:
            if (const auto* arrow = dynamic_cast<const ArrowItem*>(&item))
                DressSlot(ammunition, 0, arrow->texture, arrow->normalMap);
            break;
        case Category::Coin:
            break;
    }
}

// ---- construction -----------------------------------------------------------------------

ShopModel::ShopModel() {
    // Without a registry the link stays empty, which is why the methods below test viewModel
    // before using it.
    if (const auto& registry = Bindmere::Core::UIModule::Instance())
        viewModel = registry->Get<ViewModels::ShopViewModel>();
    // The first state is set before subscribing, so building the model neither saves a selection
    // nor dresses the player.
    CurrentState.SetValue(PageOf(SelectedPage.Value()));
    Subscribe(true);
}

ShopModel::~ShopModel() {
    // The subscriptions and the video event hold bindings to this object, so they must go before
    // it does.
    Subscribe(false);
    Adhaven::RewardedVideo().Loaded -=
        engine::Bind<void()>(this, &ShopModel::OnRewardedVideoLoaded);
}

// Adding and removing build the bindings from the same object and methods, so that the removal can
// match what was added.
void ShopModel::Subscribe(bool add) {
    const auto page =
        engine::Bind<void(bool, Category)>(this, &ShopModel::OnSelectedPageSetOrUpdated);
    const auto state =
        engine::Bind<void(bool, ShopPageState)>(this, &ShopModel::OnCurrentPageSetOrChanged);
    if (add) {
        SelectedPage.Subscribe(page);
        CurrentState.Subscribe(state);
    } else {
        SelectedPage.Unsubscribe(page);
        CurrentState.Unsubscribe(state);
    }
}

ShopPageState ShopModel::PageOf(Category category) {
    const auto& shop = Shop();
    // Even without a shop the state carries an empty list rather than a null one, with no selected
    // id.
    if (!shop) return {std::make_shared<ShopEntries>(), {}};
    auto items =
        shop->Search([category](const ShopItemModel& entry) { return entry.category == category; });
    // The saved selection when it is on this page, else the page's first entry
    // (none on an empty page).
    auto selected = shop->GetSelectedItem(category);
    // Entries are compared by pointer, which works because the lists share the catalogue's
    // records. With entries A, B and C and a saved C, C is chosen; with nothing saved, as on the
    // coin page, A is.
    if (!selected || std::find(items->begin(), items->end(), selected) == items->end())
        selected = items->empty() ? nullptr : items->front();
    return {std::move(items), selected ? selected->ItemId() : std::string()};
}

// ---- the selection ----------------------------------------------------------------------

ShopEntry ShopModel::SelectedEntry() const {
    const auto& state = CurrentState.Value();
    if (state.selectedItemId.empty()) return nullptr;
    // The page's own list is searched first; the catalogue lookup only serves an id that is not on
    // the page.
    if (state.items)
        for (const auto& entry : *state.items)
            if (entry->ItemId() == state.selectedItemId) return entry;
    const auto& shop = Shop();
    return shop ? shop->Find(state.selectedItemId) : nullptr;
}

bool ShopModel::IsUnlocked() const {
    const auto entry = SelectedEntry();
    return entry && Shop() && Shop()->IsUnlocked(entry->ItemId());
}

bool ShopModel::CanUnlock() const {
    const auto entry = SelectedEntry();
    return entry && Shop() && Shop()->CanCoverCost(entry->ItemId());
}

// ---- observable handlers ----------------------------------------------------------------

void ShopModel::OnSelectedPageSetOrUpdated(bool initial, Category page) {
    if (initial) return;
    // Search returns a new list each time and states compare lists by identity, so the new state
    // differs from the old one even when the same page is rebuilt.
    CurrentState.SetValue(PageOf(page));
}

void ShopModel::OnCurrentPageSetOrChanged(bool initial, ShopPageState state) {
    if (initial || state.selectedItemId.empty()) return;
    const auto& shop = Shop();
    if (!shop) return;
    // The state does not say which category it belongs to, so SelectedPage must already hold the
    // page when a new state arrives.
    const Category page = SelectedPage.Value();
    if (shop->IsUnlocked(state.selectedItemId)) {
        shop->SetSelected(page, state.selectedItemId);
        return;
    }
    const auto entry = shop->Find(state.selectedItemId);
    // An unowned item that is not on offer is neither saved nor tried on; the page state still
    // names it.
    if (!entry || !entry->item->CanBuy) return;
    if (const auto& player = Controller::PlayerController::Instance())
        PreviewModels{player->playerArmorSkin, player->playerWeaponSkin, player->playerRocketSkin}
            .Dress(page, *entry->item);
    // Launchers and ammunition share one animation; the coin page leaves the character as it is.
    if (page == Category::Armor)
        AnimateShop("ArmorTrigger", "ShopAnimArmor");
    else if (page != Category::Coin)
        AnimateShop("BowTrigger", "ShopAnimBow");
}

// ---- opening and closing ----------------------------------------------------------------

void ShopModel::Initialize() {
    CanWatchAds.SetValue(Screens::RewardedVideoLoaded());
    if (viewModel && viewModel->View() && viewModel->View()->unlockRewardButton)
        viewModel->View()->unlockRewardButton->SetInteractable(false);
}

void ShopModel::Close() {
    if (const auto& player = Controller::PlayerController::Instance()) player->InitializePlayer();
    Dispose();
    if (viewModel)
        viewModel->Close([this] {
            TopBarViewModel::SetShowMoney(false);
            // The action is moved out before it runs, so it runs once and may itself set a new
            // customCloseAction without losing it.
            if (auto action = std::exchange(customCloseAction, Action{})) action();
        });
    const auto& ui = UIManager::Instance();
    // The map comes back only if its view has a mapState.
    if (ui && ui->_mapView)
        if (const auto map = ui->_mapView->GetComponent<MapView>(); map && map->mapState)
            ui->_mapView->SetActive(true);
    const auto& game = GameManager::Instance();
    if (game && game->firstSession && ui) ui->ShowStartMenuPopup({});
}

// The page and state subscriptions stay, since the same model serves the next opening.
void ShopModel::Dispose() {
    CanWatchAds.SetValue(false);
}

// ---- buying -----------------------------------------------------------------------------

void ShopModel::UnlockItem() {
    const auto entry = SelectedEntry();
    const auto& shop = Shop();
    const auto& inventory = Managers::InventoryManager::Instance();
    // Only what the buy button offers: not owned, on offer and paid for.
    if (!entry || !shop || !inventory || IsUnlocked() || !CanUnlock()) return;
    // This only takes the coins; adding the item and selecting it are left to the steps below.
    const auto purchase = shop->BuyItem(entry->ItemId());
    engine::LogInfo(kPurchaseAsked);
    if (!purchase.success) return;
    engine::LogInfo(kPurchaseDone);
    const std::string id = entry->ItemId();
    // Ownership comes before the selection and the event, so listeners and the redraw already see
    // the item as owned.
    inventory->AddItemIfNotExist(id);
    PayPack(entry);
    shop->SetSelected(entry->category, id);
    ItemUnlockedAndSelected.Invoke();
    if (!viewModel) return;
    viewModel->UpdateItemList(CurrentState.Value().items);
    viewModel->UpdateSelectedItem(true, id);
}

void ShopModel::PayPack(const ShopEntry& entry) {
    // The item's class, not the entry's category, decides whether coins are paid. With 100 coins,
    // a pack costing 30 that holds 50 leaves 120, as the cost was taken before.
    const auto* pack = entry ? dynamic_cast<const CoinItem*>(entry->item.get()) : nullptr;
    const auto& inventory = Managers::InventoryManager::Instance();
    if (!pack || !inventory) return;
    inventory->AddCoin(pack->Amount);
    TopBarViewModel::ShowCoins();
}

void ShopModel::UnlockItemWithAd() {
    const auto entry = SelectedEntry();
    const auto& game = GameManager::Instance();
    if (!entry || !game) return;
    // Locked is set before the request because a callback that came at once would otherwise clear
    // it first and leave the shop locked.
    Locked.SetValue(true);
    const auto videoButtonWaits = [this] {
        if (viewModel && viewModel->View() && viewModel->View()->unlockRewardButton)
            viewModel->View()->unlockRewardButton->SetInteractable(false);
    };
    game->ShowRewardedVideo(
        [this, entry, videoButtonWaits] {
            // The entry captured at the press is counted, even if the selection has changed during
            // the video.
            CountVideo(entry);
            Locked.SetValue(false);
            if (viewModel) {
                viewModel->UpdateItemList(CurrentState.Value().items);
                viewModel->UpdateSelectedItem(true, CurrentState.Value().selectedItemId);
            }
            // Disabled after the redraw, so the redraw cannot leave it enabled;
            // OnRewardedVideoLoaded enables it again.
            videoButtonWaits();
        },
        [this, videoButtonWaits] {
            // This path counts nothing toward the unlock; it only releases the lock and leaves the
            // button waiting.
            videoButtonWaits();
            Locked.SetValue(false);
        },
        kRewardedPlacement);
    // One subscription however often the button is pressed.
    const auto loaded = engine::Bind<void()>(this, &ShopModel::OnRewardedVideoLoaded);
    Adhaven::RewardedVideo().Loaded -= loaded;
    Adhaven::RewardedVideo().Loaded += loaded;
}

void ShopModel::CountVideo(const ShopEntry& entry) {
    const auto& shop = Shop();
    if (!shop) return;
    // With a rewardValue of 3, the first two videos raise the count to 1 and 2 and return below;
    // the third makes it 3 and unlocks. A count already at the target is not raised further, and a
    // rewardValue of 0 unlocks on the first video.
    if (entry->rewardAdCount < entry->item->rewardValue) {
        CanWatchAds.SetValue(Screens::RewardedVideoLoaded());
        ++entry->rewardAdCount;
    }
    if (entry->rewardAdCount < entry->item->rewardValue) return;
    const std::string id = entry->ItemId();
    // An item already owned is only selected again, so it is not added twice and a pack does not
    // pay twice.
    if (!shop->IsUnlocked(id)) {
        shop->UnlockItem(id);
        PayPack(entry);
    }
    shop->SetSelected(SelectedPage.Value(), id);
    ItemUnlockedAndSelected.Invoke();
}

void ShopModel::OnRewardedVideoLoaded() {
    // Each request listens for one load only; UnlockItemWithAd subscribes again at the next press.
    Adhaven::RewardedVideo().Loaded -=
        engine::Bind<void()>(this, &ShopModel::OnRewardedVideoLoaded);
    if (!viewModel || !viewModel->View()) return;
    if (const auto& button = viewModel->View()->unlockRewardButton) {
        // An owned item does not bring the button back into view, though the button is made
        // interactable either way.
        if (!IsUnlocked()) button->gameObject()->SetActive(true);
        button->SetInteractable(true);
    }
    viewModel->UpdateSelectedItem(true, CurrentState.Value().selectedItemId);
}

// ---- the shop scene ---------------------------------------------------------------------

void ShopModel::AnimateShop(const std::string& trigger, const std::string& state) const {
    if (!viewModel || !viewModel->View()) return;
    const auto& animator = viewModel->View()->storeSCharacterAnimator;
    // Moving between items of the same kind does not restart the animation, because the trigger is
    // skipped while layer 0 is in that state.
    if (animator && !animator->GetCurrentAnimatorStateInfo(0).IsName(state))
        animator->SetTrigger(trigger);
}

void ShopModel::ArrangeStoreCam(bool player, bool arrowHolder, bool bow, bool chest) {
    const auto& scene = StoreScene::Instance();
    if (!scene) return;
    const auto show = [](const engine::Ref<engine::GameObject>& camera, bool on) {
        // A camera not assigned in the scene is skipped, and the others still switch.
        if (camera) camera->SetActive(on);
    };
    show(scene->playerVirtualCam, player);
    show(scene->arrowHolderVirtualCam, arrowHolder);
    show(scene->bowVirtualCam, bow);
    show(scene->chestVirtualCam, chest);
}

}  // namespace Models
