/*
 * Decides which day of the reward cycle it is, draws the grid for that day and pays the reward
 * out. Building the model fills the day-to-cell map and runs the date rules, which settle
 * PlayedDay, TodayItem and the saved taken flag; AdjustDailyRewards then paints the cells from
 * them. A click on the take button goes through TakeToday to TakeRewardButtonClick, which grants
 * an item or coins and sets the flag. The flag, kept in PlayerData, is what the grid, the button
 * and the pulses all consult. Bind and Unbind mirror each other around each showing of the popup.
 */
#include "game/economy/rewards/DailyRewardViewModel.h"

#include <exception>

#include "engine/audio/AudioSource.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenTargets.h"
#include "foundation/screens/UIModule.h"
#include "game/combat/feedback/AudioManager.h"
#include "game/economy/items/InventoryManager.h"
#include "game/economy/items/ShopManager.h"
#include "game/economy/rewards/CoinManager.h"
#include "game/flow/level/PlayerData.h"
#include "game/flow/ui/LocalizationManager.h"
#include "game/flow/ui/TopBar.h"
#include "game/flow/ui/UIManager.h"
#include "game/player/PlayerController.h"

namespace {

const engine::Color kGrey{0.5f, 0.5f, 0.5f, 1.0f};
const engine::Color kPulseStart{0.75f, 0.75f, 0.75f, 1.0f};
constexpr float kPulseScale = 0.85f;
// This is the length of one leg, so a full pulse out and back takes one second.
constexpr float kPulseSeconds = 0.5f;

// This helper and the ones below skip an unset reference, so a view that is only partly wired is
// still drawn as far as possible.
void Tint(const engine::Ref<engine::ui::Image>& image, const engine::Color& color) {
    if (image) image->SetColor(color);
}
void Show(const engine::Ref<engine::ui::Image>& image, bool show) {
    if (image) image->gameObject()->SetActive(show);
}
void Show(const engine::Ref<engine::GameObject>& object, bool show) {
    if (object) object->SetActive(show);
}
void SetInteractable(const engine::Ref<engine::ui::Button>& button, bool interactable) {
    if (button) button->SetInteractable(interactable);
}
/// An endless to-and-back pulse on unscaled time.
engine::TweenPtr Pulse(const std::shared_ptr<engine::Tween>& tween) {
    tween->SetEase(engine::Ease::InOutSine)
        .SetLoops(-1, engine::LoopType::Yoyo)
        .SetIgnoreTimeScale(true);
    return tween;
}
// Takes the handle by reference and empties it, so stopping twice does nothing the second time.
void Stop(engine::TweenPtr& tween) {
    if (tween) tween->Kill();
    tween.reset();
}

}  // namespace

void DailyRewardView::Describe(engine::Describer& d) {
    AnimatedView::Describe(d);
    d.Field("dailyRewardItemsDataList", dailyRewardItemsDataList)
        .Field("dailyRewardImages", dailyRewardImages)
        .Field("closeButton", closeButton)
        .Field("takeRewardButton", takeRewardButton)
        .Field("countDownText", countDownText)
        .Field("stringTable", stringTable)
        .Field("labelTexts", labelTexts)
        .Field("labelKeys", labelKeys);
}

// ---- model: the date rules --------------------------------------------------------------

DailyRewardModel::DailyRewardModel() : viewModel(DailyRewardViewModel::Registered()) {
    // Keys start at 1 to match day numbers: cells[0] is day 1. Without a registered popup the map
    // stays empty, yet the date rules still run and TodayItem is simply none.
    if (viewModel) {
        const auto& cells = viewModel->View()->dailyRewardItemsDataList;
        for (std::size_t i = 0; i < cells.size(); ++i)
            DailyRewardItems[static_cast<int>(i) + 1] = cells[i];
    }
    // Must follow the filling of the map, because the rules look up today's cell in it.
    ApplyDateRules();
}

void DailyRewardModel::ApplyDateRules() {
    // The clock is read once and every rule below uses this value, so a midnight or hour passing
    // in between cannot split the result.
    currentDate = engine::Time::Now();
    const auto storedFirst = PlayerData::FirstPlayDate();
    const auto storedLast = PlayerData::LastPlayDate();
    if (PlayerData::IsFirstDay()) {
        firstPlayDate = currentDate;
        PlayerData::SetFirstPlayDate(firstPlayDate);
        PlayerData::SetLastPlayDate(firstPlayDate);
        PlayerData::SetIsFirstDay(false);
    } else if (!storedFirst || !storedLast) {
        // Dates that cannot be read start a new cycle rather than count from nothing.
        DailyRewardReset();
    } else {
        firstPlayDate = *storedFirst;
        // Both spans are taken before any reset, so one launch can pass both tests below. That
        // does no harm: after a reset for a cycle of seven days, the later branch writes the same
        // dates and flag again.
        const engine::TimeSpan sinceLast = currentDate - *storedLast;
        const engine::TimeSpan sinceFirst = currentDate - firstPlayDate;
        if (sinceFirst.Days() >= 7) DailyRewardReset();
        if (sinceLast.Days() >= 2) {
            DailyRewardReset();
        } else if (sinceLast.Days() == 1) {
            // One whole day since the saved last date opens a new reward. At 23 hours Days() is 0
            // and neither the flag nor the date changes; at 25 hours it is 1 and both do.
            PlayerData::SetIsTodayRewardTaken(false);
            PlayerData::SetLastPlayDate(currentDate);
        }
    }
    // Uses firstPlayDate as the branches above left it: after a reset the difference is zero and
    // the day is 1, while 3 days and 5 hours into a cycle give 3 + 1 = 4.
    _playedDay = (currentDate - firstPlayDate).Days() + 1;
    const auto cell = DailyRewardItems.find(_playedDay);
    TodayItem = _playedDay <= 7 && cell != DailyRewardItems.end()
                    ? cell->second
                    : engine::Ref<DailyRewardItemModel>();
    engine::LogInfo("Daily reward: day " + std::to_string(_playedDay) +
                    (PlayerData::IsTodayRewardTaken() ? ", taken" : ", not taken"));
}

void DailyRewardModel::DailyRewardReset() {
    engine::LogInfo("Daily reward reset");
    // Relies on currentDate having been read already, which is why ApplyDateRules sets it first.
    // The day number and today's cell are worked out after this returns.
    firstPlayDate = currentDate;
    PlayerData::SetFirstPlayDate(firstPlayDate);
    PlayerData::SetLastPlayDate(firstPlayDate);
    PlayerData::SetIsFirstDay(false);
    PlayerData::SetIsTodayRewardTaken(false);
}

void DailyRewardModel::Open() {
    if (viewModel) viewModel->Open({});
}

void DailyRewardModel::Close() {
    // The action waits in the model because the close button is bound straight to this method and
    // has no argument to pass.
    if (viewModel) viewModel->Close(CloseAction);
}

// ---- view model -------------------------------------------------------------------------

engine::Ref<DailyRewardViewModel> DailyRewardViewModel::Registered() {
    const auto& registry = Bindmere::Core::UIModule::Instance();
    return registry ? registry->Get<DailyRewardViewModel>() : engine::Ref<DailyRewardViewModel>();
}

void DailyRewardViewModel::OpenPopup(std::function<void()> onClosed) {
    const auto popup = Registered();
    // When there is no popup, or it is not initialised yet, onClosed is dropped without being run.
    if (!popup || !popup->Initialized()) return;
    // Stored before opening, so that a close finds the right action however soon it comes.
    popup->Model().CloseAction = std::move(onClosed);
    popup->Model().Open();
}

void DailyRewardViewModel::Awake() {
    UIManager::AddPausingPopupType<DailyRewardViewModel>();
}

void DailyRewardViewModel::Buttons(bool add) {
    // Adding and removing go through the same two lines, so a handler changed here stays matched
    // on both sides.
    auto& view = *View();
    Screens::Wire(view.closeButton, engine::Bind<void()>(&Model(), &DailyRewardModel::Close), add);
    Screens::Wire(view.takeRewardButton,
                  engine::Bind<void()>(this, &DailyRewardViewModel::TakeToday), add);
}

void DailyRewardViewModel::Sound(bool add) {
    const auto& root = View()->contentRoot();
    const auto source = root ? root->GetComponent<engine::AudioSource>() : nullptr;
    const auto& audio = Managers::AudioManager::Instance();
    // Does nothing when the source or the audio manager is missing, so Unbind can call it even if
    // the manager has already gone.
    if (!source || !audio) return;
    if (add)
        audio->Register(source);
    else
        audio->Unregister(source);
}

void DailyRewardViewModel::Bind() {
    Sound(true);
    Buttons(true);
    Localize();
    // A closed popup keeps no endless pulse, so the day's starts again here.
    if (!PlayerData::IsTodayRewardTaken() && Model().PlayedDay() > 0) PulseToday();
    // For a day already taken the value is false and the call returns before touching the button,
    // which then stays still.
    OnCanWatchAdInitializedOrChanged(true, !PlayerData::IsTodayRewardTaken());
}

void DailyRewardViewModel::Unbind() {
    Sound(false);
    Buttons(false);
    StopOwnAnimations();
}

void DailyRewardViewModel::Localize() {
    const auto& view = *View();
    // Stops at the shorter of the two lists, so a label without a key keeps its present text. A
    // key with no translation gives an empty label, unlike item names in the grid, which fall back
    // to the title itself.
    for (std::size_t i = 0; i < view.labelTexts.size() && i < view.labelKeys.size(); ++i)
        if (const auto& text = view.labelTexts[i])
            text->SetText(LocalizationManager::Lookup(view.stringTable.get(), view.labelKeys[i])
                              .value_or(""));
}

// Works in two passes: the loop paints each cell as past or not yet past, then today's cell is
// adjusted according to the taken flag.
void DailyRewardViewModel::AdjustDailyRewards() {
    if (!Initialized()) return;
    auto& view = *View();
    const int day = Model().PlayedDay();
    // With the clock set back before the cycle, nothing can be taken and the cells keep the look
    // they have.
    if (day <= 0) {
        SetInteractable(view.takeRewardButton, false);
        return;
    }
    SetInteractable(view.takeRewardButton, true);
    const auto& cells = view.dailyRewardItemsDataList;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const auto& cell = cells[i];
        if (!cell) continue;
        // The index is zero-based and the day is not: on day 4, cells 0 to 2 are greyed and cell 3
        // is the first one left bright.
        if (static_cast<int>(i) < day - 1) {
            Tint(cell->CellImage(), kGrey);
            Show(cell->glowFXObject, false);
        } else {
            Tint(cell->CellImage(), engine::Color::white());
            Show(cell->okImage, false);
            Show(cell->glowFXObject, true);
        }
        if (!cell->dailyRewardItemData) continue;
        const auto& data = *cell->dailyRewardItemData;
        if (data.rewardedItem) {
            if (cell->thumbail) cell->thumbail->SetSprite(data.rewardedItem->thumbnail);
            if (cell->infoText)
                cell->infoText->SetText(
                    LocalizationManager::Lookup(view.stringTable.get(), data.rewardedItem->Title())
                        .value_or(data.rewardedItem->Title()));
        } else if (cell->infoText) {
            cell->infoText->SetText("+" + std::to_string(data.coinReward));
        }
    }
    // The day is at least 1 here, so the subtraction cannot wrap round to a huge index.
    const std::size_t today = static_cast<std::size_t>(day - 1);
    if (today >= cells.size() || !cells[today]) return;
    if (PlayerData::IsTodayRewardTaken()) {
        SetInteractable(view.takeRewardButton, false);
        Show(cells[today]->okImage, true);
        Tint(cells[today]->CellImage(), kGrey);
        StopOwnAnimations();
    } else {
        PulseToday();
    }
}

void DailyRewardViewModel::TakeToday() {
    TakeRewardButtonClick(Model().GetTodaysReward());
}

void DailyRewardViewModel::TakeRewardButtonClick(const engine::Ref<DailyRewardItemModel>& item) {
    if (!item) return;  // a day without a cell offers nothing
    // Once the reward is taken, a click acts as a close button.
    if (PlayerData::IsTodayRewardTaken()) {
        Model().Close();
        return;
    }
    Tint(item->CellImage(), kGrey);
    SetInteractable(View()->takeRewardButton, false);
    StopOwnAnimations();
    const auto& data = item->dailyRewardItemData;
    if (data && data->rewardedItem) {
        Show(item->okImage, true);
        Show(item->glowFXObject, false);
        GrantItem(*data->rewardedItem);
    } else if (data && data->coinReward > 0) {
        GrantCoins(data->coinReward);
    }
    // Reached whatever the grant did: an item already held, a shop step that failed and was
    // logged, or a day without data still uses up the day.
    PlayerData::SetIsTodayRewardTaken(true);
    Show(item->okImage, true);
    Show(item->glowFXObject, false);
}

void DailyRewardViewModel::GrantItem(const Models::ItemData& item) {
    const auto& inventory = Managers::InventoryManager::Instance();
    // An item the player already holds grants nothing.
    if (!inventory || inventory->CheckInventory(item.Id())) return;
    // The throws are early exits to the single warning below. Steps already done are not undone:
    // if only the player is missing, the item stays unlocked and selected. The order matters,
    // since the category for the selection comes from the shop entry, and the player is
    // initialised after the selection is set.
    try {
        const auto& shop = Managers::ShopManager::Instance();
        if (!shop) throw engine::NullReferenceException("There is no shop.");
        shop->UnlockItem(item.Id());
        const auto entry = shop->Find(item.Id());
        if (!entry) throw engine::NullReferenceException("'" + item.Id() + "' is not in the shop.");
        shop->SetSelected(entry->Category(), item.Id());
        const auto& player = Controller::PlayerController::Instance();
        if (!player) throw engine::NullReferenceException("There is no player.");
        player->InitializePlayer();
    } catch (const std::exception& e) {
        engine::LogWarning(std::string(e.what()) + " : NullDailyItem");
    }
}

void DailyRewardViewModel::GrantCoins(int coins) {
    // The balance changes here, by the full reward; the flight below always asks for FlyingCoins
    // pictures, whatever the amount.
    if (const auto& inventory = Managers::InventoryManager::Instance()) inventory->AddCoin(coins);
    TopBarViewModel::ShowCoins();
    // Set here as well because the coin flight opens the indicator only when it has an idle coin
    // to launch.
    TopBarViewModel::SetShowMoney(true);
    if (const auto& flight = CoinManager::Instance())
        flight->AddCoinsHouse(FlyingCoins, CoinManager::MoneyImage::coin);
}

engine::Ref<engine::ui::Image> DailyRewardViewModel::TodayImage() const {
    const auto& images = View()->dailyRewardImages;
    const int day = Model().PlayedDay();
    // The sign is tested before the cast, as a negative day would turn into a very large index.
    // Day 3 gives images[2]; a day beyond the list gives none.
    if (day <= 0 || static_cast<std::size_t>(day) > images.size()) return {};
    return images[static_cast<std::size_t>(day - 1)];
}

void DailyRewardViewModel::PulseToday() {
    Stop(todayPulse_);
    const auto image = TodayImage();
    if (!image) return;
    // The pulse runs from the current scale, so one restarted halfway would otherwise swing from a
    // shrunken size.
    image->transform().SetLocalScale({1.0f, 1.0f, 1.0f});
    todayPulse_ = Pulse(engine::TweenLocalScale(image->transform(), kPulseScale, kPulseSeconds));
}

void DailyRewardViewModel::OnCanWatchAdInitializedOrChanged(bool, bool value) {
    // A false value starts nothing and stops nothing; running pulses are ended by
    // StopOwnAnimations.
    if (!value) return;
    const auto& button = View()->takeRewardButton;
    if (!button) return;
    Stop(buttonColorPulse_);
    Stop(buttonScalePulse_);
    const auto graphic = button->gameObject()->GetComponent<engine::ui::Image>();
    if (graphic) {
        // Sets the dark end of the colour pulse, which then swings between this grey and white.
        graphic->SetColor(kPulseStart);
        buttonColorPulse_ =
            Pulse(engine::TweenColor(*graphic, engine::Color::white(), kPulseSeconds));
    }
    buttonScalePulse_ =
        Pulse(engine::TweenLocalScale(button->transform(), kPulseScale, kPulseSeconds));
}

void DailyRewardViewModel::StopOwnAnimations() {
    Stop(todayPulse_);
    Stop(buttonColorPulse_);
    Stop(buttonScalePulse_);
    // Resting values are written after the tweens are stopped, since one still running could
    // overwrite them.
    if (const auto image = TodayImage()) image->transform().SetLocalScale({1.0f, 1.0f, 1.0f});
    if (const auto& button = View()->takeRewardButton) {
        button->transform().SetLocalScale({1.0f, 1.0f, 1.0f});
        if (const auto graphic = button->gameObject()->GetComponent<engine::ui::Image>())
            graphic->SetColor(engine::Color::white());
    }
}

bool DailyRewardViewModel::Pulsing() const {
    // A handle can outlast its tween, so holding one is not enough to count as pulsing.
    const auto running = [](const engine::TweenPtr& tween) { return tween && tween->IsActive(); };
    return running(todayPulse_) || running(buttonColorPulse_) || running(buttonScalePulse_);
}
