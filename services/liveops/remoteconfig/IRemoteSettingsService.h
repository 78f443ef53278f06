#pragma once
// The remote-settings provider contract: a back-end that the remote-settings
// module starts once and then asks for the current value of remote keys.
// WhenReady delivers the start's result once, at once when it has finished.
// Main thread only.

#include <optional>
#include <string>

#include "engine/core/Value.h"
#include "foundation/framework/IAsyncInitialize.h"
#include "services/liveops/remoteconfig/RemoteSetting.h"

namespace QuorvaleGames::SkyvaneModule {

class IRemoteSettingsService : public Rigwright::IAsyncInitialize {
public:
    /// Starts the provider; a second call only logs.
    virtual void Initialize() = 0;
    /// The provider has started successfully.
    [[nodiscard]] virtual bool Ready() const = 0;
    /// The provider's current value of `key` converted to `type` (an enum may
    /// come as any integer, a JSON field as text), or none when it has none.
    [[nodiscard]] virtual std::optional<engine::Value> GetValue(RemoteValueType type,
                                                                const std::string& key) const = 0;
};

}  // namespace QuorvaleGames::SkyvaneModule
