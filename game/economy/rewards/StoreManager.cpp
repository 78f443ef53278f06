#include "game/economy/rewards/StoreManager.h"

#include <algorithm>

#include "engine/core/Enum.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "engine/core/Time.h"
#include "foundation/utilities/StringUtils.h"
#include "game/economy/rewards/StoreViewModel.h"
#include "game/flow/GameManager.h"
#include "game/flow/ui/LocalizationManager.h"

namespace {

using engine::DateTime;
using engine::Preferences;
using engine::TimeSpan;

[[nodiscard]] bool Readable(const StoreManager::SavedMoment& saved) {
    return saved.day >= 1 && saved.day <= 31 && saved.hour >= 0 && saved.hour <= 23 &&
           saved.minute >= 0 && saved.minute <= 59;
}

/// The saved moment in `year`/`month`, its day clamped to the month's length.
[[nodiscard]] DateTime MomentIn(int year, int month, const StoreManager::SavedMoment& saved,
                                engine::DateTimeKind kind) {
    const int day = std::min(saved.day, DateTime::DaysInMonth(year, month));
    return DateTime(year, month, day, saved.hour, saved.minute, 0, kind);
}

[[nodiscard]] std::string ClaimedKey(const Models::ResourceItem& deal) {
    return std::string(StoreManager::ClaimedKeyPrefix) + deal.Id();
}

}  // namespace

// ---- the reset moment ---------------------------------------------------------------------

void StoreManager::SaveTime() {
    if (!Preferences::HasKey(DayKey)) {
        SaveDate();
    } else if (IsOneDayPassed()) {
        if (!Readable(LoadTime()))
            engine::LogWarning("Daily deals: the saved reset moment is unreadable; resetting now.");
        SaveDate();
        ResetClaims();
    }
}

void StoreManager::SaveDate() {
    const DateTime now = engine::Time::Now();
    Preferences::SetInt(DayKey, now.Day());
    Preferences::SetInt(HourKey, now.Hour());
    Preferences::SetInt(MinuteKey, now.Minute());
}

StoreManager::SavedMoment StoreManager::LoadTime() {
    return {Preferences::GetInt(DayKey, -1), Preferences::GetInt(HourKey, -1),
            Preferences::GetInt(MinuteKey, -1)};
}

std::optional<DateTime> StoreManager::RebuildMoment(const SavedMoment& saved, const DateTime& now) {
    if (!Readable(saved)) return std::nullopt;
    const int year = now.Year();
    const int month = now.Month();
    if (saved.day <= DateTime::DaysInMonth(year, month)) {
        const DateTime moment = MomentIn(year, month, saved, now.Kind());
        if (moment <= now) return moment;
    }
    // Saved in an earlier month: the month before this one is the latest it can be.
    const DateTime previous = DateTime(year, month, 1, now.Kind()).AddMonths(-1);
    return MomentIn(previous.Year(), previous.Month(), saved, now.Kind());
}

TimeSpan StoreManager::GetTimeSpan() {
    const DateTime now = engine::Time::Now();
    const auto moment = RebuildMoment(LoadTime(), now);
    if (!moment) return TimeSpan::Zero();
    return moment->AddDays(1) - now;
}

bool StoreManager::IsOneDayPassed() {
    // The whole span, not its hour and minute parts: a span of exactly one day
    // (saved on the very second) must not read as due.
    return GetTimeSpan() < TimeSpan(0, 1, 0);
}

// ---- the timer ------------------------------------------------------------------------------

std::string StoreManager::GetTimer() {
    if (IsOneDayPassed()) SaveTime();
    const TimeSpan left = GetTimeSpan();
    return std::to_string(left.Hours()) +
           StringUtils::ToTitleCase(LocalizationManager::Text("HOUR(SHORT)")) + " " +
           std::to_string(left.Minutes()) +
           StringUtils::ToTitleCase(LocalizationManager::Text("MINUTE(SHORT)"));
}

void StoreManager::DoDailyDealsTimer() {
    _time += engine::Time::deltaTime();
    if (_time < 1.0f) return;
    _time = 0.0f;
    const auto store = StoreViewModel::Registered();
    if (store && store->Initialized()) store->Model().SetDailyDealsTimer(GetTimer());
}

void StoreManager::Update() {
    const auto store = StoreViewModel::Registered();
    if (store && store->isActiveAndEnabled() && store->View() && store->View()->IsActive())
        DoDailyDealsTimer();
}

// ---- claims ---------------------------------------------------------------------------------

bool StoreManager::IsItemClaimed(const Models::ResourceItem& deal) {
    return Preferences::GetInt(ClaimedKey(deal), 0) != 0;
}

void StoreManager::SaveClaim(const Models::ResourceItem& deal, bool claimed) {
    Preferences::SetInt(ClaimedKey(deal), claimed ? 1 : 0);
}

void StoreManager::ResetClaims() {
    for (const auto& deal : DailyDealList)
        if (deal) SaveClaim(*deal, false);
    const auto box = dailyDealsBox_.Lock();
    if (!box) return;
    for (const auto& button : box->Buttons())
        if (button && button->resourceItem()) button->SetActiveButton(*button->resourceItem());
}

void StoreManager::SetDailyDealsBox(const engine::Ref<StoreBox>& box) {
    dailyDealsBox_ = engine::WeakHandle<StoreBox>(box);
}

void StoreManager::TryPurchaseItemWithRewarded(const Deal& deal, std::function<void()> onSuccess) {
    const auto& game = GameManager::Instance();
    if (!deal || !game) return;
    const std::string placement = "GetItem:" + engine::EnumToString(deal->ResourceType);
    game->ShowRewardedVideo(
        [deal, onSuccess = std::move(onSuccess)] {
            PurchaseResourceItem(*deal);
            SaveClaim(*deal, true);
            if (onSuccess) onSuccess();
        },
        {}, placement);
}

void StoreManager::PurchaseResourceItem(const Models::ResourceItem& deal) {
    ResourcesGet().Invoke(deal.ResourceType, deal.RewardValue);
}

// ---- the popup and the developer aids ---------------------------------------------------------

void StoreManager::OpenStorePopup() {
    if (const auto store = StoreViewModel::Registered(); store && store->Initialized())
        store->Open({});
}

void StoreManager::CloseStorePopup() {
    if (const auto store = StoreViewModel::Registered(); store && store->Initialized())
        store->Close({});
}

void StoreManager::DayPass() {
    const auto moment = RebuildMoment(LoadTime(), engine::Time::Now());
    if (!moment) return;
    const DateTime earlier = moment->AddDays(-1);
    Preferences::SetInt(DayKey, earlier.Day());
    Preferences::SetInt(HourKey, earlier.Hour());
    Preferences::SetInt(MinuteKey, earlier.Minute());
}

void StoreManager::Test() {
    const auto moment = RebuildMoment(LoadTime(), engine::Time::Now());
    engine::LogInfo(
        "Daily deals reset moment: " + (moment ? moment->ToString() : std::string("unreadable")) +
        ", time left: " + GetTimeSpan().ToString() +
        ", day passed: " + (IsOneDayPassed() ? "true" : "false"));
}

void StoreManager::Describe(engine::Describer& d) {
    d.Field("DailyDealList", DailyDealList);
}
