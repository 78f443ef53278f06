#include "foundation/storage/PackrillConfig.h"

namespace QuorvaleGames::PackrillModule {

void PackrillConfig::Describe(engine::Describer& d) {
    ModuleConfig::Describe(d);
    d.Field("Enabled", enabled).Field("itemDatabase", itemDatabase).Field("AutoSave", AutoSave);
}

}  // namespace QuorvaleGames::PackrillModule
