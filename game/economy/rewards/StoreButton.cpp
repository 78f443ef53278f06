#include "game/economy/rewards/StoreButton.h"

#include <string>

#include "engine/core/WeakHandle.h"
#include "foundation/utilities/StringUtils.h"
#include "game/economy/items/ResourcesManager.h"
#include "game/economy/items/ResourcesPopup.h"
#include "game/economy/rewards/StoreManager.h"
#include "game/flow/ui/LocalizationManager.h"

namespace {

void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

void Show(const engine::Ref<engine::ui::Text>& text, bool shown) {
    if (text) text->gameObject()->SetActive(shown);
}

}  // namespace

void StoreButton::InitializeAsDailyDeal(const Deal& deal) {
    resourceItem_ = deal;
    if (!deal) return;
    if (const auto& resources = Managers::ResourcesManager::Instance(); resources && Icon)
        Icon->SetSprite(resources->GetSprite(deal->ResourceType));
    if (Name)
        Name->SetText(StringUtils::ToTitleCase(
            LocalizationManager::Text(Managers::ResourcesModel::TitleKey(deal->ResourceType))));
    Show(PriceText, false);
    if (CountText) CountText->SetText(std::to_string(deal->RewardValue));
    Show(AddIcon, true);
    Show(GetIcon, true);
    Show(BuyIcon, false);
    SetActiveButton(*deal);
    if (ButtonComponent)
        ButtonComponent->onClick().AddListener(engine::Bind<void()>(this, &StoreButton::Claim));
}

void StoreButton::SetActiveButton(const Models::ResourceItem& deal) {
    const bool claimed = StoreManager::IsItemClaimed(deal);
    if (ButtonComponent) ButtonComponent->SetInteractable(!claimed);
    Show(CheckIcon, claimed);
    Show(AddIcon, !claimed);
    Show(PriceText, claimed);
    if (claimed && PriceText) PriceText->SetText(LocalizationManager::Text("Claimed"));
}

void StoreButton::Claim() {
    const auto& store = StoreManager::Instance();
    if (!store || !resourceItem_) return;
    // The video may outlive the button; its refresh then has nothing to show.
    store->TryPurchaseItemWithRewarded(
        resourceItem_, [self = engine::WeakHandle<StoreButton>(this)] {
            if (const auto button = self.Lock(); button && button->resourceItem_)
                button->SetActiveButton(*button->resourceItem_);
        });
}

void StoreButton::OnApplicationQuit() {
    if (ButtonComponent) ButtonComponent->onClick().RemoveAllListeners();
}

void StoreButton::Describe(engine::Describer& d) {
    d.Field("Icon", Icon)
        .Field("Name", Name)
        .Field("CheckIcon", CheckIcon)
        .Field("AddIcon", AddIcon)
        .Field("BuyIcon", BuyIcon)
        .Field("GetIcon", GetIcon)
        .Field("PriceText", PriceText)
        .Field("CountText", CountText)
        .Field("ButtonComponent", ButtonComponent);
}
