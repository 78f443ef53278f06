#pragma once
// The device's advertising id in one call: the attribution SDK is asked and
// its answer, which arrives on the SDK's own thread, is handed to the
// main-thread queue before the caller's callback runs, so callers may log and
// touch engine objects in it.

#include <functional>
#include <string>

namespace QuorvaleGames::Rigwright {

class AdIdUtility {
public:
    using Callback = std::function<void(const std::string&)>;

    /// Main thread. Calls `callback` once, on the main thread, with the id text
    /// when the SDK answers (empty when the device has none); never when it
    /// does not answer.
    static void FetchAndDo(Callback callback);
};

}  // namespace QuorvaleGames::Rigwright
