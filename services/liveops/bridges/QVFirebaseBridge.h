#pragma once
// The cloud-SDK bridge: starts the cloud SDK (analytics, remote configuration
// and crash reporting live in it) once per run. Offline it fails at once and
// starts again when the network returns (the bridge base's rules). Once it
// has started, the attribution id becomes the crash reporter's user id when
// the attribution back-end starts with one.

#include <memory>

#include "engine/core/LoadHooks.h"
#include "engine/core/Routine.h"
#include "foundation/framework/SDKBridge.h"
#include "foundation/runtime/Logger.h"
#include "platform/cloud/CloudSdk.h"

namespace QuorvaleGames::Rigwright {

class QVFirebaseBridge : public SDKBridge<QVFirebaseBridge> {
public:
    QVFirebaseBridge();
    using SDKBridge::Initialize;

    [[nodiscard]] const Utilities::ILog& Logger() const override { return *logger_; }
    /// The SDK's default app object, once the dependency check succeeded.
    [[nodiscard]] platform::CloudApp* FirebaseApp() const { return firebaseApp_; }

    /// The load hook: runs right after the first scene, unconditionally.
    static void Init();
    static void AddLoadHooks(engine::LoadHooks& hooks);

protected:
    void Initialize(ResultSetter setResult) override;

private:
    /// A routine, so that a check the engine outlives leaves nothing behind.
    engine::Routine Start(ResultSetter setResult);

    Utilities::Logger* logger_;
    platform::CloudApp* firebaseApp_ = nullptr;
};

}  // namespace QuorvaleGames::Rigwright
