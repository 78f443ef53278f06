#pragma once
// Stand-in of the analytics SDKs: every event an SDK is handed is appended as
// one JSON line to "analytics-<sdk>.jsonl" in the data folder, so that what
// the game sends can be read back; parameters keep their order. A file does
// not grow without end over many runs: at its first append of a run it is cut
// to its newest whole lines within KeepBytes; within a run lines are only
// appended. Main thread only.

#include <cstdint>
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

    /// The most an outbox keeps of earlier runs.
    static constexpr std::uintmax_t KeepBytes = 1024 * 1024;
};

}  // namespace platform
