#include "game/economy/upgrades/MissingPopup.h"

#include <string>

#include "engine/core/Transform.h"
#include "game/economy/items/ResourcesManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/screens/BottomMenuController.h"

namespace {

using Managers::Resources_Enum;

/// The text on child `index` of `button`, or none.
engine::Ref<engine::ui::Text> ChildText(const engine::ui::Button& button, int index) {
    const auto& t = button.transform();
    if (t.childCount() <= index) return {};
    return t.GetChild(index).GetComponent<engine::ui::Text>();
}

void OnClick(const engine::Ref<engine::ui::Button>& button, std::function<void()> action) {
    if (!button) return;
    button->onClick().RemoveAllListeners();
    button->onClick().AddListener(engine::Delegate<void()>(std::move(action)));
}

}  // namespace

void MissingPopup::OpenWith(Action upgradeButtonEvent, Action upgradeWithAdEventDone,
                            Action exitButtonEvent, int money, int weaponPart, int fighterBadge,
                            int gold) {
    upgradeButtonWithAdEventDone = std::move(upgradeWithAdEventDone);
    ApplyActions(std::move(upgradeButtonEvent), std::move(exitButtonEvent), gold);
    ApplyResources(money, weaponPart, fighterBadge, gold);
    OpenEvent();
}

void MissingPopup::ApplyActions(Action upgradeButtonEvent, Action exitButtonEvent, int gold) {
    const auto& resources = Managers::ResourcesManager::Instance();
    const bool goldCovers = resources && resources->Get(Resources_Enum::Gold) >= gold;
    if (UpgradeButton) {
        if (const auto mark = ChildText(*UpgradeButton, 0))
            mark->SetColor(goldCovers ? engine::Color::white() : engine::Color::red());
        if (const auto caption = ChildText(*UpgradeButton, 1))
            caption->SetText(goldCovers ? "GET&\nUPGRADE" : "GO TO\nSTORE");
    }
    if (goldCovers) {
        OnClick(UpgradeButton, [this, upgradeButtonEvent] {
            if (upgradeButtonEvent) upgradeButtonEvent();
            ApplyUpgradeAndExit(true);
        });
    } else {
        // The store tab closes the upgrade screen, and this popup with it.
        OnClick(UpgradeButton, [] {
            if (const auto& menu = BottomMenuController::Instance()) menu->OnButtonClick(0);
        });
    }
    OnClick(UpgradeButtonWithAd, [this] { OpenAd(); });
    const auto exit = [this, exitButtonEvent] {
        if (exitButtonEvent) exitButtonEvent();
        ExitButtonEvent();
    };
    OnClick(ExitButton, exit);
    OnClick(BackgroundButton, exit);
}

void MissingPopup::ApplyResources(int money, int weaponPart, int fighterBadge, int gold) {
    int second = 0;
    const auto& resources = Managers::ResourcesManager::Instance();
    if (weaponPart >= 0 || fighterBadge >= 0) {
        const bool parts = weaponPart >= 0;
        second = parts ? weaponPart : fighterBadge;
        if (ResourceImage && resources)
            ResourceImage->SetSprite(resources->GetSprite(parts ? Resources_Enum::WeaponPart
                                                                : Resources_Enum::FighterBagde));
    }
    if (MoneyNumber) MoneyNumber->SetText(std::to_string(money));
    if (ResourceNumber) ResourceNumber->SetText(std::to_string(second));
    if (GoldNumber) GoldNumber->SetText(std::to_string(gold));
}

void MissingPopup::OpenEvent() {
    gameObject()->SetActive(true);
    if (Table) Table->transform().SetLocalScale(engine::Vector3::one());
}

void MissingPopup::ExitButtonEvent() {
    Hide();
}

void MissingPopup::ApplyUpgradeAndExit(bool /*isButtonGold*/) {
    Hide();
}

void MissingPopup::OpenAd() {
    const auto& game = GameManager::Instance();
    if (!game) return;
    const auto self = engine::RefTo(this);
    game->ShowRewardedVideo(
        [self] {
            if (self) self->OnAdCompleted(true);
        },
        [self] {
            if (self) self->ExitButtonEvent();
        },
        "UpgradeWithAd");
}

void MissingPopup::OnAdCompleted(bool adState) {
    if (!adState) {
        ExitButtonEvent();
        return;
    }
    if (upgradeButtonWithAdEventDone) upgradeButtonWithAdEventDone();
    ApplyUpgradeAndExit(false);
}

void MissingPopup::Hide() {
    if (Table) Table->transform().SetLocalScale(engine::Vector3::zero());
    gameObject()->SetActive(false);
}

void MissingPopup::Awake() {
    if (Table) Table->transform().SetLocalScale(engine::Vector3::zero());
}

void MissingPopup::Describe(engine::Describer& d) {
    d.Field("Table", Table)
        .Field("ResourceImage", ResourceImage)
        .Field("UpgradeButton", UpgradeButton)
        .Field("UpgradeButtonWithAd", UpgradeButtonWithAd)
        .Field("ExitButton", ExitButton)
        .Field("BackgroundButton", BackgroundButton)
        .Field("MoneyNumber", MoneyNumber)
        .Field("ResourceNumber", ResourceNumber)
        .Field("GoldNumber", GoldNumber);
}
