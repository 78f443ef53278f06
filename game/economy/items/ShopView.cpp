/*
 * Prepares the popup's content, paints single catalogue entries and turns tab presses into an
 * event. An element reads ownership from the InventoryManager at the moment it is set, so a later
 * purchase shows only once it is set again. A tab press travels through the static TabSelected
 * event, and the pressed tab does not mark itself selected: that comes back through
 * SetSelectedWithoutNotify. The button listener lives between OnEnable and OnDisable.
 */
#include "game/economy/items/ShopView.h"

#include <string>

#include "engine/core/Random.h"
#include "engine/core/StaticRegistry.h"
#include "engine/core/Transform.h"
#include "game/combat/feedback/VibrationManager.h"
#include "game/economy/items/InventoryManager.h"

namespace Views {

// ---- view -------------------------------------------------------------------------------

void ShopView::Start() {
    if (contentRoot()) StartRoutine(LayOutOffScreen());
}

engine::Routine ShopView::LayOutOffScreen() {
    // The Ref is copied into the routine, which lives on after Start has returned; t below is only
    // a reference into the object behind it.
    const auto content = contentRoot();
    auto& t = content->transform();
    const engine::Vector3 position = t.localPosition();
    t.SetLocalScale(engine::Vector3::one());
    content->SetActive(true);
    t.SetLocalPosition({-100000.0f, position.y, position.z});
    co_await engine::WaitFixedUpdate();
    // The object may be destroyed during the wait, so this test has to come before t is used
    // again.
    if (!content) co_return;
    t.SetLocalPosition(position);
    content->SetActive(false);
    t.SetLocalScale(engine::Vector3::zero());
}

void ShopView::Describe(engine::Describer& d) {
    AnimatedView::Describe(d);
    d.Field("armorCategoryButton", armorCategoryButton)
        .Field("arrowCategoryButton", arrowCategoryButton)
        .Field("bowCategoryButton", bowCategoryButton)
        .Field("coinCategoryButton", coinCategoryButton)
        .Field("buyButton", buyButton)
        .Field("unlockRewardButton", unlockRewardButton)
        .Field("topCloseButton", topCloseButton)
        .Field("elementsRoot", elementsRoot)
        .Field("indicatorRoot", indicatorRoot)
        .Field("scrollSnap", scrollSnap)
        .Field("moneyTextDisplay", moneyTextDisplay)
        .Field("moneyImageDisplay", moneyImageDisplay)
        .Field("unlockLevelDisplay", unlockLevelDisplay)
        .Field("gameCamera", gameCamera)
        .Field("storeScene", storeScene)
        .Field("storeSCharacterAnimator", storeSCharacterAnimator)
        .Field("gunStability", gunStability)
        .Field("gunDamage", gunDamage)
        .Field("gunAmmo", gunAmmo)
        .Field("itemName", itemName)
        .Field("armorName", armorName)
        .Field("itemNameNewText", itemNameNewText)
        .Field("gunAmmoValue", gunAmmoValue)
        .Field("damageValue", damageValue)
        .Field("gunStabilityValue", gunStabilityValue)
        .Field("playerWeaponSkin", playerWeaponSkin)
        .Field("playerRocketSkin", playerRocketSkin)
        .Field("playerArmorSkin", playerArmorSkin);
}

// ---- list element -----------------------------------------------------------------------

void ShopItemElement::Set(const Models::ShopEntry& entry) {
    // Model takes the entry even when it is null; the picture and marks then keep what they showed
    // before.
    Model = entry;
    if (!entry || !entry->item) return;
    const auto& item = *entry->item;
    if (thumbnail()) thumbnail()->SetSprite(engine::Ref<engine::ui::Sprite>(item.thumbnail));
    const auto& inventory = Managers::InventoryManager::Instance();
    // Without an InventoryManager the item counts as not owned, so the counter can show and the
    // owned mark stays off.
    const bool owned = inventory && inventory->CheckInventory(item.Id());
    if (rewardObj) rewardObj->SetActive(item.rewardValue > 0 && !owned);
    if (item.rewardValue > 0) {
        if (sValueCount) sValueCount->SetText(std::to_string(item.rewardValue));
        // The counter is split over two texts: with rewardAdCount 1 and rewardValue 3 this one
        // reads "1/" and sValueCount reads "3".
        if (dValueCount) dValueCount->SetText(std::to_string(entry->rewardAdCount) + "/");
    }
    if (check) check->SetActive(owned && entry->category != Enumerations::ShopItemCategory::Coin);
}

void ShopItemElement::SetLock(const Models::ShopEntry& /*entry*/,
                              const LockShopItemwAdsModel* record) {
    if (rewardObj) rewardObj->SetActive(false);
    // Without a record the element keeps its earlier picture.
    if (record && record->item && thumbnail())
        thumbnail()->SetSprite(engine::Ref<engine::ui::Sprite>(record->item->thumbnail));
}

void ShopItemElement::Describe(engine::Describer& d) {
    ItemElement::Describe(d);
    d.Field("rewardObj", rewardObj)
        .Field("sValueCount", sValueCount)
        .Field("dValueCount", dValueCount)
        .Field("check", check);
}

// ---- category tab -----------------------------------------------------------------------

engine::Event<void(ShopCategoryButton::Category)>& ShopCategoryButton::TabSelected() {
    // One event serves all tabs, so a listener needs no reference to a tab and learns the page
    // from the argument. It is built on the first call, and the callback given to ResetOnce drops
    // its listeners.
    static engine::Event<void(Category)> event;
    static const engine::ResetOnce reset([] { event.Clear(); });
    return event;
}

void ShopCategoryButton::OnClick() {
    // A press on the current tab ends here, without event, haptic or sound. The flag is not set in
    // this method; it changes in SetSelectedWithoutNotify.
    if (selected) return;
    if (buttonImage) buttonImage->SetSprite(selectedSprite);
    TabSelected().Invoke(tabPage);
    Managers::VibrationManager::Haptic(Managers::VibrationManager::VibrationType::Selection);
    if (const auto& audio = Managers::AudioManager::Instance()) {
        const auto& clips = audio->ObjectTypeSoundSelect(buttonType);
        // One clip is picked at random; an empty list offers no valid index, so it stays silent.
        if (!clips.empty()) audio->ButtonClick(clips[engine::Random::Index(clips.size())]);
    }
}

void ShopCategoryButton::SetSelectedWithoutNotify(bool state) {
    selected = state;
    if (buttonImage) buttonImage->SetSprite(state ? selectedSprite : normalSprite);
    // The label sits 15 units lower on an unselected tab. The whole position is written, so x and
    // z become 0 as well.
    if (const auto label = GetComponentInChildren<engine::ui::Text>(true))
        label->transform().SetLocalPosition(state ? engine::Vector3{0.0f, 0.0f, 0.0f}
                                                  : engine::Vector3{0.0f, -15.0f, 0.0f});
}

void ShopCategoryButton::Wire(bool add) {
    const auto button = GetComponent<engine::ui::Button>();
    if (!button) return;
    // The handler is built anew on each call, so removal relies on two bindings of the same object
    // and method comparing equal.
    const auto handler = engine::Bind<void()>(this, &ShopCategoryButton::OnClick);
    if (add)
        button->onClick().AddListener(handler);
    else
        button->onClick().RemoveListener(handler);
}

void ShopCategoryButton::OnEnable() {
    Wire(true);
}

void ShopCategoryButton::OnDisable() {
    Wire(false);
}

void ShopCategoryButton::Describe(engine::Describer& d) {
    d.Field("buttonType", buttonType)
        .Field("tabPage", tabPage)
        .Field("buttonImage", buttonImage)
        .Field("normalSprite", normalSprite)
        .Field("selectedSprite", selectedSprite)
        .Field("selected", selected);
}

}  // namespace Views
