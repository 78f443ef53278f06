/*
 * Keeps the counts of a victory and carries out what its buttons do: continue, go to the map, or
 * watch a video for more. All VictoryModel instances share one Tally, so a count set through one
 * is seen through the others. RewardedContinue shows the video, RewardSuccess raises the counts,
 * and both that path and a plain press end in Continue, which pays the coins, saves, clears the
 * counts and fades to the next level. CompletedInteraction lets Continue act once, and closeAction
 * is taken out of the tally before it runs.
 */
#include "game/flow/screens/VictoryModel.h"

#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "engine/core/StaticRegistry.h"
#include "game/economy/items/InventoryManager.h"
#include "game/economy/items/ResourcesManager.h"
#include "game/economy/rewards/CoinManager.h"
#include "game/economy/rewards/LootboxItemManager.h"
#include "game/economy/rewards/LootboxItemViewModel.h"
#include "game/flow/GameManager.h"
#include "game/flow/level/LevelManager.h"
#include "game/flow/screens/VictoryViewModel.h"
#include "game/flow/ui/TopBar.h"
#include "game/flow/ui/UIManager.h"
#include "services/ads/core/Adhaven.h"
#include "services/ads/core/FullScreenAds.h"

// The state behind every VictoryModel, whose public members are references into it. Delayed
// actions hold it by shared pointer, so it outlives the model that started them.
struct VictoryModel::Tally {
    Utilities::Subject<int> Money, Gold, WeaponPart, FighterBadge, Plaster, EarnedMoney, HeadMoney,
        OneShotMoney, ExMoney, TotalKill, LevelComplete;
    Utilities::Subject<bool> CanWatchAd{true};
    Action closeAction;
    bool CompletedInteraction = false;
};

namespace {

using QuorvaleGames::AdhavenModule::Adhaven;

// Holds the tally with its type erased; the shared pointer still destroys it as a Tally, because
// it was made as one.
struct TallyHolder {
    std::shared_ptr<void> tally;
};
struct CurrentHolder {
    std::shared_ptr<VictoryModel> model;
};

}  // namespace

// The first model creates the tally and later ones join it. The references bind into tally_, so it
// has to be initialised before them, which in C++ depends on the order of declaration in the
// class.
VictoryModel::VictoryModel()
    : tally_([] {
          auto& holder = engine::ResetOnce::Static<TallyHolder>();
          if (!holder.tally) holder.tally = std::make_shared<Tally>();
          return std::static_pointer_cast<Tally>(holder.tally);
      }()),
      Money(tally_->Money),
      Gold(tally_->Gold),
      WeaponPart(tally_->WeaponPart),
      FighterBadge(tally_->FighterBadge),
      Plaster(tally_->Plaster),
      EarnedMoney(tally_->EarnedMoney),
      HeadMoney(tally_->HeadMoney),
      OneShotMoney(tally_->OneShotMoney),
      ExMoney(tally_->ExMoney),
      TotalKill(tally_->TotalKill),
      LevelComplete(tally_->LevelComplete),
      CanWatchAd(tally_->CanWatchAd),
      closeAction(tally_->closeAction),
      CompletedInteraction(tally_->CompletedInteraction) {}

// Created on first use and kept in the holder. Callbacks that run later use it instead of
// capturing a model that may be gone.
VictoryModel& VictoryModel::Current() {
    auto& holder = engine::ResetOnce::Static<CurrentHolder>();
    if (!holder.model) holder.model = std::make_shared<VictoryModel>();
    return *holder.model;
}

// ---- state ------------------------------------------------------------------------------

void VictoryModel::PointUpdate() {
    // Only the counters are cleared. CompletedInteraction, closeAction and CanWatchAd keep their
    // values, so Continue stays spent after calling this.
    for (auto* counter : {&TotalKill, &EarnedMoney, &HeadMoney, &ExMoney, &OneShotMoney,
                          &LevelComplete, &Gold, &Money, &FighterBadge, &WeaponPart, &Plaster})
        counter->SetValue(0);
    if (const auto victory = VictoryViewModel::Registered()) {
        victory->HeadShotCount = 0;
        victory->TotalDeadCount = 0;
    }
}

void VictoryModel::InitializeAdStateTracking() {
    CanWatchAd.SetValue(Adhaven::RewardedVideo().IsLoaded());
}

void VictoryModel::ResourceUpgradeValues() {
    const auto victory = VictoryViewModel::Registered();
    const auto& resources = Managers::ResourcesManager::Instance();
    if (!victory || !victory->View() || !resources) return;
    const auto& view = *victory->View();
    using R = Managers::Resources_Enum;
    for (const auto& [kind, count] : resources->ResourcesList) {
        // Starts empty for each resource, so a kind without an indicator writes nothing. Badges,
        // weapon parts and plasters are known kinds with no indicator here; a kind outside the
        // list is logged.
        engine::Ref<engine::ui::Text> text;
        switch (kind) {
            case R::Money:
                text = view.mMoneyIndicator;
                break;
            case R::Gold:
                text = view.goldIndicator;
                break;
            case R::Ticket:
                text = view.ticketCountIndicator;
                break;
            case R::FighterBagde:
            case R::WeaponPart:
            case R::Plaster:
                break;
            default:
                engine::LogError("Bilinmeyen kaynak tipi: " + engine::EnumToString(kind));
                break;
        }
        if (text) text->SetText(std::to_string(count));
    }
}

// The victory screen keeps the time only while it is active in the scene. With neither an active
// screen nor a UI manager, the action is dropped.
void VictoryModel::DoDelayed(float delay, Action action) {
    if (const auto victory = VictoryViewModel::Registered();
        victory && victory->gameObject()->activeInHierarchy()) {
        victory->StartDelay(delay, std::move(action));
        return;
    }
    // No victory screen in this scene: the UI manager keeps the time.
    if (const auto& ui = UIManager::Instance()) ui->DelayedInvoke(delay, std::move(action));
}

// ---- buttons ----------------------------------------------------------------------------

void VictoryModel::Continue() {
    if (CompletedInteraction) return;  // once per victory: a press, a video, or both
    CompletedInteraction = true;
    // The coins are paid before PointUpdate below, which sets EarnedMoney to zero, and before the
    // checkpoint, so that the payment is part of what is written.
    if (const auto& inventory = Managers::InventoryManager::Instance())
        inventory->AddCoin(EarnedMoney.Value());
    // The level's end and all its victory gave are written together now.
    engine::Preferences::ReleaseCheckpoints();
    engine::Preferences::Checkpoint();
    TopBarViewModel::ShowCoins();
    PointUpdate();
    // Captures the tally and not this model, which may be gone after two seconds.
    auto tally = tally_;
    DoDelayed(2.0f, [tally] {
        TopBarViewModel::SetShowMoney(false);
        // Taken out and cleared before the call, so a second timer finds it empty and an action
        // set during the call is not wiped. The explicit clear is needed because a moved-from
        // function has no guaranteed state.
        Action close = std::move(tally->closeAction);
        tally->closeAction = {};
        if (close) close();
    });
    if (const auto victory = VictoryViewModel::Registered()) victory->CloseImmediate();
    engine::LogInfo("contiune");
    if (const auto& ui = UIManager::Instance())
        ui->FadeIn(
            {},
            [] {
                // The old level is disposed of before the transition brings in the next.
                if (const auto& levels = LevelManager::Instance()) levels->DisposeLevel();
                if (const auto& game = GameManager::Instance()) game->TransitionToNextLevel(false);
            },
            1.0f, 0.0f);
    ShowWeaponProgress();
}

void VictoryModel::ShowWeaponProgress() {
    const auto& progress = LootboxItemManager::Instance();
    if (!progress || progress->IsRewardsFinished()) return;
    if (const auto popup = LootboxItemViewModel::Registered(); popup && popup->Initialized()) {
        // The ad state is refreshed before opening, so the popup starts with the present
        // availability of a video.
        popup->Model().InitializeAdStateTracking();
        popup->Open({});
    }
    // Progress is calculated even when there is no popup to show it.
    progress->CalculateProgress();
}

// Both buttons are hidden first, so neither can be pressed while the screen goes away; the rest is
// the same as Continue.
void VictoryModel::MapButtonControl() {
    if (const auto victory = VictoryViewModel::Registered(); victory && victory->View()) {
        if (const auto& button = victory->View()->continueButton)
            button->gameObject()->SetActive(false);
        if (const auto& button = victory->View()->mapButton) button->gameObject()->SetActive(false);
    }
    Continue();
}

void VictoryModel::CrossPromoLargeClose() {
    const auto victory = VictoryViewModel::Registered();
    if (!victory || !victory->View()) return;
    const auto& view = *victory->View();
    if (view.crossPromoLargePopup) view.crossPromoLargePopup->SetActive(false);
    // The close button of a hidden panel has nothing left to close.
    if (view.crossPromoLargeCloseButton)
        view.crossPromoLargeCloseButton->gameObject()->SetActive(false);
}

void VictoryModel::RewardedContinue() {
    const auto victory = VictoryViewModel::Registered();
    const VictoryView* view = victory ? victory->View().get() : nullptr;
    if (view && view->continueButton) view->continueButton->SetInteractable(true);
    const auto& game = GameManager::Instance();
    if (!game) return;
    // Looks up the current model when the video succeeds, since this one need not live that long.
    const auto success = [] { VictoryModel::Current().RewardSuccess(); };
    // With the gamble on show, the spin is ended first and the video follows 0.6 seconds later.
    // The game manager is fetched again after that wait.
    if (view && view->showGampling && view->gambling &&
        view->gambling->gameObject()->activeInHierarchy()) {
        view->gambling->SpinComplete();
        DoDelayed(0.6f, [success] {
            if (const auto& manager = GameManager::Instance())
                manager->ShowRewardedVideo(success, {}, "GamblingRewardShow");
        });
        return;
    }
    game->ShowRewardedVideo(success, {}, "GetMoreCoinsRewardShow");
}

// The multiplier is the gamble's rewardCount while the gamble is showing, otherwise 2.
void VictoryModel::RewardSuccess() {
    const auto victory = VictoryViewModel::Registered();
    const VictoryView* view = victory ? victory->View().get() : nullptr;
    float m = 2.0f;
    if (view && view->showGampling && view->gambling &&
        view->gambling->gameObject()->activeInHierarchy())
        m = view->gambling->rewardCount;
    // The cast drops the fraction: 125 coins at 2.5 become 312. Nothing is granted here for this
    // count; Continue pays it.
    EarnedMoney.SetValue(static_cast<int>(m * static_cast<float>(EarnedMoney.Value())));
    // Raises a counter to its multiplied value and returns only the added part, which is what gets
    // granted below. With a multiplier of 2.5 and a count of 3, the extra is 4.5 cut to 4, and the
    // counter ends at 7.
    const auto extraOf = [m](Utilities::Subject<int>& value) {
        const int extra = static_cast<int>((m - 1.0f) * static_cast<float>(value.Value()));
        value.SetValue(value.Value() + extra);
        return extra;
    };
    const int badges = extraOf(FighterBadge);
    const int parts = extraOf(WeaponPart);
    const int plasters = extraOf(Plaster);
    const int gold = extraOf(Gold);
    const int money = extraOf(Money);
    using R = Managers::Resources_Enum;
    auto& grant = ResourceGet();
    grant.Invoke(R::Money, money);
    grant.Invoke(R::FighterBagde, badges);
    grant.Invoke(R::Gold, gold);
    grant.Invoke(R::Plaster, plasters);
    grant.Invoke(R::WeaponPart, parts);
    engine::LogInfo("EarnedMoney: " + std::to_string(EarnedMoney.Value()));
    CanWatchAd.SetValue(false);
    // Continue now comes from the timer below, so the button is disabled for the wait.
    if (view && view->continueButton) view->continueButton->SetInteractable(false);
    auto tally = tally_;
    DoDelayed(3.0f, [tally] {
        TopBarViewModel::ShowCoins();
        // If Continue has already been spent it returns at once and starts no timer, so this one
        // still runs closeAction. Otherwise both timers are started and whichever fires first
        // takes the action.
        DoDelayed(2.0f, [tally] {
            Action close = std::move(tally->closeAction);
            tally->closeAction = {};
            if (close) close();
        });
        // Shown only: Continue pays the doubled amount.
        if (const auto& coins = CoinManager::Instance())
            coins->AddCoinsHouse(10, CoinManager::MoneyImage::coin);
        VictoryModel::Current().Continue();
    });
}
