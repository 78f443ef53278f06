/*
 * Brings the ads module up in stages and then keeps its ads in step with the inventory and the
 * network. Inject() leads to Initialize(), which waits for two other modules, starts the service
 * and continues in OnServiceReady(), where the no-ads state is set, the result reported and the
 * wrappers subscribed and loaded. From then on event handlers do the work, and noAds_ is the state
 * they share with the wrappers' gates. The result setter is kept in pendingResult_ across these
 * waits, since the start finishes long after Initialize() has returned.
 */
#include "services/ads/core/Adhaven.h"

#include <algorithm>
#include <typeinfo>

#include "engine/core/Delegate.h"
#include "engine/core/Time.h"
#include "engine/core/TypeName.h"
#include "foundation/runtime/AdIdUtility.h"
#include "foundation/runtime/GlobalEventsManager.h"
#include "foundation/runtime/InternetConnectionManager.h"
#include "foundation/runtime/LogManager.h"
#include "foundation/runtime/MainThreadDispatcher.h"
#include "foundation/storage/Packrill.h"
#include "services/ads/core/FullScreenAds.h"
#include "services/ads/core/PartialScreenAds.h"
#include "services/liveops/remoteconfig/Skyvane.h"

namespace QuorvaleGames::AdhavenModule {

using PackrillModule::Packrill;
using Rigwright::InitializationResult;
using Rigwright::InternetConnectionManager;
using SkyvaneModule::Skyvane;

namespace {
std::string TypeNameOf(const IMediationService& service) {
    return engine::DynamicTypeName(typeid(service));
}
const char* TrueFalse(bool value) {
    return value ? "True" : "False";
}
}  // namespace

// The five wrappers are made here, before any service is known, so the static accessors can
// dereference them without a null test.
Adhaven::Adhaven()
    : logger_(&Utilities::LogManager::GetLogger("Adhaven")),
      banner_(std::make_unique<BannerAd>()),
      interstitial_(std::make_unique<InterstitialAd>()),
      rewardedVideo_(std::make_unique<RewardedVideoAd>()),
      appOpen_(std::make_unique<AppOpenAd>()),
      mrec_(std::make_unique<MrecAd>()) {}

// Defaulted here and not in the header, which only forward-declares the wrapper classes:
// unique_ptr needs their complete types to delete them.
Adhaven::~Adhaven() = default;

BannerAd& Adhaven::Banner() {
    return *Instance().banner_;
}
InterstitialAd& Adhaven::Interstitial() {
    return *Instance().interstitial_;
}
RewardedVideoAd& Adhaven::RewardedVideo() {
    return *Instance().rewardedVideo_;
}
AppOpenAd& Adhaven::AppOpen() {
    return *Instance().appOpen_;
}
MrecAd& Adhaven::Mrec() {
    return *Instance().mrec_;
}

// ---- service -------------------------------------------------------------------------

void Adhaven::RegisterService(IMediationService& service) {
    auto& self = Instance();
    if (!self.service_) self.service_ = &service;
    // Names the service that was kept, so a second registration logs the first service's type
    // again, not its own.
    self.logger_->Debug("Registering Service: " + TypeNameOf(*self.service_));
}

void Adhaven::OpenDebugMenu() {
    if (auto* service = Service()) service->OpenDebugMenu();
}

// ---- state ---------------------------------------------------------------------------

void Adhaven::SetNoAdsActive() {
    Instance().logger_->Warn(
        "Attempting to set no ads active state when packrill is available. This will be "
        "ignored!");
}

bool Adhaven::FirstSession() {
    // A store without the key reads as a first session; SaveStore() writes the false that ends it.
    return Store().Get<bool>(FirstSessionKey, true);
}

double Adhaven::CumulativeRevenue() {
    return Store().Get<double>(CumulativeRevenueKey, 0.0);
}

void Adhaven::SetCumulativeRevenue(double dollars, bool passedThreshold) {
    // The saved total only has to be at or above every threshold already
    // reported, so just a total that passed one is urgent.
    using Urgency = HoardlyModule::Hoardly::Urgency;
    auto& store = Store();
    // The value is set before the save is requested, so that save carries the new total.
    store.Set<double>(CumulativeRevenueKey, dollars);
    store.SaveByFrameEnd(passedThreshold ? Urgency::ThisFrame : Urgency::NextCheckpoint);
}

HoardlyModule::Hoardly& Adhaven::Store() {
    auto& self = Instance();
    // Opened once and then reused. Autosave is off, so a value set here reaches the disk only
    // through an explicit save request.
    if (!self.store_) self.store_ = HoardlyModule::Hoardly::Preferences(StoreId, {}, false);
    return *self.store_;
}

// ---- load hooks ----------------------------------------------------------------------

void Adhaven::AddLoadHooks(engine::LoadHooks& hooks) {
    hooks.Add(engine::LoadPhase::BeforeFirstScene, "Adhaven", [] { Inject(); });
}

void Adhaven::Inject() {
    Skyvane::RegisterConfig(Config());
    InitializeOnLoad();
}

// ---- start ---------------------------------------------------------------------------

void Adhaven::Initialize(Rigwright::ResultSetter setResult) {
    pendingResult_ = std::move(setResult);
    if (!service_) {
        pendingResult_(InitializationResult::FailedToInitialize);
        logger_->Error(
            "There isn't any adhaven service registered. Please import a adhaven service");
        return;
    }
    // The waits are nested because later steps read what these modules provide: the tester ids and
    // the no-ads item id come from the configuration, and ownership of that item from the
    // inventory. Starting the service earlier could settle the no-ads state too soon.
    AfterRequired(Skyvane::Instance(), [this](InitializationResult) {
        AfterRequired(Packrill::Instance(), [this](InitializationResult) {
            CheckTesterDevice();
            StartService();
        });
    });
}

void Adhaven::StartService() {
    logger_->Debug("Initializing Service: " + TypeNameOf(*service_));
    using Handler = engine::Delegate<void(engine::NetworkReachability)>;
    const Handler handler(this, &Adhaven::OnNetworkReachabilityChanged);
    // A late start subscribes again; the earlier entry goes first.
    InternetConnectionManager::NetworkReachabilityChanged() -= handler;
    // Subscribed before the service is ready, so a change may arrive early; the handler then only
    // logs it, because it tests the service's Ready() before loading.
    InternetConnectionManager::NetworkReachabilityChanged() += handler;
    service_->Initialize();
    service_->WhenReady([this](InitializationResult result) { OnServiceReady(result); });
}

void Adhaven::OnServiceReady(InitializationResult result) {
    if (result == InitializationResult::FailedToInitialize) {
        logger_->Error(TypeNameOf(*service_) + " Service initialization failed.");
        pendingResult_(InitializationResult::FailedToInitialize);
        return;
    }
    const std::string itemId = NoAdsItemId();
    // With no item configured the id is empty and the inventory is not asked, so ads stay on.
    noAds_ = !itemId.empty() && Packrill::HasItem(itemId);
    // These subscriptions outlive one start. The flag keeps a repeated start from adding them
    // again, which would run each handler twice per event.
    if (!eventsSubscribed_) {
        eventsSubscribed_ = true;
        using ItemHandler = engine::Delegate<void(const std::string&, int)>;
        Packrill::ItemAdded() += ItemHandler(this, &Adhaven::OnItemAdded);
        Packrill::ItemRemoved() += ItemHandler(this, &Adhaven::OnItemRemoved);
        Rigwright::GlobalEventsManager::Save().Subscribe(
            engine::Delegate<void()>(this, &Adhaven::SaveStore));
    }
    logger_->Debug(std::string("NoAds Status: ") + TrueFalse(noAds_));
    // Ready from here: the wrappers' gates test it, so it comes first.
    pendingResult_(InitializationResult::Initialized);
    // Wrappers subscribe before the automatic loads begin; otherwise the outcome of a load could
    // be raised with no handler attached, and neither the game nor the retry would hear of it.
    InitializeAds();
    AutoLoadAds();
}

void Adhaven::InitializeAds() {
    logger_->Debug("Initializing ads...");
    banner_->Initialize();
    interstitial_->Initialize();
    rewardedVideo_->Initialize();
    appOpen_->Initialize();
    mrec_->Initialize();
    const auto config = Config();
    // The handler is attached to the wrapper's own Closed event, and only for a positive cap; at 0
    // a rewarded close leaves the interstitial's pacing alone.
    if (config && config->RewardedVideoInterstitialCap > 0)
        rewardedVideo_->Closed += engine::Delegate<void(bool)>(this, &Adhaven::PushInterstitialCap);
}

void Adhaven::AutoLoadAds() {
    const auto config = Config();
    if (!config) return;
    // Testing the state here spares the log a refusal for each switched-off kind. Rewarded video
    // is handled outside this block because the no-ads item leaves it on.
    if (!noAds_) {
        if (config->AutoLoadBannerAfterInit) {
            logger_->Debug("AutoLoadBannerAfterInit is enabled. Loading banner automatically.");
            banner_->Load();
        }
        if (config->AutoLoadInterstitialAfterInit) {
            logger_->Debug(
                "AutoLoadInterstitialAfterInit is enabled. Loading interstitial automatically.");
            interstitial_->Load();
        }
        if (config->AutoLoadAppOpenAfterInit) {
            logger_->Debug("AutoLoadAppOpenAfterInit is enabled. Loading app open automatically.");
            appOpen_->Load();
        }
    }
    if (config->AutoLoadRewardedVideoAfterInit) {
        logger_->Debug(
            "AutoLoadRewardedVideoAfterInit is enabled. Loading rewarded video automatically.");
        rewardedVideo_->Load();
    }
}

// An empty result means that no configuration or no item is set. Callers test for it before they
// compare or look up the id.
std::string Adhaven::NoAdsItemId() const {
    const auto config = Config();
    return config && config->NoAdsItem() ? config->NoAdsItem()->Id() : std::string();
}

// ---- tester check --------------------------------------------------------------------

void Adhaven::CheckTesterDevice() {
    // The answer may come on the fetch's own thread: the flag is published
    // atomically there and only the log line goes to the main thread, through
    // the queue taken here, on the main thread.
    auto dispatcher = Rigwright::MainThreadDispatcher::Instance();
    if (!dispatcher) return;  // the application is quitting
    Rigwright::AdIdUtility::FetchAndDo([this, dispatcher](const std::string& id) {
        const char* text = CheckAdvertisingId(id);
        // The text can be captured as a bare pointer because CheckAdvertisingId() returns string
        // literals, which are still valid when the queued line runs.
        dispatcher->Enqueue([this, text] { logger_->Debug(text); });
    });
}

const char* Adhaven::CheckAdvertisingId(const std::string& id) {
    const char* text = "Ad ID isn't in the testers list.";
    if (id.empty()) {
        text = "Ad ID is invalid.";
    } else {
        const auto config = Config();
        const auto* ids = config ? &config->TestDeviceIds : nullptr;
        if (ids && std::find(ids->begin(), ids->end(), id) != ids->end()) {
            // The release store pairs with the acquire load in IsTesterDevice(). The flag is only
            // ever raised: a later check that finds no match leaves it as it is.
            isTesterDevice_.store(true, std::memory_order_release);
            text = "Ad ID is in the testers list.";
        }
    }
    return text;
}

// ---- handlers ------------------------------------------------------------------------

void Adhaven::OnItemAdded(const std::string& id, int) {
    const std::string itemId = NoAdsItemId();
    // Besides other items, this skips a further copy of the no-ads item, so the banner and medium
    // rectangle are not torn down twice.
    if (itemId.empty() || id.empty() || id != itemId || noAds_) return;
    // Set before the teardown, so a listener that answers Hidden or Destroyed with a banner Load()
    // is already refused.
    noAds_ = true;
    banner_->Hide();
    banner_->Destroy();
    mrec_->Destroy();
    logger_->Debug(std::string("NoAds: ") + TrueFalse(noAds_));
}

void Adhaven::OnItemRemoved(const std::string&, int) {
    const std::string itemId = NoAdsItemId();
    if (itemId.empty()) return;
    // Any removal asks the inventory again and does not rely on the event's id or quantity. If the
    // state ends here, nothing is loaded at once; ads return with the next Load().
    noAds_ = Packrill::HasItem(itemId);
    logger_->Debug(std::string("NoAds: ") + TrueFalse(noAds_));
}

// Complements the wrappers' retry, which gives up on a failure while offline. Loads in flight need
// no test, since a unit ignores a second Load().
void Adhaven::OnNetworkReachabilityChanged(engine::NetworkReachability reachability) {
    const bool online = reachability != engine::NetworkReachability::NotReachable;
    logger_->Debug(std::string("Game is ") + (online ? "ONLINE" : "OFFLINE"));
    if (!online || !service_ || !service_->Ready()) return;
    if (!noAds_) {
        // The banner needs no test for showing, because a partial-screen unit stays loaded while
        // shown. A full-screen ad on screen may no longer count as loaded, so those kinds test
        // both.
        if (!banner_->IsLoaded()) {
            logger_->Debug("Reloading banner after being online");
            banner_->Load();
        }
        if (!interstitial_->IsShowing() && !interstitial_->IsLoaded()) {
            logger_->Debug("Reloading interstitial after being online");
            interstitial_->Load();
        }
        if (!appOpen_->IsShowing() && !appOpen_->IsLoaded()) {
            logger_->Debug("Reloading app open after being online");
            appOpen_->Load();
        }
        if (!mrec_->IsShowing() && !mrec_->IsLoaded()) {
            logger_->Debug("Reloading mrec after being online");
            mrec_->Load();
        }
    }
    if (!rewardedVideo_->IsShowing() && !rewardedVideo_->IsLoaded()) {
        logger_->Debug("Reloading rewarded video after being online");
        rewardedVideo_->Load();
    }
}

void Adhaven::SaveStore() {
    auto& store = Store();
    // Written at every save event, though only the first one changes the value. It has to precede
    // Save() to be part of what is written.
    store.Set<bool>(FirstSessionKey, false);
    store.Save();
}

void Adhaven::PushInterstitialCap(bool) {
    const auto config = Config();
    if (!config) return;
    const auto pushed = engine::Time::UtcNow().AddSeconds(config->RewardedVideoInterstitialCap);
    // The next show only ever moves later. With a cap of 30 s and a close at 12:00:00, a next show
    // at 12:00:10 becomes 12:00:30, while one at 12:00:45 stays.
    if (pushed > interstitial_->NextShowTime()) interstitial_->SetNextShowTime(pushed);
}

}  // namespace QuorvaleGames::AdhavenModule
