#pragma once
// .NET composite formatting: "{index[,alignment][:format]}" items filled from boxed
// arguments, with "{{" and "}}" for literal braces. Numbers take the .NET standard
// (C D E F G N P R X, with a precision) and custom ("#,##0.00", "0.##", "0%", sections split
// by ';') formats; dates and durations take their own formats. Separators and patterns come
// from the culture given (invariant unless the caller passes one).
//
// Texts follow the engine's scripting runtime (Mono), not current .NET. A double is first
// rounded to 15 significant digits and a float to 7, half away from zero on the exact
// binary value; every format starts from those digits (1.005 "F2" -> "1.01", 16777216f "N0"
// -> "16,777,220", 0.1 + 0.2 -> "0.3"). Only "E" and "G" asking for more digits reach
// further, up to 17 (float: 9); "R" takes 17 (9) where 15 (7) would not read back
// (float.MaxValue "R" -> "3.40282347E+38"). A negative number that rounds to zero prints
// without its sign ("0", "0.00"). Alignment counts UTF-16 units, as .NET does.

#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "engine/core/Culture.h"
#include "engine/core/Value.h"

namespace foundation {

/// Formats `format` with `args`. Malformed items throw engine::FormatException with .NET's
/// messages ("Input string was not in a correct format.", or the index message for an index
/// outside `args`).
[[nodiscard]] std::string Format(std::string_view format, std::span<const engine::Value> args,
                                 const engine::Culture& culture = engine::Culture::Invariant());

/// Convenience: each argument is boxed as an engine::Value; invariant culture.
template <class... Args>
requires(std::is_constructible_v<engine::Value, Args&&>&&...) [[nodiscard]] std::string
    Format(std::string_view format, Args&&... args);

/// As above, with a culture (C#'s string.Format(provider, ...)).
template <class... Args>
requires(std::is_constructible_v<engine::Value, Args&&>&&...) [[nodiscard]] std::string
    Format(const engine::Culture& culture, std::string_view format, Args&&... args);

/// One value with one item format ("N2", "yyyy-MM-dd", "" for the default text).
/// An invalid format throws engine::FormatException.
[[nodiscard]] std::string FormatValue(const engine::Value& value, std::string_view format,
                                      const engine::Culture& culture);

/// Default invariant text: 15 significant digits of a double, 7 of a float.
[[nodiscard]] std::string ToStringInvariant(double value);
[[nodiscard]] std::string ToStringInvariant(float value);
[[nodiscard]] std::string ToStringInvariant(long long value);

// ---------------------------------------------------------------------------------------

template <class... Args>
requires(std::is_constructible_v<engine::Value, Args&&>&&...) std::string
    Format(std::string_view format, Args&&... args) {
    const engine::Value boxed[sizeof...(Args) + 1] = {engine::Value(std::forward<Args>(args))...};
    return Format(format, std::span<const engine::Value>(boxed, sizeof...(Args)),
                  engine::Culture::Invariant());
}

template <class... Args>
requires(std::is_constructible_v<engine::Value, Args&&>&&...) std::string
    Format(const engine::Culture& culture, std::string_view format, Args&&... args) {
    const engine::Value boxed[sizeof...(Args) + 1] = {engine::Value(std::forward<Args>(args))...};
    return Format(format, std::span<const engine::Value>(boxed, sizeof...(Args)), culture);
}

}  // namespace foundation
