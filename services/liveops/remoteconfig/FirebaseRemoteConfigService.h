#pragma once
// The cloud remote-configuration provider of the remote-settings module. In
// this build it holds no remote values: its start answers Initialized at once
// and GetValue answers none, so every bound field keeps its own value.

#include <optional>
#include <string>

#include "foundation/framework/Service.h"
#include "foundation/runtime/Logger.h"
#include "services/liveops/remoteconfig/IRemoteSettingsService.h"
#include "services/liveops/remoteconfig/Skyvane.h"

namespace QuorvaleGames::SkyvaneModule {

class FirebaseRemoteConfigService : public Rigwright::Service<FirebaseRemoteConfigService, Skyvane,
                                                              SkyvaneConfig, SkyvaneDebugger>,
                                    public IRemoteSettingsService {
public:
    /// The name it registers under.
    static constexpr const char* Name = "FirebaseRemoteConfigService";

    FirebaseRemoteConfigService();

    // ---- provider contract ----
    void Initialize() override { Service::Initialize(); }
    [[nodiscard]] bool Ready() const override { return Service::Ready(); }
    void WhenReady(Rigwright::ResultCallback callback) override {
        Service::WhenReady(std::move(callback));
    }
    [[nodiscard]] std::optional<engine::Value> GetValue(RemoteValueType type,
                                                        const std::string& key) const override;

    void RegisterToModule() override;
    [[nodiscard]] const Utilities::ILog& Logger() const override { return *logger_; }

protected:
    void Initialize(Rigwright::ResultSetter setResult) override;

private:
    Utilities::Logger* logger_;
};

}  // namespace QuorvaleGames::SkyvaneModule
