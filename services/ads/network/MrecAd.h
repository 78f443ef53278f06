#pragma once
// The adapter's medium rectangle (MrecAd) and the configured single-unit
// banner (BannerAd, which nothing constructs: the adapter's banner is the
// business banner). Both take their unit id from the configuration at each
// use, as stored; the MREC is always created at the centre of the screen,
// the banner where the configuration places it. The MREC accepts every SDK
// MREC notification and reuses one revenue record per load; the banner
// accepts only its current load's unit id and makes a record per payment.
// Both are blockable (the business banner's fast phase holds them back).
// Threads as in AdViewUnit.

#include <memory>
#include <string>

#include "services/ads/network/AdViewUnit.h"

namespace QuorvaleGames::AdhavenModule::Services::Applovin {

/// What tells the two configured ad views apart.
struct ConfiguredAdViewTexts {
    platform::AdViewKind kind;
    const char* format;
    const char* invalidIdError;
    const char* notificationLead;  ///< "OnMrecAd" or "OnBannerAd"
};

class ConfiguredAdView : public AdViewUnit {
public:
    [[nodiscard]] bool Enabled() const override { return !UnitId().empty(); }
    void Load() override;
    /// A tag becomes the SDK placement; no state is checked.
    void Show(const AdTag& adTag) override;
    void Hide() override;
    void Destroy() override;

protected:
    explicit ConfiguredAdView(const ConfiguredAdViewTexts& texts);

    /// The configured unit id, as stored.
    [[nodiscard]] virtual std::string UnitId() const = 0;
    virtual void CreateView(const std::string& id) = 0;
    /// Whether a notification of `unitId` is this unit's (main thread).
    [[nodiscard]] virtual bool Takes(const std::string& unitId) const = 0;
    /// The record a payment fills.
    [[nodiscard]] virtual AdRevenueDTOPtr RecordForPayment() = 0;

    void OnLoaded(const std::string& unitId, const AdInfo& info) override;
    void OnLoadFailed(const std::string& unitId, const ErrorInfo& error) override;
    void OnClicked(const std::string& unitId) override;
    void OnRevenuePaid(const std::string& unitId, const AdInfo& info) override;
    void OnExpanded(const std::string& unitId) override;
    void OnCollapsed(const std::string& unitId) override;
    [[nodiscard]] bool AcceptsOnWorker(const std::string&) const override { return true; }

private:
    void Debug(const std::string& what, const std::string& unitId) const;

    const ConfiguredAdViewTexts& texts_;
};

class MrecAd : public ConfiguredAdView {
public:
    [[nodiscard]] static std::shared_ptr<MrecAd> Create();
    /// Subscribes the six SDK MREC notifications; every call subscribes again.
    void Initialize() override { SubscribeNotifications(); }

protected:
    MrecAd();
    [[nodiscard]] std::string UnitId() const override;
    void CreateView(const std::string& id) override;
    [[nodiscard]] bool Takes(const std::string&) const override { return true; }
    [[nodiscard]] AdRevenueDTOPtr RecordForPayment() override;
};

class BannerAd : public ConfiguredAdView {
public:
    [[nodiscard]] static std::shared_ptr<BannerAd> Create();
    /// Subscribes the six SDK banner notifications, once.
    void Initialize() override;
    /// Hide, Destroy, then the SDK notifications are dropped.
    void Dispose();
    [[nodiscard]] bool Initialized() const { return initialized_; }

protected:
    BannerAd();
    [[nodiscard]] std::string UnitId() const override;
    void CreateView(const std::string& id) override;
    [[nodiscard]] bool Takes(const std::string& unitId) const override;
    [[nodiscard]] AdRevenueDTOPtr RecordForPayment() override;

private:
    bool initialized_ = false;
};

}  // namespace QuorvaleGames::AdhavenModule::Services::Applovin
