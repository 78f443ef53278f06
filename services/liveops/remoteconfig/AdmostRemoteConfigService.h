#pragma once
// The second ad platform's remote-configuration provider. Its start waits for
// the platform's bridge, bounded by the shared start-up time-out
// ("InitializationContext"), and answers with the bridge's result. Reads go
// to the platform whether or not it started, with the module's default as
// the platform's fall-back. Main thread only.

#include <optional>
#include <string>

#include "foundation/framework/Service.h"
#include "foundation/runtime/Logger.h"
#include "services/liveops/remoteconfig/IRemoteSettingsService.h"
#include "services/liveops/remoteconfig/Skyvane.h"

namespace QuorvaleGames::SkyvaneModule {

class AdmostRemoteConfigService
    : public Rigwright::Service<AdmostRemoteConfigService, Skyvane, SkyvaneConfig, SkyvaneDebugger>,
      public IRemoteSettingsService {
public:
    static constexpr const char* Name = "AdmostRemoteConfigService";

    AdmostRemoteConfigService();

    // ---- provider contract ----
    void Initialize() override { Service::Initialize(); }
    [[nodiscard]] bool Ready() const override { return Service::Ready(); }
    void WhenReady(Rigwright::ResultCallback callback) override {
        Service::WhenReady(std::move(callback));
    }
    /// The platform's value of `type`, or the module's default when it has
    /// none; a 32-bit field whose value does not fit keeps the default.
    /// Throws when the default is not of the field's kind.
    [[nodiscard]] std::optional<engine::Value> GetValue(RemoteValueType type,
                                                        const std::string& key) const override;

    void RegisterToModule() override;
    [[nodiscard]] const Utilities::ILog& Logger() const override { return *logger_; }

protected:
    void Initialize(Rigwright::ResultSetter setResult) override;

private:
    void OnTimeout();
    void StopListening();
    [[nodiscard]] engine::Value Int32Read(const std::string& key,
                                          const engine::Value& defaultValue) const;

    Utilities::Logger* logger_;
    Rigwright::ResultSetter initResult_;
};

/// Base of a provider's own settings asset; it adds nothing to the provider map.
template <class TProvider>
class RemoteConfigAsset : public engine::Asset {
public:
    using Provider = TProvider;
    void UpdateProviderMap() {}
};

class AdmostRemoteConfigAsset : public RemoteConfigAsset<AdmostRemoteConfigService> {};

}  // namespace QuorvaleGames::SkyvaneModule
