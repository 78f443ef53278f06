/*
 * Fills one box from its own copy of the record and plays its collection. Initialize writes the
 * widgets and, for a ready record, gives the button a listener that calls CollectProcess. That
 * locks the button, sends copies of the award icons off through FlyIcon and schedules the record's
 * ButtonAction. Flight and delay both run on animStepTime and ignore the time scale, so the
 * collection falls due as the icons finish growing and turn towards their targets.
 */
#include "game/economy/rewards/AchievementBox.h"

#include <memory>
#include <string>

#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Timing.h"
#include "engine/tween/TweenTargets.h"
#include "engine/ui/RectTransform.h"
#include "game/economy/items/ResourcesManager.h"
#include "game/flow/screens/BottomMenuController.h"
#include "game/flow/ui/LocalizationManager.h"
#include "game/flow/ui/TopBar.h"

using Managers::Resources_Enum;

namespace {

/// The bottom menu's button `index`, when the scene has the menu and the button.
engine::Transform* MenuButton(std::size_t index) {
    const auto menu = engine::FindObjectOfType<BottomMenuController>();
    // A menu with fewer buttons or an empty slot gives null, and the icon then flies without a
    // target.
    if (!menu || index >= menu->Buttons.size() || !menu->Buttons[index]) return nullptr;
    return &menu->Buttons[index]->transform();
}

// Replaces every star, so "Kill * of *" with "25" becomes "Kill 25 of 25". The search resumes
// behind the inserted text, which keeps a value that itself holds a star from looping for ever.
std::string ReplaceStars(std::string text, const std::string& value) {
    for (auto star = text.find('*'); star != std::string::npos;
         star = text.find('*', star + value.size()))
        text.replace(star, 1, value);
    return text;
}

}  // namespace

void AchievementBox::Describe(engine::Describer& d) {
    d.Field("slider", slider)
        .Field("collectButton", collectButton)
        .Field("notificationIcon", notificationIcon)
        .Field("Header", Header)
        .Field("AchievementIcons", AchievementIcons)
        .Field("AchievementNumbers", AchievementNumbers)
        .Field("Remaining", Remaining)
        .Field("animStepTime", animStepTime);
}

void AchievementBox::Initialize() {
    const auto& awards = achievement.currentAwards.Entries();
    const auto& resources = Managers::ResourcesManager::Instance();
    // The shorter of the two lists sets the end: awards beyond the last icon are not shown, and
    // icons beyond the last award keep what the editor gave them.
    for (std::size_t i = 0; i < awards.size() && i < AchievementIcons.size(); ++i) {
        if (AchievementIcons[i] && resources)
            AchievementIcons[i]->SetSprite(resources->GetSprite(awards[i].key));
        if (i < AchievementNumbers.size() && AchievementNumbers[i])
            AchievementNumbers[i]->SetText(std::to_string(awards[i].value));
    }
    const std::string target = std::to_string(achievement.currentMissionCount);
    if (Header)
        Header->SetText(ReplaceStars(LocalizationManager::Text(achievement.header), target));
    // Progress is not capped: 15 of 10 hands the slider 1.5.
    if (slider) slider->SetValue(static_cast<float>(achievement.Progress()));
    if (Remaining)
        Remaining->SetText(std::to_string(achievement.achievementCompletedCount) + "/" + target);
    const bool ready = achievement.Ready();
    if (collectButton) {
        // Cleared first so that a repeated Initialize leaves one listener, and one tap starts one
        // collection.
        collectButton->onClick().RemoveAllListeners();
        if (ready) {
            // Weak: this box holds the button.
            collectButton->onClick().AddListener(
                [weak = std::weak_ptr(engine::RefTo(this).shared())] {
                    if (const engine::Ref<AchievementBox> self{weak.lock()}) self->CollectProcess();
                });
        }
        collectButton->SetInteractable(ready);
    }
    if (notificationIcon) notificationIcon->SetActive(ready);
}

// Money, gold and tickets fly to the top bar, weapon parts and the two character resources to a
// menu button. Null comes back when that widget is absent from the scene.
engine::Transform* AchievementBox::FlyTarget(Resources_Enum resource) {
    const auto topBar = TopBarViewModel::FindView();
    const auto at = [](const engine::Ref<engine::ui::RectTransform>& rect) {
        return rect ? &rect->transform() : nullptr;
    };
    switch (resource) {
        case Resources_Enum::Money:
            return topBar ? at(topBar->moneyObject) : nullptr;
        case Resources_Enum::Gold:
            return topBar ? at(topBar->goldObject) : nullptr;
        case Resources_Enum::Ticket:
            return topBar ? at(topBar->ticketObject) : nullptr;
        case Resources_Enum::WeaponPart:
            return MenuButton(BottomMenuController::kWeaponTab);
        case Resources_Enum::FighterBagde:
        case Resources_Enum::Plaster:
            return MenuButton(BottomMenuController::kCharacterTab);
    }
    return nullptr;
}

void AchievementBox::CollectProcess() {
    // Locked before the delay starts, since a second tap within animStepTime would schedule a
    // second collection.
    if (collectButton) collectButton->SetInteractable(false);
    if (notificationIcon) notificationIcon->SetActive(false);
    const auto& awards = achievement.currentAwards.Entries();
    for (std::size_t i = 0; i < awards.size() && i < AchievementIcons.size(); ++i)
        FlyIcon(AchievementIcons[i], awards[i].key);
    const auto& manager = AchievementManager::Instance();
    if (!manager) return;
    // The collection destroys this box, so the manager hosts the wait.
    engine::Timing::RunDelayed(*manager, animStepTime, achievement.ButtonAction,
                               engine::TimingClock::Realtime);
}

void AchievementBox::FlyIcon(const engine::Ref<engine::ui::Image>& icon, Resources_Enum resource) {
    if (!icon) return;
    const auto clone = engine::Instantiate(icon->gameObject(), icon->transform().parent());
    // Under the target, the anchored position {0, 0} of the second stage is measured from the
    // target. Without one the copy keeps the icon's parent and flies to its anchor there.
    if (auto* target = FlyTarget(resource)) clone->transform().SetParent(target, true);
    const auto rect = clone->GetComponent<engine::ui::RectTransform>();
    if (!rect) {
        engine::Destroy(clone);
        return;
    }
    // Copied to a local because the callbacks must not reach for this box: the collection can
    // destroy it while the second stage is still running.
    const float step = animStepTime;
    const engine::Vector2 drift{engine::Random::Range(-30.0f, 30.0f), -70.0f};
    auto drop = engine::TweenAnchoredPosition(*rect, rect->anchoredPosition() + drift, 1.0f);
    drop->SetIgnoreTimeScale();
    engine::TweenLocalScale(clone->transform(), 1.3f, step)
        ->SetIgnoreTimeScale()
        .OnComplete([clone, rect, step, drop = std::weak_ptr(drop)] {
            // The copy may have been destroyed along with its parent in the meantime.
            if (!clone || !rect) return;
            // The flight home takes the position over from the drop.
            if (const auto running = drop.lock()) running->Kill();
            engine::TweenAnchoredPosition(*rect, {0.0f, 0.0f}, step)->SetIgnoreTimeScale();
            engine::TweenLocalScale(clone->transform(), 0.3f, step)
                ->SetIgnoreTimeScale()
                .OnComplete([clone] {
                    if (clone) engine::Destroy(clone);
                });
        });
}
