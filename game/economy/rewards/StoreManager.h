#pragma once
// The daily deals: an editor-set list of resource packs, each claimable once
// a day for one rewarded video. The deals reset 24 hours after the last reset
// moment, which is saved as its local day of the month, hour and minute only
// (three integer keys) and rebuilt against the local clock: in the current
// month, or in the previous one when the current month lacks the day or the
// rebuilt moment lies ahead of now, so the time left never exceeds a day. An
// unreadable moment counts as due. A claim is saved per deal ("Claimed" + the
// deal's id). A claim pays through the static ResourcesGet event, which the
// resources manager applies. While the store popup is open the manager
// refreshes its timer text once per second of scaled time and resets the
// deals when due. Main thread only.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/DateTime.h"
#include "engine/core/WeakHandle.h"
#include "foundation/framework/SingletonBehaviour.h"
#include "game/economy/StoreItem.h"
#include "game/economy/items/Resources_Enum.h"

class StoreBox;

class StoreManager : public QuorvaleGames::Rigwright::SingletonBehaviour<StoreManager> {
public:
    using Deal = std::shared_ptr<Models::ResourceItem>;

    /// The reset moment as saved: day of the month, hour, minute (−1 when unsaved).
    struct SavedMoment {
        int day = -1;
        int hour = -1;
        int minute = -1;
    };

    static constexpr const char* DayKey = "DateDailyDealsPurchasedday";
    static constexpr const char* HourKey = "DateDailyDealsPurchasedhour";
    static constexpr const char* MinuteKey = "DateDailyDealsPurchasedmin";
    static constexpr const char* ClaimedKeyPrefix = "Claimed";

    // ---- the reset moment ----
    /// First run: saves the moment and resets nothing. Later: when the day has
    /// passed, saves the moment and clears every claim.
    void SaveTime();
    /// Saves the current local day, hour and minute.
    static void SaveDate();
    [[nodiscard]] static SavedMoment LoadTime();
    /// The time left until one day after the saved moment (zero when unreadable).
    [[nodiscard]] static engine::TimeSpan GetTimeSpan();
    /// Less than one minute is left, or the moment has passed.
    [[nodiscard]] static bool IsOneDayPassed();
    /// The saved moment rebuilt against `now` (local), or none when unreadable.
    [[nodiscard]] static std::optional<engine::DateTime> RebuildMoment(const SavedMoment& saved,
                                                                       const engine::DateTime& now);

    // ---- the timer ----
    /// Resets first when due; then the time left as "<hours><H> <minutes><M>"
    /// with the localised short units in title case.
    [[nodiscard]] std::string GetTimer();
    /// Adds the frame's scaled step; each whole second hands the timer to the popup.
    void DoDailyDealsTimer();

    // ---- claims ----
    [[nodiscard]] static bool IsItemClaimed(const Models::ResourceItem& deal);
    static void SaveClaim(const Models::ResourceItem& deal, bool claimed);
    /// Clears every deal's claim and refreshes the built buttons.
    void ResetClaims();
    /// The store popup's daily deals box, once built; ResetClaims refreshes it.
    void SetDailyDealsBox(const engine::Ref<StoreBox>& box);
    /// Shows a rewarded video ("GetItem:" + the resource's name); when watched,
    /// pays the deal, saves it claimed and runs `onSuccess`.
    void TryPurchaseItemWithRewarded(const Deal& deal, std::function<void()> onSuccess);
    /// Raises ResourcesGet with the deal's resource and amount.
    static void PurchaseResourceItem(const Models::ResourceItem& deal);

    // ---- the list and the popup ----
    [[nodiscard]] const std::vector<Deal>& GetDailyDealList() const { return DailyDealList; }
    static void OpenStorePopup();
    static void CloseStorePopup();

    // ---- developer aids (no caller in the game) ----
    /// Moves the saved moment one day back.
    static void DayPass();
    /// Logs the saved moment, the time left and whether the day has passed.
    static void Test();

    /// (resource, amount) of a claimed deal.
    [[nodiscard]] static Managers::ResourceEvent& ResourcesGet() {
        return Managers::StaticResourceEvent<StoreManager>();
    }

    // ---- lifecycle ----
    void Awake() override { SaveTime(); }
    void Update() override;
    void Describe(engine::Describer& d) override;

    /// One entry per deal, in the order the store shows them.
    std::vector<Deal> DailyDealList;

private:
    /// Scaled seconds toward the next timer refresh.
    float _time = 0.0f;
    /// Kept here rather than looked up, so that a reset at creation, before
    /// the screens exist, touches no screen.
    engine::WeakHandle<StoreBox> dailyDealsBox_;
};
