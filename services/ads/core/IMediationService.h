#pragma once
// The mediation-service contract of the ads module: the one advertising
// back-end the module holds. What the module relies on:
// - the service registers itself (Adhaven::RegisterService) from its load
//   hook, before the first scene; the first registration wins;
// - Initialize() is called once per module start, then WhenReady; the
//   service answers once, Initialized only after it has made and initialised
//   its units;
// - right after that answer each unit getter returns the same object for the
//   rest of the run, or null for a kind the service does not serve; app-open
//   and medium-rectangle units are optional (IAppOpenAdHandler, IMrecAdHandler,
//   tested at each use);
// - Ready is true once the service has started successfully.
// Main thread only: a service whose SDK answers on another thread hands each
// answer to the main thread first.

#include <memory>
#include <string>

#include "foundation/framework/IAsyncInitialize.h"
#include "services/ads/core/AdUnits.h"

namespace QuorvaleGames::AdhavenModule {

// ---- unit handlers ----

class IAdHandler {
public:
    virtual ~IAdHandler() = default;
};
class IBannerAdHandler : public virtual IAdHandler {
public:
    [[nodiscard]] virtual std::shared_ptr<IAdPartialScreen> Banner() const = 0;
};
class IInterstitialAdHandler : public virtual IAdHandler {
public:
    [[nodiscard]] virtual std::shared_ptr<IAdFullScreen> Interstitial() const = 0;
};
class IRewardedVideoAdHandler : public virtual IAdHandler {
public:
    [[nodiscard]] virtual std::shared_ptr<IAdFullScreen> RewardedVideo() const = 0;
};
class IAppOpenAdHandler : public virtual IAdHandler {
public:
    [[nodiscard]] virtual std::shared_ptr<IAdFullScreen> AppOpen() const = 0;
};
class IMrecAdHandler : public virtual IAdHandler {
public:
    [[nodiscard]] virtual std::shared_ptr<IAdPartialScreen> Mrec() const = 0;
};

// ---- settings every service's asset presents (the module reads none) ----

namespace AdConfigs {
class IAdConfig {
public:
    virtual ~IAdConfig() = default;
};
class IBannerAdConfig : public virtual IAdConfig {
public:
    [[nodiscard]] virtual std::string BannerID() const = 0;
};
class IInterstitialAdConfig : public virtual IAdConfig {
public:
    [[nodiscard]] virtual std::string InterstitialID() const = 0;
};
class IRewardedVideoAdConfig : public virtual IAdConfig {
public:
    [[nodiscard]] virtual std::string RewardedVideoID() const = 0;
};
class IAppOpenAdConfig : public virtual IAdConfig {
public:
    [[nodiscard]] virtual std::string AppOpenID() const = 0;
};
class IMrecAdConfig : public virtual IAdConfig {
public:
    [[nodiscard]] virtual std::string MrecID() const = 0;
};
}  // namespace AdConfigs

class IMediationServiceConfig : public AdConfigs::IBannerAdConfig,
                                public AdConfigs::IInterstitialAdConfig,
                                public AdConfigs::IRewardedVideoAdConfig {
public:
    [[nodiscard]] virtual std::string ApplicationID() const = 0;
    [[nodiscard]] virtual bool IsChildApp() const = 0;
};

// ---- the service ----

class IMediationService : public Rigwright::IAsyncInitialize,
                          public IBannerAdHandler,
                          public IInterstitialAdHandler,
                          public IRewardedVideoAdHandler {
public:
    /// The service has started successfully.
    [[nodiscard]] virtual bool Ready() const = 0;
    [[nodiscard]] virtual std::string SDKVersion() const = 0;
    /// The service's settings; none while it has no asset.
    [[nodiscard]] virtual std::shared_ptr<const IMediationServiceConfig> ServiceConfig() const = 0;
    /// Starts the service; called once per module start.
    virtual void Initialize() = 0;
    /// Opens the service's own diagnostic screen.
    virtual void OpenDebugMenu() = 0;
};

}  // namespace QuorvaleGames::AdhavenModule
