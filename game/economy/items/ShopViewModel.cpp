/*
 * Keeps the popup's widgets in step with the shop model and feeds the player's choices back into
 * it. Bind subscribes to the model and, through Listen, to the view; a new CurrentState refills
 * the list and then marks the selected page. A page the player scrolls to arrives in
 * OnSelectionChangeEnd, which writes CurrentState, and that sends the list to the same page again.
 * internalPageChange tells that second settle from the player's own, and recoverScrollerOutOfRange
 * remembers an input block to lift. ShowEntry has to see an entry before ItemStatsData reads its
 * CanBuy.
 */
#include "game/economy/items/ShopViewModel.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "foundation/screens/UIModule.h"
#include "foundation/text/Format.h"
#include "game/combat/feedback/AudioManager.h"
#include "game/combat/feedback/VibrationManager.h"
#include "game/economy/items/StoreScene.h"
#include "game/flow/GameManager.h"
#include "game/flow/level/PlayerData.h"
#include "game/flow/ui/DistanceGUIManager.h"
#include "game/flow/ui/LocalizationManager.h"
#include "game/flow/ui/UIManager.h"
#include "game/player/PlayerController.h"
#include "services/liveops/analytics/Countwise.h"
#include "services/liveops/analytics/IAnalyticsService.h"

namespace ViewModels {

namespace {

using Category = Enumerations::ShopItemCategory;
using Models::ShopEntry;

// Pages at rest get this tint and the smaller size in UpdateItemList; UpdateSelectedItem then
// paints the chosen one white at the larger size.
const engine::Color kDimmed{0.5f, 0.5f, 0.5f, 1.0f};
constexpr float kThumbnailSize = 250.0f;
constexpr float kSelectedThumbnailSize = 320.0f;

// May be null, so callers test it before use.
const engine::Ref<Managers::ShopManager>& Shop() {
    return Managers::ShopManager::Instance();
}

// Without a ShopManager nothing counts as owned.
bool Owned(const std::string& itemId) {
    return Shop() && Shop()->IsUnlocked(itemId);
}

/// A stats text's row (its parent) shown or hidden.
void ShowRow(const engine::Ref<engine::ui::Text>& text, bool show) {
    // A text without a parent is left as it is, since hiding works on the row and not on the text
    // itself.
    if (!text) return;
    if (auto* row = text->transform().parent()) row->gameObject()->SetActive(show);
}

void Show(const engine::Ref<engine::GameObject>& object, bool show) {
    if (object) object->SetActive(show);
}

// For widgets, which are switched through their game object. A Ref to a GameObject takes the
// overload above, because a non-template function wins over a template on an equal match.
template <class TWidget>
void Show(const engine::Ref<TWidget>& widget, bool show) {
    if (widget) widget->gameObject()->SetActive(show);
}

/// Tints `element`'s thumbnail and sizes it (a square).
void Look(const Views::ShopItemElement& element, const engine::Color& tint, float size) {
    const auto& thumbnail = element.thumbnail();
    if (!thumbnail) return;
    thumbnail->SetColor(tint);
    if (const auto rect = thumbnail->GetComponent<engine::ui::RectTransform>())
        rect->SetSizeDelta({size, size});
}

/// "+" and the difference, or " " when it prints as "0".
std::string Gain(float difference) {
    // Callers pass base minus item. With a base ammo of 5 and an item ammo of 8 the difference is
    // -3, fabs makes it 3 and the text is "+3". Testing the printed text instead of the float also
    // catches differences too small to print.
    const std::string text = foundation::ToStringInvariant(std::fabs(difference));
    return text == "0" ? " " : "+" + text;
}

/// A custom event without parameters to the cloud-analytics back-end.
void SendBareEvent(const std::string& name) {
    using namespace QuorvaleGames::CountwiseModule;
    if (auto* cloud = Countwise::Service<IFirebaseAnalyticsService>())
        cloud->SendCustom(name, std::nullopt);
}

/// The locked record of `entry` in its category's locked list, or null.
const LockShopItemwAdsModel* LockedRecord(const Models::ShopItemModel& entry) {
    // The result points into one of the ShopManager's vectors, so it must not be kept across a
    // change to that list. Null covers a missing manager, an item without a record and coin packs,
    // which have no locked list.
    const auto& shop = Shop();
    if (!shop) return nullptr;
    const std::vector<LockShopItemwAdsModel>* list = nullptr;
    switch (entry.category) {
        case Category::Armor:
            list = &shop->armorLockedItemList;
            break;
        case Category::Arrow:
            list = &shop->arrowLockedItemList;
            break;
        case Category::Bow:
            list = &shop->weaponLockedItemList;
            break;
        case Category::Coin:
            return nullptr;
    }
    for (const auto& record : *list)
        if (record.itemId == entry.ItemId()) return &record;
    return nullptr;
}

}  // namespace

// Gives an empty Ref when there is no UIModule yet, so callers have to test the result.
engine::Ref<ShopViewModel> ShopViewModel::Registered() {
    const auto& registry = Bindmere::Core::UIModule::Instance();
    return registry ? registry->Get<ShopViewModel>() : engine::Ref<ShopViewModel>();
}

void ShopViewModel::Awake() {
    UIManager::AddPausingPopupType(typeid(ShopViewModel));
}

const std::shared_ptr<Models::ShopEntries>& ShopViewModel::CurrentItems() const {
    return Model().CurrentState.Value().items;
}

// The index is also the page number: elements, indicators and the scroll list follow the order of
// the items. A missing list, an empty id and an unknown id all give a null entry with -1, so
// callers need to test only the entry.
std::pair<ShopEntry, int> ShopViewModel::CurrentEntry(const std::string& itemId) const {
    const auto& items = CurrentItems();
    if (!items || itemId.empty()) return {nullptr, -1};
    for (std::size_t i = 0; i < items->size(); ++i)
        if ((*items)[i]->ItemId() == itemId) return {(*items)[i], static_cast<int>(i)};
    return {nullptr, -1};
}

// ---- the list ---------------------------------------------------------------------------

void ShopViewModel::ShowEntry(Views::ShopItemElement& element, const ShopEntry& entry) const {
    // Either condition is enough. With a last played level of 4, an entry with showLevelId 5 stays
    // locked unless it is already owned; at level 5 it opens.
    const bool available =
        PlayerData::LastPlayedLevel() >= entry->showLevelId || Owned(entry->ItemId());
    if (available) {
        element.Set(entry);
        // The method is const, but the entry is shared, so these writes reach everyone who holds
        // it. CanBuy is what ItemStatsData later uses to choose between price and level, and the
        // zeroed showLevelId makes the level test pass on later calls too.
        entry->item->CanBuy = true;
        entry->showLevelId = 0;
    } else if (entry->category != Category::Coin) {
        // SetLock takes its picture from the record alone and does not read the entry it is given,
        // so a dummy is enough here.
        element.SetLock(dummyModel, LockedRecord(*entry));
    }
}

void ShopViewModel::UpdateItemList(const std::shared_ptr<Models::ShopEntries>& entries) {
    const auto& view = *View();
    const std::size_t count = entries ? entries->size() : 0;
    // Existing widgets are reused first, then missing ones are created, then surplus ones removed.
    // With 3 pages on screen, 5 entries reuse 3 and create 2, while 2 entries reuse 2 and remove
    // 1. Taking the smallest of the three sizes keeps each index below valid in all three lists.
    const std::size_t kept = std::min({count, elements.size(), indicators.size()});
    for (std::size_t i = 0; i < kept; ++i) {
        auto& element = *elements[i];
        ShowEntry(element, (*entries)[i]);
        element.gameObject()->SetActive(true);
        // Every page is reset to the resting look, including the one selected until now; the new
        // selection is painted afterwards by UpdateSelectedItem.
        Look(element, kDimmed, kThumbnailSize);
        Show(indicators[i]->gameObject(), true);
    }
    bool created = false;
    for (std::size_t i = kept; i < count; ++i) {
        // Without both templates the list stops growing, so a page is never created without its
        // indicator.
        if (!shopEntryElementTemplate || !pageIndicatorElementTemplate) break;
        auto element =
            engine::Instantiate(shopEntryElementTemplate,
                                view.elementsRoot ? &view.elementsRoot->transform() : nullptr);
        element->gameObject()->SetActive(true);
        // The scroll list is told of each page in the order of the entries, which is what lets
        // RemoveChild and GoToScreen use the entry's index.
        if (view.scrollSnap) view.scrollSnap->AddChild(element->gameObject());
        elements.push_back(element);
        ShowEntry(*element, (*entries)[i]);
        auto dot =
            engine::Instantiate(pageIndicatorElementTemplate,
                                view.indicatorRoot ? &view.indicatorRoot->transform() : nullptr);
        dot->gameObject()->SetActive(true);
        indicators.push_back(dot);
        Look(*element, kDimmed, kThumbnailSize);
        created = true;
    }
    // Runs from the back so that erasing does not shift indexes still to come. With 5 elements and
    // a count of 3, i takes the values 4 and 3 and then stops. The scroll list lets go of the page
    // before its object is destroyed.
    for (std::size_t i = elements.size(); i-- > count;) {
        if (view.scrollSnap) view.scrollSnap->RemoveChild(static_cast<int>(i));
        engine::Destroy(elements[i]->gameObject());
        if (i < indicators.size()) engine::Destroy(indicators[i]->gameObject());
        elements.erase(elements.begin() + static_cast<std::ptrdiff_t>(i));
        if (i < indicators.size())
            indicators.erase(indicators.begin() + static_cast<std::ptrdiff_t>(i));
    }
    // Once pages have been added, the previous and next buttons go back to the two ends of their
    // parent's child order.
    if (created && view.scrollSnap) {
        if (const auto& previous = view.scrollSnap->prevButton())
            previous->transform().SetAsFirstSibling();
        if (const auto& next = view.scrollSnap->nextButton()) next->transform().SetAsLastSibling();
    }
}

// The price text is emptied but not switched off; its visibility belongs to ItemStatsData.
void ShopViewModel::HideSelectionControls() {
    const auto& view = *View();
    Show(view.buyButton, false);
    Show(view.unlockRewardButton, false);
    Show(view.moneyImageDisplay, false);
    Show(view.unlockLevelDisplay, false);
    if (view.moneyTextDisplay) view.moneyTextDisplay->SetText("");
    if (view.itemNameNewText) view.itemNameNewText->SetText("");
    ClosedFeaturesPanel();
}

void ShopViewModel::UpdateSelectedItem(bool initial, const std::string& itemId) {
    const auto& view = *View();
    const auto [entry, index] = CurrentEntry(itemId);
    if (!entry) {
        // An empty page: nothing to show, buy or unlock.
        HideSelectionControls();
        return;
    }
    const bool unlocked = Owned(itemId);
    // False as well when there is no ShopManager, which leaves the buy button disabled.
    const bool canUnlock = Shop() && Shop()->CanCoverCost(itemId);
    if (view.buyButton) {
        // These are the settings for an ordinary item that is not owned. The two branches after
        // the loop adjust them, so their order matters.
        view.buyButton->SetInteractable(canUnlock);
        view.buyButton->gameObject()->SetActive(!unlocked);
    }
    Show(view.moneyImageDisplay, canUnlock);
    if (view.unlockRewardButton) {
        view.unlockRewardButton->SetInteractable(Screens::RewardedVideoLoaded());
        view.unlockRewardButton->gameObject()->SetActive(!unlocked);
    }
    if (view.itemNameNewText) view.itemNameNewText->SetText(entry->item->Title());
    // Runs over all pages because each indicator needs its state written: the old one off, the new
    // one on. Only the current page goes on to the look and the scroll.
    for (std::size_t i = 0; i < elements.size() && i < indicators.size(); ++i) {
        const bool current = static_cast<int>(i) == index;
        indicators[i]->SetState(current);
        if (!current) continue;
        Look(*elements[i], engine::Color::white(), kSelectedThumbnailSize);
        // Has to be set before GoToScreen, since OnSelectionChangeEnd reads it when the list
        // settles. On the initial state it stays false, so that settle is handled like one made by
        // the player, which also fills the stats.
        internalPageChange = !initial;
        if (view.scrollSnap) view.scrollSnap->GoToScreen(index);
    }
    // Owned coin packs are excluded and fall through to the price below, so they never read as
    // selected.
    if (unlocked && entry->category != Category::Coin) {
        Show(view.moneyImageDisplay, false);
        if (view.moneyTextDisplay) {
            view.moneyTextDisplay->SetColor(positiveFeedbackColor);
            view.moneyTextDisplay->SetText(LocalizationManager::Text("Selected"));
        }
        Show(view.unlockRewardButton, false);
        // The event name is the category's name with an underscore added, so renaming an
        // enumerator would change what is reported.
        SendBareEvent(engine::EnumToString(entry->category) + "_");
        if (const auto& player = Controller::PlayerController::Instance())
            player->InitializePlayer();
        // Leaving here keeps the price section from overwriting the "Selected" text and showing
        // the money picture again.
        return;
    }
    Show(view.moneyImageDisplay, true);
    if (view.buyButton) view.buyButton->SetInteractable(canUnlock);
    if (view.moneyImageDisplay) view.moneyImageDisplay->SetSprite(inGameMoneyTexture);
    // Replaces the earlier visibility: of the items that are not owned, only those of type adItem
    // keep the video button.
    Show(view.unlockRewardButton, entry->item->itemType == Models::Type::adItem);
    if (view.moneyTextDisplay) {
        view.moneyTextDisplay->SetText(foundation::Format("{0}", entry->cost));
        view.moneyTextDisplay->SetColor(canUnlock ? positiveFeedbackColor : negativeFeedbackColor);
    }
    // Comes last so that a level lock overrides the item type. Entries opened by ShowEntry carry
    // showLevelId 0 and are not affected at any level from 0 up.
    if (PlayerData::LastPlayedLevel() < entry->showLevelId) Show(view.unlockRewardButton, false);
}

void ShopViewModel::ClosedFeaturesPanel() {
    const auto& view = *View();
    // The list holds pointers to the view's members, so no Ref is copied.
    for (const auto* text :
         {&view.gunStability, &view.gunDamage, &view.gunAmmo, &view.itemName, &view.armorName})
        ShowRow(*text, false);
}

void ShopViewModel::ItemStatsData(const ShopEntry& entry) {
    if (!entry) return;
    const auto& view = *View();
    const auto& item = *entry->item;
    // Relies on ShowEntry having set CanBuy for this entry when the list was filled.
    if (!item.CanBuy) {
        // Still level-locked: the level it opens at instead of a price.
        if (view.unlockLevelDisplay) {
            view.unlockLevelDisplay->gameObject()->SetActive(true);
            view.unlockLevelDisplay->SetColor(negativeFeedbackColor);
            view.unlockLevelDisplay->SetText(LocalizationManager::Text("Level") + " " +
                                             std::to_string(entry->showLevelId));
        }
        // The price gives way to the level text. The branch for open items reverses both switches,
        // so moving between locked and open pages leaves neither behind.
        Show(view.moneyTextDisplay, false);
        Show(view.moneyImageDisplay, false);
        ClosedFeaturesPanel();
        return;
    }
    entry->showLevelId = 0;
    Show(view.moneyTextDisplay, true);
    Show(view.unlockLevelDisplay, false);
    ClosedFeaturesPanel();
    switch (entry->category) {
        case Category::Armor:
            if (view.armorName) view.armorName->SetText(item.Title());
            break;
        case Category::Bow: {
            ShowRow(view.gunAmmo, true);
            if (view.itemName) view.itemName->SetText(item.Title());
            // An item of the Bow category that is not a WeaponItem gives null here and leaves the
            // switch below, with only its row and title set.
            const auto* launcher = dynamic_cast<const Models::WeaponItem*>(&item);
            const auto standard = Shop() ? Shop()->Find(Shop()->defaultBowId) : nullptr;
            const auto* base =
                standard ? dynamic_cast<const Models::WeaponItem*>(standard->item.get()) : nullptr;
            if (!launcher) break;
            // Gains are measured against the default bow. If that cannot be found the item is
            // compared with itself, both differences are 0 and Gain prints a blank.
            const float baseStability = base ? base->gunStability : launcher->gunStability;
            const int baseAmmo = base ? base->gunAmmo : launcher->gunAmmo;
            if (view.gunStability)
                view.gunStability->SetText(Gain(baseStability - launcher->gunStability));
            if (view.gunAmmo)
                view.gunAmmo->SetText(Gain(static_cast<float>(baseAmmo - launcher->gunAmmo)));
            if (view.gunAmmoValue)
                view.gunAmmoValue->SetValue(static_cast<float>(launcher->gunAmmo));
            if (view.gunStabilityValue) view.gunStabilityValue->SetValue(launcher->gunStability);
            // Coming to rest on an owned bow is enough to write its values to PlayerData; no
            // further press is needed. Bows not owned only fill the panel.
            if (Owned(item.Id())) {
                PlayerData::SetGunStability(launcher->gunStability);
                PlayerData::SetGunDamage(launcher->gunDamege);
                PlayerData::SetGunAmmo(launcher->gunAmmo);
            }
            break;
        }
        case Category::Arrow:
            ShowRow(view.gunDamage, true);
            if (view.gunDamage) view.gunDamage->SetText("");
            // Arrows have no figures of their own here: the text is cleared and the slider gets
            // the same value for all of them.
            if (view.damageValue) view.damageValue->SetValue(70.0f);
            break;
        case Category::Coin:
            break;
    }
}

void ShopViewModel::ActivateSelectedArrow(const std::string& itemId) {
    ChangeArrowActivities(itemId);
}

void ShopViewModel::ChangeArrowActivities(const std::string& itemId) {
    // The order must match the objects array below, since a position found here picks the object
    // there. "tq-Arrow-Fire" is at index 2, so firearrow is shown and the other four are hidden.
    static constexpr const char* kIds[] = {"tq-Arrow-Default", "tq-Arrow-Piercing", "tq-Arrow-Fire",
                                           "tq-Arrow-Explosive", "tq-Arrow-Stealth"};
    const auto found = std::find(std::begin(kIds), std::end(kIds), itemId);
    // Ids of other categories, and an empty id, end here and leave the arrow shown last in place.
    if (found == std::end(kIds)) return;
    const auto& scene = StoreScene::Instance();
    if (!scene) return;
    const engine::Ref<engine::GameObject>* objects[] = {&scene->defarrow, &scene->piercingarrow,
                                                        &scene->firearrow, &scene->explosivearrow,
                                                        &scene->stealtharrow};
    const auto shown = found - std::begin(kIds);
    for (std::ptrdiff_t i = 0; i < 5; ++i) Show(*objects[i], i == shown);
}

// ---- handlers ---------------------------------------------------------------------------

void ShopViewModel::OnCategorySelected(Category category) {
    auto& model = Model();
    // Written before the visibility test, so the page changes even while the popup's content is
    // hidden; only the animation and camera are skipped then.
    model.SelectedPage.SetValue(category);
    const auto& content = View()->PopupContentRoot();
    if (!content || !content->activeSelf()) return;
    switch (category) {
        // Arrows share the bow's animation and camera. In each call of ArrangeStoreCam from this
        // switch exactly one flag is true.
        case Category::Arrow:
        case Category::Bow:
            model.AnimateShop("BowTrigger", "ShopAnimBow");
            Models::ShopModel::ArrangeStoreCam(false, false, true, false);
            break;
        case Category::Armor:
            model.AnimateShop("ArmorTrigger", "ShopAnimArmor");
            Models::ShopModel::ArrangeStoreCam(true, false, false, false);
            break;
        case Category::Coin:
            Models::ShopModel::ArrangeStoreCam(false, false, false, true);
            break;
    }
}

void ShopViewModel::OnSelectedPageSetOrUpdated(bool /*initial*/, Category category) {
    const auto& view = *View();
    // All tabs are written, so the old one is released as the new one is marked. The call raises
    // no TabSelected, which would otherwise lead back into OnCategorySelected.
    for (const auto* tab : {&view.armorCategoryButton, &view.arrowCategoryButton,
                            &view.bowCategoryButton, &view.coinCategoryButton})
        if (*tab) (*tab)->SetSelectedWithoutNotify((*tab)->Page() == category);
}

void ShopViewModel::OnShopCurrentStateChanged(bool initial, Models::ShopPageState state) {
    if (const auto& audio = Managers::AudioManager::Instance()) {
        const auto& clips =
            audio->ObjectTypeSoundSelect(Managers::AudioManager::ButtonType::ScrollButton);
        if (!clips.empty()) audio->ButtonClick(clips.front());
    }
    // The list has to come first: it creates the page that is about to be selected and dims all
    // pages, which would undo the selected look if it ran second.
    UpdateItemList(state.items);
    UpdateSelectedItem(initial, state.selectedItemId);
    ActivateSelectedArrow(state.selectedItemId);
}

void ShopViewModel::OnSelectionChangeEnd(int pageIndex) {
    auto& model = Model();
    // A clamped page holds the input only until the list has settled again.
    if (recoverScrollerOutOfRange) {
        model.Locked.SetValue(false);
        recoverScrollerOutOfRange = false;
    }
    // A copy of the shared pointer, not a reference: the SetValue calls below replace the state
    // that CurrentItems refers to, and the entries must outlive that.
    const auto items = CurrentItems();
    if (!items || items->empty()) {
        // Cleared here too, or the next settle by the player would be taken for one started by the
        // code.
        internalPageChange = false;
        return;
    }
    const int last = static_cast<int>(items->size()) - 1;
    if (internalPageChange) {
        // A settle started by UpdateSelectedItem. The state already names this page, so
        // CurrentState is not written again, which ends the loop between list and model. The clamp
        // guards the index against a page number outside the items.
        const auto& entry = (*items)[static_cast<std::size_t>(std::clamp(pageIndex, 0, last))];
        ItemStatsData(entry);
        internalPageChange = false;
        // A level-locked item is put on the preview models directly from the view's references.
        if (!entry->item->CanBuy) {
            const auto& view = *View();
            Models::PreviewModels{view.playerArmorSkin, view.playerWeaponSkin,
                                  view.playerRocketSkin}
                .Dress(entry->category, *entry->item);
        }
        SendBrowseEvent(entry->category);
        return;
    }
    int index = pageIndex;
    // With 4 items last is 3, so page 5 becomes 3 and page -1 becomes 0. Input stays blocked until
    // the next settle, which is why the flag is set along with Locked.
    if (index > last || index < 0) {
        index = index > last ? last : 0;
        model.Locked.SetValue(true);
        recoverScrollerOutOfRange = true;
        const auto& clamped = (*items)[static_cast<std::size_t>(index)];
        model.CurrentState.SetValue({items, clamped->ItemId()});
        // The list goes to the clamped page, so a settle comes to lift the block.
        if (!internalPageChange && View()->scrollSnap) View()->scrollSnap->GoToScreen(index);
    }
    const auto& entry = (*items)[static_cast<std::size_t>(index)];
    ItemStatsData(entry);
    // Through OnShopCurrentStateChanged this marks the page and sends the list to it with
    // internalPageChange set; the settle that follows takes the branch above and reports the
    // browse event.
    model.CurrentState.SetValue({items, entry->ItemId()});
    Managers::VibrationManager::Haptic(Managers::VibrationManager::VibrationType::Rigid);
}

void ShopViewModel::SendBrowseEvent(Category category) const {
    const auto& game = GameManager::Instance();
    if (!game) return;
    GameManager::Parameters parameters;
    switch (category) {
        case Category::Arrow:
            // The reported words differ from the enum's names for arrows and bows, so they cannot
            // be derived from the category. Coin packs send the event without a Category.
            parameters.insert_or_assign("Category", engine::Value("Bullet"));
            break;
        case Category::Bow:
            parameters.insert_or_assign("Category", engine::Value("Launcher"));
            break;
        case Category::Armor:
            parameters.insert_or_assign("Category", engine::Value("Armor"));
            break;
        case Category::Coin:
            break;
    }
    game->CustomSetEvents("BROWSE_SHOP", parameters);
}

void ShopViewModel::OnLockStateChanged(bool /*initial*/, bool locked) {
    if (View()->screenBlocker()) View()->ToggleScreenBlocker(locked);
}

void ShopViewModel::OnItemUnlockedAndSelected() {
    // The id is the same as before, but ownership has changed, so the selection now takes the
    // owned branch.
    UpdateSelectedItem(false, Model().CurrentState.Value().selectedItemId);
}

// ---- binding ----------------------------------------------------------------------------

void ShopViewModel::Bind() {
    auto& model = Model();
    // Each subscription here needs its counterpart in Unbind, made from the same object and
    // method.
    model.Locked.Subscribe(
        engine::Bind<void(bool, bool)>(this, &ShopViewModel::OnLockStateChanged));
    model.SelectedPage.Subscribe(
        engine::Bind<void(bool, Category)>(this, &ShopViewModel::OnSelectedPageSetOrUpdated));
    model.CurrentState.Subscribe(engine::Bind<void(bool, Models::ShopPageState)>(
        this, &ShopViewModel::OnShopCurrentStateChanged));
    model.CanWatchAds.Subscribe(
        engine::Bind<void(bool, bool)>(this, &ShopViewModel::OnCanWatchAdsChanged));
    Listen(true);
    ShowSceneInstead(true);
    PlayerData::SetDidShopOpen(true);
    if (const auto& ui = UIManager::Instance(); ui && ui->InGamePanel)
        ui->InGamePanel->SetActive(false);
    // Starts with the same camera flags as the armor tab.
    Models::ShopModel::ArrangeStoreCam(true, false, false, false);
    for (const auto& camera : playerCameras) Show(camera, false);
    if (const auto& panels = DistanceGUIManager::distanceGUI();
        panels && panels->DistancePanel && panels->DistancePanel->activeSelf())
        panels->DistancePanel->SetActive(false);
}

void ShopViewModel::Unbind() {
    auto& model = Model();
    model.Locked.Unsubscribe(
        engine::Bind<void(bool, bool)>(this, &ShopViewModel::OnLockStateChanged));
    model.SelectedPage.Unsubscribe(
        engine::Bind<void(bool, Category)>(this, &ShopViewModel::OnSelectedPageSetOrUpdated));
    model.CurrentState.Unsubscribe(engine::Bind<void(bool, Models::ShopPageState)>(
        this, &ShopViewModel::OnShopCurrentStateChanged));
    model.CanWatchAds.Unsubscribe(
        engine::Bind<void(bool, bool)>(this, &ShopViewModel::OnCanWatchAdsChanged));
    Listen(false);
    ShowSceneInstead(false);
    const auto& ui = UIManager::Instance();
    // While the map is showing, the in-game panel stays hidden after the shop closes.
    const bool mapShown = ui && ui->_mapView && ui->_mapView->activeSelf();
    if (ui && ui->InGamePanel && !mapShown) ui->InGamePanel->SetActive(true);
    for (const auto& camera : playerCameras) Show(camera, true);
}

void ShopViewModel::Listen(bool add) {
    auto& model = Model();
    const auto& view = *View();
    // Both directions use the same three bindings, so what is added on Bind is what is removed on
    // Unbind. This matters most for TabSelected, which is static and does not go away with this
    // object.
    const auto settled = engine::Bind<void(int)>(this, &ShopViewModel::OnSelectionChangeEnd);
    const auto tab = engine::Bind<void(Category)>(this, &ShopViewModel::OnCategorySelected);
    const auto unlocked = engine::Bind<void()>(this, &ShopViewModel::OnItemUnlockedAndSelected);
    if (add) {
        if (view.scrollSnap) view.scrollSnap->onSelectionChangeEnd().AddListener(settled);
        Views::ShopCategoryButton::TabSelected() += tab;
        model.ItemUnlockedAndSelected += unlocked;
    } else {
        if (view.scrollSnap) view.scrollSnap->onSelectionChangeEnd().RemoveListener(settled);
        Views::ShopCategoryButton::TabSelected() -= tab;
        model.ItemUnlockedAndSelected -= unlocked;
    }
    // The three buttons call the model directly; their effects come back through its subscriptions
    // and events.
    Screens::Wire(view.buyButton, engine::Bind<void()>(&model, &Models::ShopModel::BuyButton), add);
    Screens::Wire(view.unlockRewardButton,
                  engine::Bind<void()>(&model, &Models::ShopModel::UnlockItemWithAd), add);
    Screens::Wire(view.topCloseButton, engine::Bind<void()>(&model, &Models::ShopModel::Close),
                  add);
}

void ShopViewModel::ShowSceneInstead(bool shop) {
    const auto& view = *View();
    // The game camera and the store scene are switched as opposites, so calling this with false
    // restores what true changed.
    Show(view.gameCamera, !shop);
    Show(view.storeScene, shop);
    const auto& content = view.PopupContentRoot();
    // The sound source sits on the popup's content. It is registered with the AudioManager only
    // while the shop is open, and without content or source this step is skipped.
    const auto source =
        content ? content->GetComponent<engine::AudioSource>() : engine::Ref<engine::AudioSource>();
    if (const auto& audio = Managers::AudioManager::Instance(); audio && source) {
        if (shop)
            audio->Register(source);
        else
            audio->Unregister(source);
    }
    if (const auto& panels = DistanceGUIManager::distanceGUI(); panels && panels->targetPanel)
        panels->targetPanel->SetActive(!shop);
}

void ShopViewModel::Describe(engine::Describer& d) {
    ViewModel::Describe(d);
    // Lists only the fields set from outside; the element and indicator lists are filled by
    // UpdateItemList as the shop runs.
    d.Field("shopEntryElementTemplate", shopEntryElementTemplate)
        .Field("pageIndicatorElementTemplate", pageIndicatorElementTemplate)
        .Field("positiveFeedbackColor", positiveFeedbackColor)
        .Field("negativeFeedbackColor", negativeFeedbackColor)
        .Field("inGameMoneyTexture", inGameMoneyTexture)
        .Field("playerCameras", playerCameras);
}

}  // namespace ViewModels
