#include "services/Services.h"

#include "services/liveops/analytics/Countwise.h"
#include "services/liveops/bridges/QVFirebaseBridge.h"

namespace services {

void RegisterServicesTypes(engine::TypeRegistry& types) {
    types.Register<QuorvaleGames::CountwiseModule::CountwiseConfig>();
}

void RegisterServicesEarlyHooks(engine::LoadHooks& hooks) {
    QuorvaleGames::CountwiseModule::Countwise::AddLoadHooks(hooks);
}

void RegisterServicesLateHooks(engine::LoadHooks& hooks) {
    QuorvaleGames::Rigwright::QVFirebaseBridge::AddLoadHooks(hooks);
}

}  // namespace services
