/*
 * Keeps dates in the preference store as strings: writing turns the date into a number and then
 * text, and reading reverses both steps. If either step fails the result is no value plus a
 * warning, while empty text gives no value silently.
 */
#include "engine/core/SavedKey.h"

#include <charconv>
#include <cstdint>

#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

std::optional<DateTime> KeyCodec<KeyEncoding::Date>::Read(std::string_view key, std::nullopt_t,
                                                          std::string_view owner) {
    const std::string text = Preferences::GetString(key, "");
    if (text.empty()) return std::nullopt;
    std::int64_t binary = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), binary);
    // from_chars accepts a leading number: "12x" parses as 12 with `end` at the x, so the end is
    // checked too.
    if (error == std::errc() && end == text.data() + text.size()) {
        try {
            return DateTime::FromBinary(binary, Time::UtcOffset());
        } catch (const Exception&) {
            // Falls through to the warning: a number, but no date.
        }
    }
    Log(LogType::Warning,
        "Saved date \"" + std::string(key) + "\" is not a valid date: \"" + text + "\"",
        std::string(owner));
    return std::nullopt;
}

void KeyCodec<KeyEncoding::Date>::Write(std::string_view key, const DateTime& value) {
    Preferences::SetString(key, std::to_string(value.ToBinary(Time::UtcOffset())));
}

}  // namespace engine
