#pragma once
// Shared part of the analytics back-ends: the Service base bound to the
// analytics module, its registration, and the start hooks the module drives.
// A back-end derives as
// `class XService : public AnalyticsBackend<XService>, public IXService`.

#include "foundation/framework/Service.h"
#include "services/liveops/analytics/Countwise.h"

namespace QuorvaleGames::CountwiseModule {

template <class TService>
class AnalyticsBackend
    : public Rigwright::Service<TService, Countwise, CountwiseConfig, CountwiseDebugger>,
      public virtual IAnalyticsService {
    using Base = Rigwright::Service<TService, Countwise, CountwiseConfig, CountwiseDebugger>;

public:
    void RegisterToModule() override { Countwise::RegisterService(Base::Instance()); }
    [[nodiscard]] bool Ready() const override { return Base::Ready(); }
    void StartService() override { Base::Initialize(); }
    void WhenServiceReady(Rigwright::ResultCallback callback) override {
        Base::WhenReady(std::move(callback));
    }
};

}  // namespace QuorvaleGames::CountwiseModule
