/*
 * Describes the catalogue and the save switch, after the fields that the base configuration
 * describes itself.
 */
#include "foundation/storage/PackrillConfig.h"

namespace QuorvaleGames::PackrillModule {

void PackrillConfig::Describe(engine::Describer& d) {
    StoredModuleConfig::Describe(d);
    d.Field("itemDatabase", itemDatabase).Field("AutoSave", AutoSave);
}

}  // namespace QuorvaleGames::PackrillModule
