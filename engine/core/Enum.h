#pragma once
// Name tables for enums, so a member prints by name as it does in C#.
//
// The author of an enum E declares, in E's namespace, an ADL-found
//     constexpr auto EnumNames(E) { return std::array{engine::EnumEntry<E>{E::A, "A"}, ...}; }
// returning any range of EnumEntry<E> (std::array or std::span). Values missing from the
// table print as their number, as .NET does for undefined values.

#include <charconv>
#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

namespace engine {

template <class E>
struct EnumEntry {
    E value;
    std::string_view name;
};

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires(E e) {
    { *EnumNames(e).begin() } -> std::convertible_to<const EnumEntry<E>&>;
};

/// The member name of `value`, or its number as text when the table lacks it.
template <NamedEnum E>
[[nodiscard]] std::string EnumToString(E value);

/// Parses a member name (exact case, surrounding white space ignored) or a number.
/// Leaves `out` untouched and returns false when `text` is neither.
template <NamedEnum E>
[[nodiscard]] bool EnumTryParse(std::string_view text, E& out);

// ---------------------------------------------------------------------------

namespace detail {
inline std::string_view TrimAscii(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}
}  // namespace detail

template <NamedEnum E>
std::string EnumToString(E value) {
    for (const auto& entry : EnumNames(value)) {
        if (entry.value == value) return std::string(entry.name);
    }
    return std::to_string(static_cast<std::underlying_type_t<E>>(value));
}

template <NamedEnum E>
bool EnumTryParse(std::string_view text, E& out) {
    text = detail::TrimAscii(text);
    if (text.empty()) return false;
    for (const auto& entry : EnumNames(E{})) {
        if (entry.name == text) {
            out = entry.value;
            return true;
        }
    }
    if (text.front() == '+') {
        text.remove_prefix(1);
        if (text.empty() || text.front() == '-') return false;
    }
    std::underlying_type_t<E> number{};
    const auto* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, number);
    if (ec != std::errc{} || ptr != end) return false;
    out = static_cast<E>(number);
    return true;
}

}  // namespace engine
