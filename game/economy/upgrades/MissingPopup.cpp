/*
 * Fills, animates and closes the popup that offers gold or a video in place of missing resources.
 * OpenWith stores or binds the opener's actions, lays out the amounts and then starts the opening
 * animation. From there a click leads either to ExitButtonEvent, which shrinks the panel, or to
 * ApplyUpgradeAndExit, which pulses the pressed button and then hides everything. Both ends put
 * the two resource groups back at their remembered positions.
 */
#include "game/economy/upgrades/MissingPopup.h"

#include <string>

#include "engine/core/Transform.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TweenTargets.h"
#include "engine/tween/Tweens.h"
#include "game/economy/items/ResourcesManager.h"
#include "game/economy/rewards/StoreViewModel.h"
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

// Old listeners go first, since the popup is reused: otherwise a click would also run the actions
// of earlier openings.
void OnClick(const engine::Ref<engine::ui::Button>& button, std::function<void()> action) {
    if (!button) return;
    button->onClick().RemoveAllListeners();
    button->onClick().AddListener(engine::Delegate<void()>(std::move(action)));
}

engine::Ref<engine::ui::RectTransform> ParentRect(const engine::Ref<engine::ui::Text>& text) {
    const auto rect = text ? text->GetComponent<engine::ui::RectTransform>()
                           : engine::Ref<engine::ui::RectTransform>();
    return rect ? rect->parentRect() : engine::Ref<engine::ui::RectTransform>();
}

// Only x changes; a group at (-120, 40) moves to (0, 40). RestorePositions undoes this later.
void ShowAtCentre(const engine::Ref<engine::ui::RectTransform>& group) {
    if (!group) return;
    group->gameObject()->SetActive(true);
    group->SetAnchoredPosition({0.0f, group->anchoredPosition().y});
}

void Show(const engine::Ref<engine::ui::RectTransform>& group) {
    if (group) group->gameObject()->SetActive(true);
}

}  // namespace

// The video action is kept in a member because it is needed only when the video ends; the other
// two live in the click handlers. The popup becomes visible last, once its buttons and numbers are
// set.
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
    // Decided once per opening, so caption, colour and click action agree with each other. A price
    // of 50 is covered by 50 Gold but not by 49; without the manager it counts as not covered.
    const bool goldCovers = resources && resources->Get(Resources_Enum::Gold) >= gold;
    if (UpgradeButton) {
        if (const auto mark = ChildText(*UpgradeButton, 0))
            mark->SetColor(goldCovers ? engine::Color::white() : engine::Color::red());
        if (const auto caption = ChildText(*UpgradeButton, 1))
            caption->SetText(goldCovers ? "GET&\nUPGRADE" : "GO TO\nSTORE");
    }
    if (goldCovers) {
        // The opener's upgrade runs before the pulse starts, so the animation only follows a
        // decision already carried out.
        OnClick(UpgradeButton, [this, upgradeButtonEvent] {
            if (upgradeButtonEvent) upgradeButtonEvent();
            ApplyUpgradeAndExit(true);
        });
    } else {
        OnClick(UpgradeButton, [] { GoToStore(); });
    }
    OnClick(UpgradeButtonWithAd, [this] { OpenAd(); });
    // Shared by the close button and the background. The opener is told first, then the popup
    // shrinks.
    const auto exit = [this, exitButtonEvent] {
        if (exitButtonEvent) exitButtonEvent();
        ExitButtonEvent();
    };
    OnClick(ExitButton, exit);
    OnClick(BackgroundButton, exit);
}

void MissingPopup::GoToStore() {
    // Opens the store, then brings its part that sells gold into view (the boxes are
    // built as it opens, and the scroll keeps within them).
    if (const auto& menu = BottomMenuController::Instance()) menu->OnButtonClick(0);
    if (const auto store = StoreViewModel::Registered(); store && store->View())
        store->View()->ScrollContentTo(1700.0f);
}

// Looked up anew on each call and possibly none, so callers check it.
engine::Ref<engine::ui::RectTransform> MissingPopup::MoneyGroup() const {
    return ParentRect(MoneyNumber);
}

engine::Ref<engine::ui::RectTransform> MissingPopup::ResourceGroup() const {
    return ParentRect(ResourceNumber);
}

// Weapon parts take precedence when their amount is 0 or more, else fighter badges are used. Money
// 120, parts -1 and badges 3 show both groups; Money 0 with badges 3 centres the badge group
// alone; Money 120 with both others at -1 centres the Money group alone.
void MissingPopup::ApplyResources(int money, int weaponPart, int fighterBadge, int gold) {
    const auto moneyGroup = MoneyGroup();
    const auto resourceGroup = ResourceGroup();
    // Remembered once, before anything is moved. Reading the positions on a later opening could
    // pick up a centred x = 0 as the default.
    if (!defaultPositionSet) {
        if (moneyGroup) defaultMoneyIconPosition = moneyGroup->anchoredPosition();
        if (resourceGroup) defaultResourceIconPosition = resourceGroup->anchoredPosition();
        defaultPositionSet = true;
    }
    // Needed before the layout below, because Show only activates a group and does not place it.
    RestorePositions();

    const auto& resources = Managers::ResourcesManager::Instance();
    const bool parts = weaponPart >= 0;
    const bool hasSecond = parts || fighterBadge >= 0;
    const int second = parts ? weaponPart : (hasSecond ? fighterBadge : 0);
    if (hasSecond && ResourceImage && resources)
        ResourceImage->SetSprite(resources->GetSprite(parts ? Resources_Enum::WeaponPart
                                                            : Resources_Enum::FighterBagde));

    if (hasSecond && money > 0 && second > 0) {
        Show(moneyGroup);
        Show(resourceGroup);
    } else if (money > 0 && (!hasSecond || second <= 0)) {
        ShowAtCentre(moneyGroup);
        if (resourceGroup) resourceGroup->gameObject()->SetActive(false);
    } else if (hasSecond && second > 0) {
        ShowAtCentre(resourceGroup);
        if (moneyGroup) moneyGroup->gameObject()->SetActive(false);
    }

    if (MoneyNumber) MoneyNumber->SetText(std::to_string(money));
    if (ResourceNumber) ResourceNumber->SetText(std::to_string(second));
    if (GoldNumber) GoldNumber->SetText(std::to_string(gold));
}

void MissingPopup::RestorePositions() {
    // Until the first layout the remembered positions hold no real values, so the groups stay
    // where they are.
    if (!defaultPositionSet) return;
    if (const auto group = MoneyGroup()) group->SetAnchoredPosition(defaultMoneyIconPosition);
    if (const auto group = ResourceGroup()) group->SetAnchoredPosition(defaultResourceIconPosition);
}

void MissingPopup::OpenEvent() {
    gameObject()->SetActive(true);
    if (!Table) return;
    auto& table = Table->transform();
    // Ends a shrink that may still be running, so that two tweens do not drive the same scale.
    engine::Tweens::Kill(table);
    engine::TweenLocalScale(table, 1.0f, kScaleSeconds)->SetIgnoreTimeScale();
}

void MissingPopup::ExitButtonEvent() {
    const auto background = GetComponent<engine::ui::Image>();
    if (background) background->SetColor(engine::Color::clear());
    // The callback runs after the shrink, when the popup may no longer exist, so it holds a
    // reference and tests it first.
    const auto self = engine::RefTo(this);
    const auto closed = [self] {
        if (!self) return;
        // Hidden before the colour and positions are restored, so the user sees neither the
        // background flash back nor the groups jump.
        self->gameObject()->SetActive(false);
        if (const auto image = self->GetComponent<engine::ui::Image>())
            image->SetColor(self->defaultBackgroundColor);
        self->RestorePositions();
    };
    // With no panel to animate, the popup closes at once.
    if (!Table) {
        closed();
        return;
    }
    auto& table = Table->transform();
    engine::Tweens::Kill(table);
    engine::TweenLocalScale(table, 0.0f, kScaleSeconds)->SetIgnoreTimeScale().OnComplete(closed);
}

// The true argument picks the gold button for the pulse, false the video button; if that button is
// not set, the popup vanishes immediately.
void MissingPopup::ApplyUpgradeAndExit(bool isButtonGold) {
    const auto self = engine::RefTo(this);
    const auto vanish = [self] {
        if (!self) return;
        // This path skips the shrink, so the scale is set to 0 by hand for the next opening to
        // grow from.
        if (self->Table) self->Table->transform().SetLocalScale(engine::Vector3::zero());
        self->gameObject()->SetActive(false);
        self->RestorePositions();
    };
    const auto& pressed = isButtonGold ? UpgradeButton : UpgradeButtonWithAd;
    if (!pressed) {
        vanish();
        return;
    }
    auto& button = pressed->transform();
    engine::Tweens::Kill(button);
    auto pulse = engine::Tweens::Sequence();
    // Up to 1.1 in 0.15 s and back to 1 in 0.15 s, then the popup is hidden.
    pulse->Append(engine::TweenLocalScale(button, kPulseScale, kPulseHalfSeconds))
        .Append(engine::TweenLocalScale(button, 1.0f, kPulseHalfSeconds))
        .AppendCallback(vanish);
    // Naming the button as target lets the Kill above find this sequence when a new pulse begins.
    pulse->SetTarget(button).SetIgnoreTimeScale();
}

void MissingPopup::OpenAd() {
    const auto& game = GameManager::Instance();
    if (!game) return;
    const auto self = engine::RefTo(this);
    // The first callback upgrades, the second only closes. The second calls ExitButtonEvent
    // directly, so the opener's close action does not run after an unwatched video.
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

// The colour is read here, before ExitButtonEvent can make the background transparent, and is what
// a closing restores.
void MissingPopup::Awake() {
    if (const auto background = GetComponent<engine::ui::Image>())
        defaultBackgroundColor = background->color();
    if (Table) Table->transform().SetLocalScale(engine::Vector3::zero());
}

// Covers the references set from outside; the remembered colour and positions are left out because
// they are taken at run time.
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
