#pragma once
// The ads module's configuration asset ("Config/AdhavenConfig"): enabled and
// the tester devices' advertising ids. Ads always need the network.

#include <string>
#include <vector>

#include "foundation/framework/ModuleConfig.h"

namespace QuorvaleGames::AdhavenModule {

class AdhavenConfig : public Rigwright::StoredModuleConfig<true> {
public:
    void Describe(engine::Describer& d) override;

    /// Advertising ids of the tester devices (exact, case-sensitive match).
    std::vector<std::string> TestDeviceIds;
};

}  // namespace QuorvaleGames::AdhavenModule
