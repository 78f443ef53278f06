/*
 * Turns dotted text into a list of ints and orders such lists. Parse is the gate: it returns a
 * version only after the whole text has passed, so ToString and the comparison rely on two to four
 * non-negative parts.
 */
#include "foundation/utilities/AppVersion.h"

#include <charconv>
#include <compare>

namespace QuorvaleGames::GameUtilities {

std::optional<AppVersion> AppVersion::Parse(std::string_view text) {
    std::vector<int> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t dot = text.find('.', start);
        const std::string_view part = text.substr(
            start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
        // An empty part catches "", "1..2" and "1."; the size test refuses a fifth part before it
        // is read.
        if (part.empty() || parts.size() == 4) return std::nullopt;
        int value = 0;
        const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
        // from_chars accepts a leading '-'; versions have none.
        if (error != std::errc{} || end != part.data() + part.size() || part.front() == '-')
            return std::nullopt;
        parts.push_back(value);
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    if (parts.size() < 2) return std::nullopt;
    return AppVersion(std::move(parts));
}

std::string AppVersion::ToString() const {
    std::string text;
    for (std::size_t i = 0; i < parts_.size(); ++i) {
        if (i > 0) text += '.';
        text += std::to_string(parts_[i]);
    }
    return text;
}

std::strong_ordering operator<=>(const AppVersion& a, const AppVersion& b) {
    for (std::size_t i = 0; i < 4; ++i) {
        // Parsed parts are never negative, so -1 ranks an absent part below 0: 1.0 against 1.0.0
        // compares -1 with 0 at the third part.
        const int x = i < a.parts_.size() ? a.parts_[i] : -1;
        const int y = i < b.parts_.size() ? b.parts_[i] : -1;
        if (x != y) return x <=> y;
    }
    return std::strong_ordering::equal;
}

}  // namespace QuorvaleGames::GameUtilities
