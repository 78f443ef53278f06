#pragma once
// The required-update gate's configuration asset ("Config/GatewardenConfig"):
// the lowest accepted application version, whether the update is forced, and
// the store pages. The gate always needs the network.

#include <string>

#include "foundation/framework/ModuleConfig.h"

namespace QuorvaleGames::GatewardenModule {

class GatewardenConfig : public Rigwright::StoredModuleConfig<true> {
public:
    void Describe(engine::Describer& d) override;

    /// The popup offers only the update.
    bool forceUpdate = false;
    /// Lowest accepted application version (dotted numbers); empty: none.
    std::string minimumVersion;
    std::string appStoreLink;
    std::string playStoreLink;
};

}  // namespace QuorvaleGames::GatewardenModule
