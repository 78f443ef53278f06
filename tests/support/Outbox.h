#pragma once
// Reading back what the analytics SDK stand-ins were handed.

#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace testing_support {

/// The JSON lines ({"event", "params"}) the SDK's stand-in has written so far.
[[nodiscard]] std::vector<nlohmann::json> Outbox(const std::string& sdk);
/// Just the event names, in order.
[[nodiscard]] std::vector<std::string> OutboxEvents(const std::string& sdk);

}  // namespace testing_support
