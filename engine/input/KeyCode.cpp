/*
 * Translates between key codes and key names in both directions. Letters and digits are computed
 * as offsets from KeyCode::A and KeyCode::Alpha0, which requires those enum ranges to be
 * contiguous and in order; the other keys come from one table that both directions scan. Failure
 * is reported by value: no key for an unknown name, an empty view for an unnamed code.
 */
#include "engine/input/KeyCode.h"

#include <string>

namespace engine {
namespace {

// One table row. The name views a string literal, so KeyName can return it without a copy and it
// stays valid for the whole run.
struct NamedKey {
    KeyCode key;
    std::string_view name;
};

// Keys whose name is not a single letter or digit.
constexpr std::array kSpecialNames{
    NamedKey{KeyCode::Backspace, "backspace"},
    NamedKey{KeyCode::Tab, "tab"},
    NamedKey{KeyCode::Return, "return"},
    NamedKey{KeyCode::Pause, "pause"},
    NamedKey{KeyCode::Escape, "escape"},
    NamedKey{KeyCode::Space, "space"},
    NamedKey{KeyCode::Delete, "delete"},
    NamedKey{KeyCode::UpArrow, "up"},
    NamedKey{KeyCode::DownArrow, "down"},
    NamedKey{KeyCode::RightArrow, "right"},
    NamedKey{KeyCode::LeftArrow, "left"},
    NamedKey{KeyCode::Insert, "insert"},
    NamedKey{KeyCode::Home, "home"},
    NamedKey{KeyCode::End, "end"},
    NamedKey{KeyCode::PageUp, "page up"},
    NamedKey{KeyCode::PageDown, "page down"},
    NamedKey{KeyCode::F1, "f1"},
    NamedKey{KeyCode::F2, "f2"},
    NamedKey{KeyCode::F3, "f3"},
    NamedKey{KeyCode::F4, "f4"},
    NamedKey{KeyCode::F5, "f5"},
    NamedKey{KeyCode::F6, "f6"},
    NamedKey{KeyCode::F7, "f7"},
    NamedKey{KeyCode::F8, "f8"},
    NamedKey{KeyCode::F9, "f9"},
    NamedKey{KeyCode::F10, "f10"},
    NamedKey{KeyCode::F11, "f11"},
    NamedKey{KeyCode::F12, "f12"},
    NamedKey{KeyCode::RightShift, "right shift"},
    NamedKey{KeyCode::LeftShift, "left shift"},
    NamedKey{KeyCode::RightControl, "right ctrl"},
    NamedKey{KeyCode::LeftControl, "left ctrl"},
    NamedKey{KeyCode::RightAlt, "right alt"},
    NamedKey{KeyCode::LeftAlt, "left alt"},
    NamedKey{KeyCode::Mouse0, "mouse 0"},
    NamedKey{KeyCode::Mouse1, "mouse 1"},
    NamedKey{KeyCode::Mouse2, "mouse 2"},
};

// A character's index here must equal its key's offset from KeyCode::A, and likewise for the
// digits and Alpha0.
constexpr std::string_view kLetters = "abcdefghijklmnopqrstuvwxyz";
constexpr std::string_view kDigits = "0123456789";

}  // namespace

// Matching is exact and case-sensitive, so "A" and "Escape" find nothing, while "c" gives
// KeyCode::A + 2.
std::optional<KeyCode> KeyFromName(std::string_view name) {
    if (name.size() == 1) {
        const char c = name.front();
        if (c >= 'a' && c <= 'z')
            return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (c - 'a'));
        if (c >= '0' && c <= '9')
            return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (c - '0'));
    }
    // A single character that is neither a lowercase letter nor a digit also gets here, but
    // matches nothing because the table's names are all longer.
    for (const auto& entry : kSpecialNames)
        if (entry.name == name) return entry.key;
    return std::nullopt;
}

std::string_view KeyName(KeyCode key) {
    const int code = static_cast<int>(key);
    // The result is a one-character view into kLetters. It is not null-terminated, so use its size
    // rather than treating data() as a C string; the digit case below is the same.
    if (key >= KeyCode::A && key <= KeyCode::Z)
        return kLetters.substr(static_cast<std::size_t>(code - static_cast<int>(KeyCode::A)), 1);
    if (key >= KeyCode::Alpha0 && key <= KeyCode::Alpha9)
        return kDigits.substr(static_cast<std::size_t>(code - static_cast<int>(KeyCode::Alpha0)),
                              1);
    for (const auto& entry : kSpecialNames)
        if (entry.key == key) return entry.name;
    return {};
}

}  // namespace engine
