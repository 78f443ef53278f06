#pragma once
// Adhaven, the ads module: the one object through which the game reaches
// advertising. It holds the single registered mediation service (the first
// registration wins), owns the five ad-kind wrappers the game calls, decides
// the no-ads state from the inventory, marks tester devices and keeps its
// small state in its own encrypted store "Adhaven".
//
// Its start waits for remote settings, then for the inventory (whatever
// either answered), then starts the service; it fails at once with no
// service, and with the service's failure. Once the service is ready the
// module reports Initialized first (so its readiness listeners see the
// wrappers enabled), then initialises the wrappers and auto-loads the kinds
// the configuration asks for (not banner, interstitial or app-open ads while
// the no-ads item is owned). When the network returns it reloads every kind
// that is neither loaded nor showing. A rewarded close pushes the
// interstitial's next show out by RewardedVideoInterstitialCap seconds.
//
// The store is written at the global save event, which also ends the first
// session, and whenever the cumulative ad revenue changes, so a crash loses
// neither the total nor the once-only revenue thresholds.
//
// Main thread only, except the tester check's answer, which may arrive on
// the advertising-id fetch's thread: it publishes IsTesterDevice atomically
// and posts its log line to the main thread.

#include <atomic>
#include <memory>
#include <string>

#include "engine/core/LoadHooks.h"
#include "foundation/framework/Module.h"
#include "foundation/framework/ModuleDebugger.h"
#include "foundation/runtime/Logger.h"
#include "foundation/storage/Hoardly.h"
#include "services/ads/core/AdhavenConfig.h"
#include "services/ads/core/AdhavenDebugger.h"
#include "services/ads/core/IMediationService.h"

namespace QuorvaleGames::AdhavenModule {

class BannerAd;
class InterstitialAd;
class RewardedVideoAd;
class AppOpenAd;
class MrecAd;

class Adhaven : public Rigwright::Module<Adhaven, AdhavenConfig, AdhavenDebugger> {
public:
    /// Preference key of the module's store and its keys.
    static constexpr const char* StoreId = "Adhaven";
    static constexpr const char* FirstSessionKey = "FirstSession";
    static constexpr const char* CumulativeRevenueKey = "CumulativeRevenue";

    Adhaven();
    ~Adhaven() override;
    using Module::Initialize;

    // ---- the ad kinds (made with the module, never replaced) ----
    [[nodiscard]] static BannerAd& Banner();
    [[nodiscard]] static InterstitialAd& Interstitial();
    [[nodiscard]] static RewardedVideoAd& RewardedVideo();
    [[nodiscard]] static AppOpenAd& AppOpen();
    [[nodiscard]] static MrecAd& Mrec();

    // ---- service ----
    /// Keeps `service` (by reference; services are single instances living
    /// for the run) unless one is already registered.
    static void RegisterService(IMediationService& service);
    /// The registered service, or null.
    [[nodiscard]] static IMediationService* Service() { return Instance().service_; }
    /// The service's own diagnostic screen, when a service is registered.
    static void OpenDebugMenu();

    // ---- state ----
    /// The configured no-ads item is owned: banner, interstitial, app-open
    /// and medium-rectangle ads are off. Set by the inventory alone.
    [[nodiscard]] static bool NoAds() { return Instance().noAds_; }
    /// Only warns: the inventory alone decides the no-ads state.
    static void SetNoAdsActive();
    /// True once the tester check found the device's advertising id among
    /// the configured tester ids; false until the check has answered. Any thread.
    [[nodiscard]] static bool IsTesterDevice() {
        return Instance().isTesterDevice_.load(std::memory_order_acquire);
    }
    /// True from installation until the first global save event.
    [[nodiscard]] static bool FirstSession();
    /// The ad revenue earned so far, in US dollars, kept across launches.
    [[nodiscard]] static double CumulativeRevenue();
    /// Stores the new total by the end of this frame. It reaches the disk with
    /// the next checkpoint, or by the frame's end when `passedThreshold` (a
    /// once-only event was sent for it, and a total lost to a crash would send
    /// it again). Revenue is not the player's: a crash in between only delays
    /// the next threshold's event by the revenue it lost.
    static void SetCumulativeRevenue(double dollars, bool passedThreshold = true);
    /// The module's store, opened on first use (autosave off).
    [[nodiscard]] static HoardlyModule::Hoardly& Store();

    // ---- load hooks ----
    /// Before the first scene: "Adhaven" asks for the debug page, registers
    /// the configuration with remote settings and starts when AutoInitialize
    /// is set; the built-in mediation service registers first.
    static void AddLoadHooks(engine::LoadHooks& hooks);
    static void Inject();

    [[nodiscard]] const Utilities::ILog& Logger() const override { return *logger_; }

protected:
    void Initialize(Rigwright::ResultSetter setResult) override;

private:
    void StartService();
    void OnServiceReady(Rigwright::InitializationResult result);
    void InitializeAds();
    void AutoLoadAds();
    [[nodiscard]] std::string NoAdsItemId() const;

    void CheckTesterDevice();
    /// Sets IsTesterDevice for a tester id and returns the check's log text. Any thread.
    const char* CheckAdvertisingId(const std::string& id);

    // ---- event handlers (member handlers, so they are removable) ----
    void OnItemAdded(const std::string& id, int quantity);
    void OnItemRemoved(const std::string& id, int quantity);
    void OnNetworkReachabilityChanged(engine::NetworkReachability reachability);
    /// The global save event's handler: ends the first session and saves.
    void SaveStore();
    /// A rewarded close (watched or not) pushes the interstitial's next show out.
    void PushInterstitialCap(bool watched);

    Utilities::Logger* logger_;
    std::unique_ptr<BannerAd> banner_;
    std::unique_ptr<InterstitialAd> interstitial_;
    std::unique_ptr<RewardedVideoAd> rewardedVideo_;
    std::unique_ptr<AppOpenAd> appOpen_;
    std::unique_ptr<MrecAd> mrec_;
    IMediationService* service_ = nullptr;
    Rigwright::ResultSetter pendingResult_;
    bool noAds_ = false;
    std::atomic<bool> isTesterDevice_{false};
    bool eventsSubscribed_ = false;
    std::unique_ptr<HoardlyModule::Hoardly> store_;
};

}  // namespace QuorvaleGames::AdhavenModule
