/*
 * Opens the default preference store. Its save-on-change setting is taken from the inventory's
 * configuration at that moment, and is on when there is no configuration.
 */
#include "foundation/storage/PackrillDataStore.h"

#include "foundation/storage/Packrill.h"
#include "foundation/storage/PackrillConfig.h"

namespace QuorvaleGames::PackrillModule {

std::unique_ptr<HoardlyModule::Hoardly> DefaultDataStore::GetHoardly(
    HoardlyModule::HoardlyErrorHandler onError) {
    const auto config = Packrill::Config();
    const bool autoSave = config ? config->AutoSave : true;
    return HoardlyModule::Hoardly::Preferences(DefaultHoardlyID, std::move(onError), autoSave);
}

}  // namespace QuorvaleGames::PackrillModule
