#pragma once
// The mediation-service contract of the ads module: the one advertising
// back-end the module holds and starts. A service answers its start through
// WhenReady, once, with Initialized or FailedToInitialize, at once when the
// start has already finished. Its ad units and their handlers arrive with the
// ad kinds. Main thread only: a service whose SDK answers on another thread
// hands the answer to the main thread first.

#include <string>

#include "foundation/framework/IAsyncInitialize.h"

namespace QuorvaleGames::AdhavenModule {

class IMediationService : public Rigwright::IAsyncInitialize {
public:
    /// The service has started successfully.
    [[nodiscard]] virtual bool Ready() const = 0;
    [[nodiscard]] virtual std::string SDKVersion() const = 0;
    /// Starts the service; called once per module start.
    virtual void Initialize() = 0;
    /// Opens the service's own diagnostic screen.
    virtual void OpenDebugMenu() = 0;
};

}  // namespace QuorvaleGames::AdhavenModule
