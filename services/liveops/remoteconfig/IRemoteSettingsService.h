#pragma once
// The remote-settings provider contract: a back-end that the remote-settings
// module starts once and then asks for the current value of remote keys.
// WhenReady delivers the start's result once, at once when it has finished.
// Main thread only.

#include <optional>
#include <string>

#include "engine/core/Value.h"
#include "foundation/framework/IAsyncInitialize.h"

namespace QuorvaleGames::SkyvaneModule {

class IRemoteSettingsService : public Rigwright::IAsyncInitialize {
public:
    /// Starts the provider; a second call only logs.
    virtual void Initialize() = 0;
    /// The provider has started successfully.
    [[nodiscard]] virtual bool Ready() const = 0;
    /// The provider's current value of `key`, or none when it has none.
    [[nodiscard]] virtual std::optional<engine::Value> GetValue(const std::string& key) const = 0;
};

}  // namespace QuorvaleGames::SkyvaneModule
