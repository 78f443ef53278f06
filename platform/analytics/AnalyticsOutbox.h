#pragma once
// Stand-in of the analytics SDKs: every event an SDK is handed is appended as
// one JSON line to "analytics-<sdk>.jsonl" in the data folder, so that what
// the game sends can be read back; parameters keep their order. Main thread only.

#include <string>
#include <string_view>

#include "engine/core/OrderedMap.h"
#include "engine/core/Value.h"

namespace platform {

using AnalyticsFields = engine::OrderedMap<std::string, engine::Value>;

class AnalyticsOutbox {
public:
    /// Appends {"event": event, "params": {...}} to the SDK's file. Write
    /// failures are logged and the event is dropped (the game goes on).
    static void Append(std::string_view sdk, std::string_view event, const AnalyticsFields& params);
    /// The file of `sdk` in the data folder.
    [[nodiscard]] static std::string FileName(std::string_view sdk);
};

}  // namespace platform
