/*
 * Plays through the life of an ad with flags, log lines and events in place of a real one. A load
 * sets its flags, waits the configured delay and ends in one shared completion, which picks
 * success or failure from the settings and raises the events. Each kind supplies a table that
 * points at its own settings and texts, so the two unit classes, full-screen and partial-screen,
 * hold all the behaviour. Settings are read through the service instance at the moment they are
 * needed, not when a unit is made.
 */
#include "services/ads/core/DummyMediationService.h"

#include <algorithm>

#include "engine/core/Timing.h"
#include "foundation/framework/QVUtility.h"
#include "foundation/runtime/InternetConnectionManager.h"
#include "foundation/runtime/LogManager.h"

namespace QuorvaleGames::AdhavenModule {

namespace {

using Config = DummyMediationServiceConfig;

// Falls back to default values when no configuration can be loaded, so a unit can still be used
// then. The returned reference stays valid after the local pointer is gone, because the service
// keeps its own pointer to the configuration.
const Config& Settings() {
    static const Config defaults;
    const auto config = DummyMediationService::Instance().Config();
    return config ? *config : defaults;
}

const Utilities::ILog& Log() {
    return DummyMediationService::Instance().Logger();
}

bool Offline() {
    return Rigwright::InternetConnectionManager::NetworkReachability() ==
           engine::NetworkReachability::NotReachable;
}

/// The simulated cycle shared by every kind: flags and the delayed completion.
template <class TUnit>
class DummyAd : public TUnit, public std::enable_shared_from_this<DummyAd<TUnit>> {
public:
    explicit DummyAd(const DummyAdTexts& texts) : texts_(texts) {}

    [[nodiscard]] bool IsLoaded() const override { return isLoaded_; }
    [[nodiscard]] bool IsLoading() const override { return isLoading_; }
    [[nodiscard]] bool IsShowing() const override { return isShowing_; }
    /// No simulated unit ever fills a record.
    [[nodiscard]] AdDTOPtr Data() const override { return nullptr; }
    [[nodiscard]] AdRevenueDTOPtr RevenueData() const override { return nullptr; }
    [[nodiscard]] AdErrorDTOPtr ErrorData() const override { return nullptr; }
    void Initialize() override {}

protected:
    /// Waits the kind's delay of real time, then finishes the load on the
    /// main thread; a delay of 0 (or below) finishes inside the call.
    void StartDelayedCompletion() {
        // The table holds a pointer to a settings member, so this reads the delay of the unit's
        // own kind. A value of -3 becomes 0.
        const int seconds = std::max(0, Settings().*texts_.delay);
        // The load events are then raised before Load returns, so a caller must subscribe before
        // it calls Load.
        if (seconds == 0) return FinishLoad();
        // The callback holds only a weak pointer: a unit released during the wait is not kept
        // alive, and its completion does nothing. This needs the unit to be owned by a shared_ptr,
        // as the service's units are.
        engine::Timing::RunDelayed(
            seconds,
            [weak = this->weak_from_this()] {
                if (const auto self = weak.lock()) self->FinishLoad();
            },
            engine::TimingClock::Realtime);
    }
    // Lets a kind adjust its flags on failure before listeners hear of it.
    virtual void OnLoadFailed() {}

    // A reference, not a copy, so the table must outlive the unit; the static tables of the
    // concrete kinds do.
    const DummyAdTexts& texts_;
    bool isLoaded_ = false;
    bool isLoading_ = false;
    bool isShowing_ = false;

private:
    void FinishLoad() {
        // Read when the delay ends, so a setting changed during the wait decides this load.
        if (Settings().*texts_.loadSucceeds) {
            Log().Info(texts_.loaded);
            // Both flags are set before the events, so a listener that asks IsLoaded, or shows the
            // ad at once, sees the finished state.
            isLoaded_ = true;
            isLoading_ = false;
            // The event belongs to a base class that depends on the template argument, so it is
            // found only through this->.
            this->Loaded.Invoke();
            this->LoadedStatusChanged.Invoke();
            return;
        }
        Log().Error(texts_.loadFailed);
        isLoading_ = false;
        OnLoadFailed();
        this->FailedToLoad.Invoke();
    }
};

class DummyFullScreenAd : public DummyAd<IAdFullScreen> {
public:
    using DummyAd::DummyAd;

    [[nodiscard]] bool Enabled() const override { return true; }

    void Load() override {
        // Repeated calls are ignored while an ad is loaded or on its way, so at most one
        // completion is pending per unit.
        if (isLoaded_ || isLoading_) return;
        if (Offline()) {
            isLoading_ = false;
            return FailedToLoad.Invoke();
        }
        // Must be set before the completion is started: with a delay of 0 the load finishes inside
        // the next call, and setting the flag afterwards would leave the unit loading for good and
        // block later loads.
        isLoading_ = true;
        StartDelayedCompletion();
    }

    /// Opens and closes inside the call; the tag is ignored.
    void Show(const AdTag&) override {
        // Showing uses up the load, even when the show fails. Clearing the flag first lets a
        // Closed or FailedToShow listener call Load straight away. Whether anything was loaded is
        // not checked.
        isLoaded_ = false;
        if (Settings().*texts_.showSucceeds) {
            Log().Info(texts_.shown);
            Shown.Invoke();
            Log().Info(texts_.closed);
            // The value comes from the kind: true by default, while the rewarded video asks the
            // settings. IsShowing stays false throughout, as the ad has closed by the time Show
            // returns.
            Closed.Invoke(ClosedWith());
        } else {
            Log().Error(texts_.showFailed);
            FailedToShow.Invoke();
        }
        // Raised after success and failure alike, since the loaded flag was dropped in both.
        LoadedStatusChanged.Invoke();
    }

protected:
    [[nodiscard]] virtual bool ClosedWith() const { return true; }
};

class DummyInterstitialAd final : public DummyFullScreenAd {
public:
    DummyInterstitialAd() : DummyFullScreenAd(kTexts) {}
    // The entries follow the field order of DummyAdTexts. The last two are the hidden and
    // destroyed texts, which full-screen code does not read.
    static constexpr DummyAdTexts kTexts{&Config::LoadInterstitialSuccessfully,
                                         &Config::ShowInterstitialSuccessfully,
                                         &Config::LoadInterstitialDelay,
                                         "Dummy Interstitial Loaded",
                                         "Dummy Interstitial Load Failed",
                                         "Dummy Interstitial Shown",
                                         "Dummy Interstitial Closed",
                                         "Dummy Interstitial is failed to be shown",
                                         nullptr,
                                         nullptr};
};

class DummyRewardedVideoAd final : public DummyFullScreenAd {
public:
    DummyRewardedVideoAd() : DummyFullScreenAd(kTexts) {}
    static constexpr DummyAdTexts kTexts{&Config::LoadRewardedVideoSuccessfully,
                                         &Config::ShowRewardedVideoSuccessfully,
                                         &Config::LoadRewardedVideoDelay,
                                         "Dummy Rewarded Video Loaded",
                                         "Dummy Rewarded Video Load Failed",
                                         "Dummy Rewarded Video Shown",
                                         "Dummy Rewarded Video Closed",
                                         "Dummy Rewarded Video is failed to be shown",
                                         nullptr,
                                         nullptr};

protected:
    /// Read at the close.
    [[nodiscard]] bool ClosedWith() const override {
        // Turning this setting off plays an ad that is shown and closed normally but closes with
        // false.
        return Settings().GiveRewardAfterRewardedVideo;
    }
};

class DummyAppOpenAd final : public DummyFullScreenAd {
public:
    DummyAppOpenAd() : DummyFullScreenAd(kTexts) {}
    static constexpr DummyAdTexts kTexts{&Config::LoadAppOpenSuccessfully,
                                         &Config::ShowAppOpenSuccessfully,
                                         &Config::LoadAppOpenDelay,
                                         "Dummy App Open Loaded",
                                         "Dummy App Open Load Failed",
                                         "Dummy AppOpen Shown",
                                         "Dummy AppOpen Closed",
                                         "Dummy AppOpen is failed to be shown",
                                         nullptr,
                                         nullptr};
};

class DummyPartialScreenAd : public DummyAd<IAdPartialScreen> {
public:
    // Whether the kind is enabled is fixed here for the life of the unit; Load and Show do not
    // test it.
    DummyPartialScreenAd(const DummyAdTexts& texts, bool enabled)
        : DummyAd(texts), enabled_(enabled) {}

    [[nodiscard]] bool Enabled() const override { return enabled_; }
    [[nodiscard]] bool IsDestroyed() const override { return isDestroyed_; }

    /// No guard: a load while loaded or loading starts over.
    void Load() override {
        // Also brings a destroyed unit back into use. Each call starts its own completion without
        // cancelling an earlier one, so two loads within the delay can raise Loaded twice.
        isLoaded_ = false;
        isLoading_ = true;
        isShowing_ = false;
        isDestroyed_ = false;
        // Announces that the old load is gone. A successful load with delay 0 therefore raises
        // LoadedStatusChanged, Loaded and LoadedStatusChanged again, all inside this call.
        LoadedStatusChanged.Invoke();
        if (Offline()) {
            isLoading_ = false;
            LoadedStatusChanged.Invoke();
            return FailedToLoad.Invoke();
        }
        StartDelayedCompletion();
    }

    /// The tag and the load state are not looked at.
    void Show(const AdTag&) override {
        // A failed show only logs: it raises no event, and an ad already showing stays marked as
        // showing.
        if (!(Settings().*texts_.showSucceeds)) return Log().Error(texts_.showFailed);
        Log().Info(texts_.shown);
        isShowing_ = true;
        Shown.Invoke();
    }

    void Hide() override {
        // Hiding what is not showing is silent. A hidden ad keeps its loaded flag, so it can be
        // shown again without a new load.
        if (!isShowing_) return;
        Log().Info(texts_.hidden);
        isShowing_ = false;
        Hidden.Invoke();
    }

    /// A pending delayed completion still finishes.
    void Destroy() override {
        Log().Info(texts_.destroyed);
        // The flags change before the event, so a listener already sees the unit as destroyed.
        // There is no guard, so a second call logs and raises the event again.
        isLoaded_ = isLoading_ = isShowing_ = false;
        isDestroyed_ = true;
        Destroyed.Invoke();
    }

protected:
    // Needed because loads may overlap here: an earlier one may have succeeded before a later one
    // fails. Full-screen units refuse a load while loaded and need no such step.
    void OnLoadFailed() override { isLoaded_ = false; }

private:
    bool enabled_;
    bool isDestroyed_ = false;
};

class DummyBannerAd final : public DummyPartialScreenAd {
public:
    DummyBannerAd() : DummyPartialScreenAd(kTexts, true) {}
    // The null entry is the closed text, which partial-screen code does not read.
    static constexpr DummyAdTexts kTexts{&Config::LoadBannerSuccessfully,
                                         &Config::ShowBannerSuccessfully,
                                         &Config::LoadBannerDelay,
                                         "Dummy Banner Loaded",
                                         "Dummy Banner Load Failed",
                                         "Dummy Banner is shown",
                                         nullptr,
                                         "Dummy Banner is failed to be shown",
                                         "Dummy Banner is hidden",
                                         "Dummy Banner is destroyed"};
};

class DummyMrecAd final : public DummyPartialScreenAd {
public:
    /// Enabled by a flag that nothing sets.
    DummyMrecAd() : DummyPartialScreenAd(kTexts, false) {}
    static constexpr DummyAdTexts kTexts{&Config::LoadMrecSuccessfully,
                                         &Config::ShowMrecSuccessfully,
                                         &Config::LoadMrecDelay,
                                         "Dummy Mrec Loaded",
                                         "Dummy Mrec Load Failed",
                                         "Dummy Mrec is shown",
                                         nullptr,
                                         "Dummy Mrec is failed to be shown",
                                         "Dummy Mrec is hidden",
                                         "Dummy Mrec is destroyed"};
};

}  // namespace

// The units are made while the service itself is still being built, so their constructors only
// store values and must not ask the service for settings or its logger.
DummyMediationService::DummyMediationService()
    : logger_(&Utilities::LogManager::GetLogger("Adhaven-Dummy")),
      banner_(std::make_shared<DummyBannerAd>()),
      interstitial_(std::make_shared<DummyInterstitialAd>()),
      rewardedVideo_(std::make_shared<DummyRewardedVideoAd>()),
      appOpen_(std::make_shared<DummyAppOpenAd>()),
      mrec_(std::make_shared<DummyMrecAd>()) {}

DummyMediationService::~DummyMediationService() = default;

void DummyMediationService::RegisterToModule() {
    Adhaven::RegisterService(Instance());
}

std::shared_ptr<DummyMediationServiceConfig> DummyMediationService::Config() const {
    // Only a loaded configuration is kept; after a failed attempt the next call tries again.
    if (!config_) config_ = Rigwright::QVUtility::LoadConfig<DummyMediationServiceConfig>();
    return config_;
}

void DummyMediationService::Initialize(Rigwright::ResultSetter setResult) {
    const auto config = Config();
    // The start insists on a configuration, although the units alone could run on the default
    // values.
    if (!config) {
        logger_->Error("Config is not found!");
        return setResult(Result::FailedToInitialize);
    }
    banner_->Initialize();
    interstitial_->Initialize();
    rewardedVideo_->Initialize();
    appOpen_->Initialize();
    mrec_->Initialize();
    // The units are initialised either way; this setting only chooses the answer, so a failed
    // start can be simulated.
    setResult(config->InitializeSuccessfully ? Result::Initialized : Result::FailedToInitialize);
}

}  // namespace QuorvaleGames::AdhavenModule
