#pragma once
// The analytics module's configuration asset ("Config/CountwiseConfig"):
// enabled, and how level and ad revenue event names are built (tag +
// formatted number).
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
    /// Ad revenue event names: the tag, then the threshold in its number format.
    std::string DefaultECPMEventTag = "ecpmGreaterThan";
    std::string DefaultECPMEventFormatter;
    std::string DefaultCumulativeRevenueEventTag = "cumulativeRevenueGreaterThan";
    std::string DefaultCumulativeRevenueEventFormatter;
    std::string DefaultCumulativeRevenueCountEventTag = "cumulativeRevenueCountGreaterThan";
    std::string DefaultCumulativeRevenueCountEventFormatter;
};

}  // namespace QuorvaleGames::CountwiseModule
