#include "foundation/utilities/StringUtils.h"

#include "engine/core/Culture.h"

namespace {

/// Length of the UTF-8 sequence that starts with `lead` (1 for a stray byte).
std::size_t SequenceLength(unsigned char lead) {
    if (lead >= 0xF0 && lead < 0xF8) return 4;
    if (lead >= 0xE0) return lead < 0xF0 ? 3 : 1;
    if (lead >= 0xC0) return 2;
    return 1;
}

std::string_view CharAt(std::string_view text, std::size_t at) {
    const auto n = SequenceLength(static_cast<unsigned char>(text[at]));
    return text.substr(at, std::min(n, text.size() - at));
}

/// A letter is a character with distinct cases, or an ASCII letter.
bool IsLetter(std::string_view ch, const engine::Culture& culture) {
    if (ch.size() == 1) {
        const char c = ch.front();
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    }
    return culture.ToUpper(ch) != culture.ToLower(ch);
}

}  // namespace

std::string StringUtils::FirstCharToUpper(std::string_view input) {
    if (input.empty()) return {};
    const auto first = CharAt(input, 0);
    return engine::Culture::Current().ToUpper(first) + std::string(input.substr(first.size()));
}

std::string StringUtils::ToTitleCase(std::string_view title) {
    if (title.empty()) return {};
    const auto& culture = engine::Culture::Current();
    const std::string lower = culture.ToLower(title);
    std::string out;
    out.reserve(lower.size());
    bool inWord = false;
    bool afterApostrophe = false;
    for (std::size_t at = 0; at < lower.size();) {
        const auto ch = CharAt(lower, at);
        at += ch.size();
        if (IsLetter(ch, culture)) {
            // An apostrophe inside a word ("don't") does not start a new one.
            out += inWord || afterApostrophe ? std::string(ch) : culture.ToUpper(ch);
            inWord = true;
            afterApostrophe = false;
            continue;
        }
        afterApostrophe = inWord && ch == "'";
        inWord = false;
        out += ch;
    }
    return out;
}
