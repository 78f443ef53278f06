/*
 * Implements the boxed value: construction, checked conversion, equality, hashing and text. Most
 * operations visit the variant in data_ and choose a branch by the held type, and Hash has to
 * follow every rule of equality that Equals sets. Floating point text takes a longer path:
 * RoundedDigits yields decimal digits and a scale, by a cheap search for a short decimal or else
 * from the exact expansion, and FloatingToString then lays them out with the culture's symbols.
 */
#include "engine/core/Value.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <functional>
#include <iterator>
#include <limits>

namespace engine {
namespace {

/// How many significant digits the exact decimal expansion of finite, non-zero `value` has
/// (at most one more): m * 2^e with m odd has exactly -e fraction digits when e < 0.
int ExactDigitCount(double value) {
    // The value must be non-zero, or the shift loop below would not end. For 0.75, frexp gives
    // 0.75 and exponent 0, so the mantissa starts as 3 * 2^51 with e = -53; 51 shifts leave 3 *
    // 2^-2, which has two fraction digits.
    int exponent = 0;
    const double fraction = std::frexp(std::abs(value), &exponent);
    auto mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 53));
    int e = exponent - 53;
    while ((mantissa & 1) == 0) {
        mantissa >>= 1;
        ++e;
    }
    // Below 0.1 this is negative and takes the leading zeros off the fraction digits. For 2^-9 =
    // 0.001953125 it is -2, so the sum is -2 + 9 + 1 = 8 for 7 real digits; the surplus digit
    // prints as 0.
    const int wholeDigits = static_cast<int>(std::floor(std::log10(std::abs(value)))) + 1;
    const int digits = wholeDigits + (e < 0 ? -e : 0) + 1;
    // Every double's expansion has at most 767 significant digits.
    return std::clamp(digits, 1, 767);
}

/// The digits of a double that is a decimal of at most 15 significant digits
/// (0.25, 1.5, 1e-3: most values a game writes), found without the exact
/// expansion, which costs several times more. Such a decimal is the only one of
/// at most 15 digits that reads back as the value, and it lies far closer to the
/// value than half a unit of its last digit, so rounding the value to as many
/// digits or more (up to 15) gives it back. False for any other value.
bool ShortDecimal(double magnitude, DecimalDigits& out) {
    // The table stops at 1e22 because that is the largest power of ten a double holds exactly, so
    // the division below rounds only once.
    constexpr double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                 1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    constexpr double kLimit = 1e15;  // 15 digits
    // Written as a negated range so that NaN fails it too.
    if (!(magnitude >= 1e-7 && magnitude < kLimit)) return false;
    // The smallest k that reads back wins. For 0.25, k = 0 gives 0, k = 1 gives 2 (0.2, no match)
    // and k = 2 gives 25, which divides back to 0.25.
    for (int k = 0; k < static_cast<int>(std::size(kPow10)); ++k) {
        // Both roundings together stay far below one half, so `scaled` rounds to
        // the integer a k-decimal form would have; the division checks it reads back.
        const double scaled = std::nearbyint(magnitude * kPow10[k]);
        // A larger k only makes the scaled value larger, so the search can stop here.
        if (scaled >= kLimit) return false;
        if (scaled / kPow10[k] != magnitude) continue;
        char buf[24];
        const auto r = std::to_chars(buf, buf + sizeof buf, static_cast<std::uint64_t>(scaled));
        out.digits.assign(buf, r.ptr);
        while (!out.digits.empty() && out.digits.back() == '0') out.digits.pop_back();
        // Uses the length before trailing zeros were stripped: 1500 has k = 0 and 4 characters,
        // giving digits "15" and scale 4, that is 0.15 * 10^4.
        out.scale = static_cast<int>(r.ptr - buf) - k;
        return true;
    }
    return false;
}

/// Keeps `count` digits, rounding half away from zero; drops trailing zeros.
void RoundHalfAway(DecimalDigits& d, int count) {
    auto keep = static_cast<size_t>(std::max(0, count));
    // Looking at one digit is enough to round, provided the digits are the exact expansion. A run
    // of nines before the cut is dropped and the carry goes to the digit in front: "1996" kept to
    // 3 becomes "2" with the same scale.
    if (keep < d.digits.size() && d.digits[keep] >= '5') {
        while (keep > 0 && d.digits[keep - 1] == '9') --keep;
        // All kept digits were nines, or none were kept, so the carry makes a new leading digit:
        // 0.999 to 2 digits becomes "1" with scale 1.
        if (keep == 0) {
            d.digits = "1";
            ++d.scale;
            return;
        }
        ++d.digits[keep - 1];
    }
    d.digits.resize(std::min(keep, d.digits.size()));
    while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
    if (d.digits.empty()) d.scale = 0;
}

// Lays out the rounded digits, with `significant` serving both as the precision and as the largest
// scale that fixed notation allows. NaN and infinities leave early with the culture's symbols,
// since they have no digits.
template <class F>
std::string FloatingToString(F value, int significant, const Culture& culture) {
    const NumberFormat& nf = culture.Number();
    if (std::isnan(value)) return nf.nanSymbol;
    if (std::isinf(value)) return value > 0 ? nf.positiveInfinity : nf.negativeInfinity;

    const DecimalDigits d = RoundedDigits(static_cast<double>(value), significant);
    const int maxDigits = significant;
    std::string out;
    // A negative value that rounds to zero prints without its sign, as the runtime does.
    if (value < 0 && !d.digits.empty()) out += nf.negativeSign;
    int digPos = d.scale;
    // With 15 digits, 123456789012345 has scale 15 and stays fixed, while 1e15 has scale 16 and
    // prints as 1E+15. At the small end 0.0001 has scale -3 and stays fixed, while 0.00001 has
    // scale -4 and prints as 1E-05.
    const bool scientific = !d.digits.empty() && (digPos > maxDigits || digPos < -3);
    if (scientific) digPos = 1;
    size_t next = 0;
    if (digPos > 0) {
        // Zeros fill the places after the digits run out, so "15" with scale 4 prints as 1500.
        for (; digPos > 0; --digPos) out += next < d.digits.size() ? d.digits[next++] : '0';
    } else {
        out += '0';
    }
    // A negative scale stands for zeros between the separator and the first digit: "1" with scale
    // -3 prints as 0.0001. Whole numbers and zero get no separator.
    if (next < d.digits.size() || digPos < 0) {
        out += nf.decimalSeparator;
        for (; digPos < 0; ++digPos) out += '0';
        out.append(d.digits, next);
    }
    if (scientific) {
        // The scale counts from 0.digits but scientific text has one digit before the separator,
        // so the exponent is one less: "15" with scale -6 prints as 1.5E-07.
        const int exponent = d.scale - 1;
        out += 'E';
        out += exponent < 0 ? nf.negativeSign : nf.positiveSign;
        const std::string e = std::to_string(std::abs(exponent));
        if (e.size() < 2) out += '0';
        out += e;
    }
    return out;
}

template <class I>
std::string IntegerToString(I value, const Culture& culture) {
    if constexpr (std::is_signed_v<I>) {
        if (value < 0) {
            // Negates in unsigned arithmetic, because the smallest signed value has no positive
            // counterpart: for int32 -2147483648 this gives 2147483648 without overflow.
            const auto magnitude = static_cast<std::make_unsigned_t<I>>(0) -
                                   static_cast<std::make_unsigned_t<I>>(value);
            return culture.Number().negativeSign + std::to_string(magnitude);
        }
    }
    return std::to_string(value);
}

size_t Mix(size_t seed, size_t value) {
    return seed ^ (value + 0x9E3779B97F4A7C15ULL + (seed << 6) + (seed >> 2));
}

// Values that Value::Equals calls equal must hash alike, so NaNs with different bits and the two
// zeros are folded before std::hash sees them.
template <class F>
size_t FloatingHash(F value) {
    if (std::isnan(value)) return 0x7FF8;  // every NaN equals every other
    if (value == 0) return 0;              // +0 equals -0
    return std::hash<F>{}(value);
}

}  // namespace

// The pointer test is a shortcut; the name test accepts two separate EnumType objects that
// describe the same enum. When the pointers differ, both must be non-null.
bool EnumValue::SameType(const EnumValue& other) const {
    return type == other.type || type->qualifiedName == other.type->qualifiedName;
}

Value::Value(const char* v) {
    if (v != nullptr) data_ = std::string(v);
}

// A null pointer leaves data_ at its first alternative, so IsNull needs to test only the variant
// index.
Value::Value(ListPtr list) {
    if (list) data_ = std::move(list);
}

Value::Value(RecordPtr record) {
    if (record) data_ = std::move(record);
}

Value Value::MakeList(ValueList items) {
    return Value(std::make_shared<ValueList>(std::move(items)));
}

Value Value::MakeRecord(ValueRecord fields) {
    return Value(std::make_shared<ValueRecord>(std::move(fields)));
}

// Stores the address of `type`, not a copy, so the EnumType must outlive this Value and its
// copies. The objects from EnumTypeOf are static and meet this.
Value Value::MakeEnum(const EnumType& type, std::int64_t number) {
    return Value(EnumValue{&type, number});
}

// These are the kinds AsDouble accepts. AsInt64 takes fewer: it refuses float, double and a uint64
// that does not fit.
bool Value::IsNumeric() const {
    switch (Kind()) {
        case ValueKind::Int32:
        case ValueKind::Int64:
        case ValueKind::UInt64:
        case ValueKind::Float:
        case ValueKind::Double:
        case ValueKind::Enum:
            return true;
        default:
            return false;
    }
}

std::string_view Value::KindTypeName(ValueKind kind) {
    switch (kind) {
        case ValueKind::Null:
            return "null";
        case ValueKind::Bool:
            return "System.Boolean";
        case ValueKind::Int32:
            return "System.Int32";
        case ValueKind::Int64:
            return "System.Int64";
        case ValueKind::UInt64:
            return "System.UInt64";
        case ValueKind::Float:
            return "System.Single";
        case ValueKind::Double:
            return "System.Double";
        case ValueKind::String:
            return "System.String";
        case ValueKind::DateTime:
            return "System.DateTime";
        case ValueKind::TimeSpan:
            return "System.TimeSpan";
        case ValueKind::Enum:
            return "System.Enum";
        case ValueKind::List:
            return "System.Collections.Generic.List`1[System.Object]";
        case ValueKind::Record:
            return "System.Collections.Generic.Dictionary`2[System.String,System.Object]";
    }
    return "System.Object";
}

// KindTypeName knows only the kind and would answer "System.Enum" for an enum, so the member's own
// type is asked first.
std::string Value::TypeName() const {
    if (const auto* e = std::get_if<EnumValue>(&data_)) return std::string(e->type->shortName);
    return std::string(KindTypeName(Kind()));
}

// Does not return, which lets the failing branches of AsDouble and AsInt64 end without a return
// statement.
void Value::ThrowCast(std::string_view targetType) const {
    if (IsNull()) {
        throw InvalidCastException("Unable to cast a null object to type '" +
                                   std::string(targetType) + "'.");
    }
    throw InvalidCastException("Unable to cast object of type '" + TypeName() + "' to type '" +
                               std::string(targetType) + "'.");
}

double Value::AsDouble() const {
    return std::visit(
        [this](const auto& v) -> double {
            using T = std::decay_t<decltype(v)>;
            // bool counts as arithmetic in C++ and has to be excluded by name. Integers beyond
            // 2^53 may lose their low bits: 9007199254740993 becomes 9007199254740992.
            if constexpr (std::is_arithmetic_v<T> && !std::is_same_v<T, bool>) {
                return static_cast<double>(v);
            } else if constexpr (std::is_same_v<T, EnumValue>) {
                return static_cast<double>(v.number);
            } else {
                ThrowCast("System.Double");
            }
        },
        data_);
}

std::int64_t Value::AsInt64() const {
    return std::visit(
        [this](const auto& v) -> std::int64_t {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::int32_t> || std::is_same_v<T, std::int64_t>) {
                return v;
            } else if constexpr (std::is_same_v<T, std::uint64_t>) {
                // Tested before the cast, which would otherwise turn 9223372036854775808 into a
                // negative number.
                if (v > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
                    throw InvalidCastException(
                        "Value was either too large or too small for an "
                        "Int64.");
                }
                return static_cast<std::int64_t>(v);
            } else if constexpr (std::is_same_v<T, EnumValue>) {
                return v.number;
            } else {
                ThrowCast("System.Int64");
            }
        },
        data_);
}

bool Value::Equals(const Value& other) const {
    // Besides separating the kinds, this guarantees that std::get<T> below finds the same
    // alternative in `other`.
    if (data_.index() != other.data_.index()) return false;
    return std::visit(
        [&other](const auto& a) -> bool {
            using T = std::decay_t<decltype(a)>;
            const T& b = std::get<T>(other.data_);
            if constexpr (std::is_floating_point_v<T>) {
                // NaN compares unequal to itself, so the second test is what makes two NaNs equal.
                return a == b || (std::isnan(a) && std::isnan(b));
            } else if constexpr (std::is_same_v<T, EnumValue>) {
                return a.number == b.number && a.SameType(b);
            } else if constexpr (std::is_same_v<T, std::monostate>) {
                return true;
            } else {
                return a == b;  // shared pointers compare by identity
            }
        },
        data_);
}

size_t Value::Hash() const {
    const size_t kind = data_.index();
    // The kind seeds the hash because values of different kinds are unequal, even an int32 1 and
    // an int64 1.
    return Mix(kind, std::visit(
                         [](const auto& v) -> size_t {
                             using T = std::decay_t<decltype(v)>;
                             if constexpr (std::is_floating_point_v<T>) {
                                 return FloatingHash(v);
                             } else if constexpr (std::is_same_v<T, std::monostate>) {
                                 return 0;
                             } else if constexpr (std::is_same_v<T, DateTime> ||
                                                  std::is_same_v<T, TimeSpan>) {
                                 // Equals uses these types' own ==, so two values it calls equal
                                 // must have equal Ticks for the hash to agree.
                                 return std::hash<std::int64_t>{}(v.Ticks());
                             } else if constexpr (std::is_same_v<T, EnumValue>) {
                                 // Hashes the type's name and not its address, because SameType
                                 // can match two different EnumType objects.
                                 return Mix(std::hash<std::string_view>{}(v.type->qualifiedName),
                                            std::hash<std::int64_t>{}(v.number));
                             } else {
                                 // For lists and records this hashes the pointer, in line with
                                 // equality by identity, so changing the contents does not change
                                 // the hash.
                                 return std::hash<T>{}(v);
                             }
                         },
                         data_));
}

// Null gives an empty string, and a list or record gives its type name, not its contents. The
// culture reaches only numbers and DateTime.
std::string Value::ToString(const Culture& culture) const {
    return std::visit(
        [this, &culture](const auto& v) -> std::string {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>) {
                // The order of these tests matters for bool: it is also an integral type and would
                // print as 1 or 0 if the integer branch came first.
                return {};
            } else if constexpr (std::is_same_v<T, bool>) {
                return v ? "True" : "False";
            } else if constexpr (std::is_integral_v<T>) {
                return IntegerToString(v, culture);
            } else if constexpr (std::is_same_v<T, float>) {
                return SingleToString(v, culture);
            } else if constexpr (std::is_same_v<T, double>) {
                return DoubleToString(v, culture);
            } else if constexpr (std::is_same_v<T, std::string>) {
                return v;
            } else if constexpr (std::is_same_v<T, DateTime>) {
                return v.ToString("G", culture);
            } else if constexpr (std::is_same_v<T, TimeSpan>) {
                return v.ToString();
            } else if constexpr (std::is_same_v<T, EnumValue>) {
                return v.ToString();
            } else {
                return TypeName();
            }
        },
        data_);
}

DecimalDigits RoundedDigits(double value, int significant) {
    DecimalDigits d;
    if (value == 0 || !std::isfinite(value)) return d;
    // A short decimal is used only when it needs no further rounding. 1.005 gives "1005", and
    // cutting that to 3 digits would round up to 1.01, though the binary value lies just below
    // 1.005 and must give 1.00.
    if (significant <= 15 && ShortDecimal(std::abs(value), d) &&
        static_cast<int>(d.digits.size()) <= significant)
        return d;
    // The search may have filled d with too many digits, so it starts afresh.
    d = DecimalDigits{};
    // Room for 767 digits, the point and an exponent such as "e-308", 773 characters in all.
    char buf[800];
    // The precision counts digits after the point, hence one less than the digit count. Printing
    // the full expansion leaves the only rounding to RoundHalfAway.
    const auto r = std::to_chars(buf, buf + sizeof buf, std::abs(value),
                                 std::chars_format::scientific, ExactDigitCount(value) - 1);
    const std::string_view text(buf, static_cast<size_t>(r.ptr - buf));
    const size_t e = text.find('e');
    for (char c : text.substr(0, e)) {
        if (c != '.') d.digits += c;
    }
    int exponent = 0;
    std::string_view exp = text.substr(e + 1);
    // std::from_chars does not accept a leading plus sign, which to_chars writes for exponents of
    // zero and above.
    if (!exp.empty() && exp.front() == '+') exp.remove_prefix(1);
    std::from_chars(exp.data(), exp.data() + exp.size(), exponent);
    // The text has one digit before the point and DecimalDigits has none: 1.5e+02 becomes "15"
    // with scale 3.
    d.scale = exponent + 1;
    RoundHalfAway(d, significant);
    return d;
}

std::string DoubleToString(double value, const Culture& culture) {
    return FloatingToString(value, 15, culture);
}

// 0.1f widens to about 0.10000000149, which 7 digits bring back to "0.1". 16777216 has scale 8,
// more than 7, so it prints as 1.677722E+07.
std::string SingleToString(float value, const Culture& culture) {
    return FloatingToString(value, 7, culture);
}

}  // namespace engine
