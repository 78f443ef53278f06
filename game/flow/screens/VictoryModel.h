#pragma once
// The victory popup's model: the level's reward tally (coins earned and their
// parts, the resource drops), the rewarded-video state and the opener's
// close action. The tally lives for the whole run: every VictoryModel made
// (the screen makes one when it is initialised) shares one set of counters,
// which the hit and damage code fills during a level, the UI manager's
// opener completes, and PointUpdate clears. Continue pays the earned coins
// into the inventory once per victory. Main thread only; delays run in real
// time on the victory screen.

#include <functional>
#include <memory>

#include "foundation/framework/Subject.h"
#include "game/economy/items/Resources_Enum.h"

class VictoryModel {
    struct Tally;

public:
    using Action = std::function<void()>;

    VictoryModel();
    VictoryModel(const VictoryModel&) = delete;
    VictoryModel& operator=(const VictoryModel&) = delete;

    /// The run's tally, whether or not a victory screen is registered.
    [[nodiscard]] static VictoryModel& Current();

    // ---- buttons ----
    /// Pays the earned coins, clears the tally, closes the popup, covers
    /// the screen on to the map and, while weapons remain to unlock, opens
    /// the weapon-progress popup. Runs once per victory.
    void Continue();
    /// The multiply button: stops the bar (0.6 s later the video) or asks at once.
    void RewardedContinue();
    /// Hides the continue and map buttons, then Continue.
    void MapButtonControl();
    /// Hides the large cross-promotion panel and its close button.
    void CrossPromoLargeClose();

    // ---- state ----
    /// Clears every counter and the head-shot and kill counts.
    void PointUpdate();
    void InitializeAdStateTracking();
    void OnRewardedReadyStatusChanged(bool isReady) { CanWatchAd.SetValue(isReady); }
    /// Writes the money, gold and ticket totals into the popup.
    void ResourceUpgradeValues();
    /// Runs `action` after `delay` real seconds on the victory screen.
    static void DoDelayed(float delay, Action action);

    /// The rewarded multiplier's extra resources.
    [[nodiscard]] static Managers::ResourceEvent& ResourceGet() {
        return Managers::StaticResourceEvent<VictoryModel>();
    }

private:
    std::shared_ptr<Tally> tally_;
    /// A rewarded video was watched: multiply, then continue.
    void RewardSuccess();
    void ShowWeaponProgress();

public:
    // ---- data (the shared tally) ----
    Utilities::Subject<int>& Money;
    Utilities::Subject<int>& Gold;
    Utilities::Subject<int>& WeaponPart;
    Utilities::Subject<int>& FighterBadge;
    Utilities::Subject<int>& Plaster;
    Utilities::Subject<int>& EarnedMoney;
    Utilities::Subject<int>& HeadMoney;
    Utilities::Subject<int>& OneShotMoney;
    Utilities::Subject<int>& ExMoney;
    Utilities::Subject<int>& TotalKill;
    Utilities::Subject<int>& LevelComplete;
    Utilities::Subject<bool>& CanWatchAd;
    Action& closeAction;
    /// Continue has run for the popup now shown (reset by the opener).
    bool& CompletedInteraction;
};
