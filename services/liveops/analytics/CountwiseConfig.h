#pragma once
// The analytics module's configuration asset ("Config/CountwiseConfig"):
// enabled, and how level event names are built (tag + formatted level).
// Analytics always needs the network.

#include <string>

#include "foundation/framework/ModuleConfig.h"

namespace QuorvaleGames::CountwiseModule {

class CountwiseConfig : public Rigwright::StoredModuleConfig<true> {
public:
    void Describe(engine::Describer& d) override;

    /// Leads every level event name.
    std::string DefaultLevelEventTag = "level_";
    /// Composite format of the level number ({0}).
    std::string DefaultLevelEventFormatter = "{0}";
};

}  // namespace QuorvaleGames::CountwiseModule
