#pragma once
// The daily-reward popup: a seven-day cycle in which the player takes the
// current day's reward once per day (a shop item, or coins with a coin
// flight). The cycle is counted in whole 24-hour days from the saved first
// play date and restarts when it is seven or more days old, or when 48 hours
// or more have passed since the current reward day began. The date rules run
// once per launch, when the screens are initialised (building the model);
// the grid is laid out right after, by the UI manager. A run that spans a
// day change keeps its day until the next launch. The map's and the start
// menu's daily-reward buttons open the popup; it pauses the game. Its pulses
// run on unscaled time and are its own: taking a reward stops them, and
// nothing else (the coin flight it starts keeps flying). Main thread only.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/DateTime.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectables.h"
#include "engine/ui/Text.h"
#include "foundation/screens/ViewModel.h"
#include "foundation/screens/Views.h"
#include "game/economy/rewards/DailyRewardItem.h"
#include "game/flow/screens/ScreenEvents.h"
#include "game/flow/ui/CountDownManager.h"
#include "platform/localisation/StringTable.h"

class DailyRewardView : public Bindmere::Views::AnimatedView {
public:
    void Describe(engine::Describer& d) override;

    /// The seven cells, in day order.
    std::vector<engine::Ref<DailyRewardItemModel>> dailyRewardItemsDataList;
    /// One image per cell; the current day's pulses.
    std::vector<engine::Ref<engine::ui::Image>> dailyRewardImages;
    engine::Ref<engine::ui::Button> closeButton;
    engine::Ref<engine::ui::Button> takeRewardButton;
    engine::Ref<CountDownManager> countDownText;
    /// The popup's own strings; `labelTexts[i]` shows the key `labelKeys[i]`.
    std::shared_ptr<platform::localisation::StringTable> stringTable;
    std::vector<engine::Ref<engine::ui::Text>> labelTexts;
    std::vector<std::string> labelKeys;
};

class DailyRewardViewModel;

class DailyRewardModel {
public:
    /// Runs the date rules on the saved dates and the local time now.
    DailyRewardModel();

    /// Starts a new cycle now: day 1, not taken.
    void DailyRewardReset();
    /// The current day's cell, or none.
    [[nodiscard]] engine::Ref<DailyRewardItemModel> GetTodaysReward() const { return TodayItem; }
    /// The current day of the cycle: 1 to 7, beyond 7 none offered, 0 or
    /// less when the clock has been set back before the cycle began.
    [[nodiscard]] int PlayedDay() const { return _playedDay; }

    /// Opens the popup with no callback.
    void Open();
    /// Closes it, passing CloseAction.
    void Close();

    /// Day number (1, 2, ...) to the cell at that position of the list.
    std::map<int, engine::Ref<DailyRewardItemModel>> DailyRewardItems;
    Screens::ViewModelLink<DailyRewardViewModel> viewModel;
    engine::Ref<DailyRewardItemModel> TodayItem;
    engine::DateTime currentDate;
    engine::DateTime firstPlayDate;
    /// Run when the popup has closed.
    std::function<void()> CloseAction;

private:
    void ApplyDateRules();

    int _playedDay = 0;
};

class DailyRewardViewModel : public Bindmere::Core::ViewModel<DailyRewardView, DailyRewardModel> {
public:
    /// Coin pictures flown for a coin day.
    static constexpr int FlyingCoins = 10;

    // ---- screen slots ----
    void Awake() override;
    void OnDestroy() override { Screens::UnbindIfOpen(*this); }
    void Bind() override;
    void Unbind() override;

    // ---- grid and take ----
    /// Lays out the grid for the current day; once per launch, after the
    /// screens are initialised.
    void AdjustDailyRewards();
    /// Grants the cell's reward once per day; taken already, closes the popup.
    void TakeRewardButtonClick(const engine::Ref<DailyRewardItemModel>& item);
    /// Opens the registered popup; `onClosed` runs once it has closed.
    /// Nothing when no popup is registered.
    static void OpenPopup(std::function<void()> onClosed);
    /// Pulses the take button while `value` is true.
    void OnCanWatchAdInitializedOrChanged(bool initial, bool value);

    /// Whether this popup runs a pulse (the take button's or the day's).
    [[nodiscard]] bool Pulsing() const;
    /// The registered popup, or none.
    [[nodiscard]] static engine::Ref<DailyRewardViewModel> Registered();

private:
    void Buttons(bool add);
    /// The popup's audio source (on the content root) with the audio manager.
    void Sound(bool add);
    void TakeToday();
    void GrantItem(const Models::ItemData& item);
    void GrantCoins(int coins);
    void PulseToday();
    /// Stops this popup's pulses at their resting look; no other animation.
    void StopOwnAnimations();
    void Localize();
    [[nodiscard]] engine::Ref<engine::ui::Image> TodayImage() const;

    engine::TweenPtr buttonColorPulse_;
    engine::TweenPtr buttonScalePulse_;
    engine::TweenPtr todayPulse_;
};
