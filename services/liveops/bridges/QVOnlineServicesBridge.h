#pragma once
// The online-services bridge: starts the engine vendor's online services once
// per run, in the "production" environment, from the main-thread queue. It
// waits for no consent and nothing waits for it. Once started it hands the
// attribution id to the services as their external user id, when the
// attribution back-end starts with one. Offline it fails at once and starts
// again when the network returns (the bridge base's rules). Main thread only.

#include "engine/core/LoadHooks.h"
#include "engine/core/Routine.h"
#include "foundation/framework/SDKBridge.h"
#include "foundation/runtime/Logger.h"

namespace QuorvaleGames::Rigwright {

class QVOnlineServicesBridge : public SDKBridge<QVOnlineServicesBridge> {
public:
    static constexpr const char* EnvironmentName = "production";

    QVOnlineServicesBridge();
    using SDKBridge::Initialize;

    [[nodiscard]] const Utilities::ILog& Logger() const override { return *logger_; }

    /// The load hook: runs right after the first scene, unconditionally.
    static void Init();
    static void AddLoadHooks(engine::LoadHooks& hooks);

protected:
    void Initialize(ResultSetter setResult) override;

private:
    engine::Routine Start(ResultSetter setResult);

    Utilities::Logger* logger_;
};

}  // namespace QuorvaleGames::Rigwright
