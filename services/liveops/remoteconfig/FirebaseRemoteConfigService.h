#pragma once
// The cloud remote-configuration provider of the remote-settings module. Its
// start waits for the cloud-SDK bridge, then hands the service its settings
// and the module's defaults, fetches and activates, each step awaited and
// resumed on the main thread. The shared start-up time-out
// ("InitializationContext") aborts it; so do a failed bridge and a failing
// step (the later steps still run, activation excepted). After an abort, or
// before the defaults were handed over, every value is the module's default.
// Main thread only.

#include <memory>
#include <optional>
#include <string>

#include <exception>

#include "engine/core/Routine.h"
#include "foundation/framework/Service.h"
#include "foundation/runtime/Logger.h"
#include "services/liveops/remoteconfig/FirebaseRemoteConfigServiceConfig.h"
#include "services/liveops/remoteconfig/IRemoteSettingsService.h"
#include "services/liveops/remoteconfig/Skyvane.h"

namespace QuorvaleGames::SkyvaneModule {

class FirebaseRemoteConfigService : public Rigwright::Service<FirebaseRemoteConfigService, Skyvane,
                                                              SkyvaneConfig, SkyvaneDebugger>,
                                    public IRemoteSettingsService {
public:
    /// The name it registers under.
    static constexpr const char* Name = "FirebaseRemoteConfigService";
    /// The shortest fetch interval the service is told.
    static constexpr std::uint64_t MinimumFetchIntervalMs = 42;

    FirebaseRemoteConfigService();

    // ---- provider contract ----
    void Initialize() override { Service::Initialize(); }
    [[nodiscard]] bool Ready() const override { return Service::Ready(); }
    void WhenReady(Rigwright::ResultCallback callback) override {
        Service::WhenReady(std::move(callback));
    }
    /// The service's value converted to `type` (an enum as a 64-bit integer);
    /// the module's default after an abort. Throws when the value does not
    /// convert, with the key in the message; none (with an Error) for a key
    /// without a default.
    [[nodiscard]] std::optional<engine::Value> GetValue(RemoteValueType type,
                                                        const std::string& key) const override;

    void RegisterToModule() override;
    [[nodiscard]] const Utilities::ILog& Logger() const override { return *logger_; }
    /// The settings asset, loaded on first use (the built-in values without one).
    [[nodiscard]] std::shared_ptr<FirebaseRemoteConfigServiceConfig> ServiceConfig();

protected:
    void Initialize(Rigwright::ResultSetter setResult) override;

private:
    void OnBridgeReady(Result result);
    void OnTimeout();
    void Abort(const std::string& message);
    void StopListening();
    /// A routine, so that steps the engine outlives leave nothing behind.
    engine::Routine Configure();
    /// Logs and aborts for a step that threw.
    void StepFailed(const std::exception& e, const char* stepName);

    Utilities::Logger* logger_;
    bool abortActivation_ = false;
    bool firebaseDefaultConfigReady_ = false;
    Rigwright::ResultSetter initResult_;
    std::shared_ptr<FirebaseRemoteConfigServiceConfig> config_;
};

/// The default of `key` among the module's defaults; none, with the
/// providers' Error line on `logger`, when it has none.
[[nodiscard]] std::optional<engine::Value> DefaultOf(const Utilities::ILog& logger,
                                                     const std::string& key);

}  // namespace QuorvaleGames::SkyvaneModule
