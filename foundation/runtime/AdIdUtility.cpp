#include "foundation/runtime/AdIdUtility.h"

#include <utility>

#include "foundation/runtime/MainThreadDispatcher.h"
#include "platform/attribution/AttributionSdk.h"

namespace QuorvaleGames::Rigwright {

void AdIdUtility::FetchAndDo(Callback callback) {
    if (!callback) return;
    // Taken here, on the main thread, so the SDK's thread never makes the dispatcher.
    auto dispatcher = MainThreadDispatcher::Instance();
    if (!dispatcher) return;  // the application is quitting
    platform::AttributionSdk::RequestAdvertisingId(
        [dispatcher, callback = std::move(callback)](const std::string& id) {
            dispatcher->Enqueue([callback, id] { callback(id); });
        });
}

}  // namespace QuorvaleGames::Rigwright
