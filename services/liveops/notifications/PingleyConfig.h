#pragma once
// The local notifications module's configuration asset ("Config/PingleyConfig"):
// enabled and the hours of the day in which notifications may fire.
// Notifications start offline too.

#include "foundation/framework/ModuleConfig.h"

namespace QuorvaleGames::PingleyModule {

class PingleyConfig : public Rigwright::StoredModuleConfig<false> {
public:
    void Describe(engine::Describer& d) override;

    /// Hours of the day (fractions allowed); the bounds themselves are valid.
    float timeRangeStart = 7.0F;
    float timeRangeEnd = 22.0F;
};

}  // namespace QuorvaleGames::PingleyModule
