#include "services/ads/network/AdViewUnit.h"

#include "engine/core/Time.h"

namespace QuorvaleGames::AdhavenModule::Services::Applovin {

AdViewUnit::AdViewUnit(platform::AdViewKind kind)
    : kind_(kind), extraParameters_(DeviceExtraParameters()) {}

void AdViewUnit::UnblockLoad() {
    blockLoad_ = false;
    if (!loadRequested_) return;
    loadRequested_ = false;
    Load();
}

bool AdViewUnit::HoldLoad() {
    if (blockLoad_) loadRequested_ = true;
    return blockLoad_;
}

void AdViewUnit::StartRecords(const std::string& id, const char* format) {
    data_ = StartAdRecord(id, format);
    errorData_ = std::make_shared<AdErrorDTO>();
    revenueData_ = std::make_shared<AdRevenueDTO>();
}

void AdViewUnit::MarkLoading() {
    isLoaded_ = false;
    isLoading_ = true;
    isShowing_ = false;
    isDestroyed_ = false;
}

void AdViewUnit::FillData(const AdInfo& info) {
    if (data_) FillAdRecord(*data_, info, kRecordFill);  // never loaded: no record to fill
}

void AdViewUnit::ReportLoadError(const ErrorInfo& error) {
    errorData_ = std::make_shared<AdErrorDTO>();
    errorData_->OpType = AdOpError::Load;
    errorData_->Reason = std::to_string(error.code);
    if (!data_) return;
    data_->EndLoadingTime = engine::Time::UtcNow();
    ErrorDataObtained.Invoke(data_, errorData_);
}

// ---- notifications -------------------------------------------------------------------

template <class Handler>
void AdViewUnit::Intake(const std::string& unitId, Handler handler) {
    if (!AcceptsOnWorker(unitId) || !dispatcher_) return;
    dispatcher_->Enqueue([weak = weak_from_this(), handler = std::move(handler)] {
        if (const auto self = weak.lock()) handler(*self);
    });
}

void AdViewUnit::SubscribeNotifications() {
    dispatcher_ = Rigwright::MainThreadDispatcher::Instance();
    // The listeners hold the unit weakly; they are dropped with it.
    const std::weak_ptr<AdViewUnit> weak = weak_from_this();
    const auto with = [weak](auto&& intake) {
        if (const auto self = weak.lock()) intake(*self);
    };
    platform::AdViewListeners l;
    l.loaded = [with](const std::string& id, const AdInfo& info) {
        with([&](AdViewUnit& u) { u.Intake(id, [id, info](auto& s) { s.OnLoaded(id, info); }); });
    };
    l.loadFailed = [with](const std::string& id, const ErrorInfo& e) {
        with([&](AdViewUnit& u) { u.Intake(id, [id, e](auto& s) { s.OnLoadFailed(id, e); }); });
    };
    l.clicked = [with](const std::string& id, const AdInfo&) {
        with([&](AdViewUnit& u) { u.Intake(id, [id](auto& s) { s.OnClicked(id); }); });
    };
    l.revenuePaid = [with](const std::string& id, const AdInfo& info) {
        with([&](AdViewUnit& u) {
            u.Intake(id, [id, info](auto& s) { s.OnRevenuePaid(id, info); });
        });
    };
    l.expanded = [with](const std::string& id, const AdInfo&) {
        with([&](AdViewUnit& u) { u.Intake(id, [id](auto& s) { s.OnExpanded(id); }); });
    };
    l.collapsed = [with](const std::string& id, const AdInfo&) {
        with([&](AdViewUnit& u) { u.Intake(id, [id](auto& s) { s.OnCollapsed(id); }); });
    };
    subscriptions_.push_back(platform::MediationSdk::SubscribeAdView(kind_, std::move(l)));
}

void AdViewUnit::UnsubscribeNotifications() {
    for (const int subscription : subscriptions_)
        platform::MediationSdk::UnsubscribeAdView(kind_, subscription);
    subscriptions_.clear();
}

}  // namespace QuorvaleGames::AdhavenModule::Services::Applovin
