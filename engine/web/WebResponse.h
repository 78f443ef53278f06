#pragma once
// What a finished web transfer answered: the outcome kind, the status code,
// an error text, the body bytes and the response headers. A plain value.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Enum.h"

namespace engine {

/// How a transfer ended. A status of 400 or more is a protocol error; a body
/// that could not be received or decoded is a data-processing error.
enum class WebResult { InProgress, Success, ConnectionError, ProtocolError, DataProcessingError };

constexpr auto EnumNames(WebResult) {
    return std::array{EnumEntry<WebResult>{WebResult::InProgress, "InProgress"},
                      EnumEntry<WebResult>{WebResult::Success, "Success"},
                      EnumEntry<WebResult>{WebResult::ConnectionError, "ConnectionError"},
                      EnumEntry<WebResult>{WebResult::ProtocolError, "ProtocolError"},
                      EnumEntry<WebResult>{WebResult::DataProcessingError, "DataProcessingError"}};
}

struct WebHeader {
    std::string name;
    std::string value;
};

struct WebResponse {
    WebResult result = WebResult::InProgress;
    /// HTTP status; 200 for a file that was read, 404 for a missing one, 0 when nothing answered.
    long statusCode = 0;
    /// Empty on success.
    std::string error;
    /// The body as received (bytes; text is the same bytes read as UTF-8).
    std::string body;
    /// Headers of the final answer (after redirects), in arrival order.
    std::vector<WebHeader> headers;
    /// The address that answered, after redirects.
    std::string url;

    [[nodiscard]] bool Succeeded() const { return result == WebResult::Success; }
    [[nodiscard]] const std::string& text() const { return body; }
    /// The last header of that name, compared without case; none when absent.
    [[nodiscard]] std::optional<std::string> Header(std::string_view name) const;
};

}  // namespace engine
