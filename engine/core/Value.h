#pragma once
// Value: the boxed C# `object`. It holds nothing (null) or one of: bool, int32, int64,
// uint64, float, double, string, DateTime, TimeSpan, an enum member (type and number), a
// list or a record. Scalars and strings are held by value; lists and records are shared
// (std::shared_ptr), as C# references are, so copies of a Value see the same list.
//
// Equality is .NET's Equals: the same kind and an equal value (an int32 1 is not an int64
// 1; NaN equals NaN; +0 equals -0; lists and records compare by identity). Text is .NET's
// ToString(), given a culture (invariant by default).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "engine/core/Culture.h"
#include "engine/core/DateTime.h"
#include "engine/core/Enum.h"
#include "engine/core/Exceptions.h"
#include "engine/core/OrderedMap.h"
#include "engine/core/TypeName.h"

namespace engine {

class Value;
using ValueList = std::vector<Value>;
using ValueRecord = OrderedMap<std::string, Value>;
using ListPtr = std::shared_ptr<ValueList>;
using RecordPtr = std::shared_ptr<ValueRecord>;

enum class ValueKind {
    Null,
    Bool,
    Int32,
    Int64,
    UInt64,
    Float,
    Double,
    String,
    DateTime,
    TimeSpan,
    Enum,
    List,
    Record
};
constexpr auto EnumNames(ValueKind) {
    using E = EnumEntry<ValueKind>;
    return std::array{E{ValueKind::Null, "Null"},         E{ValueKind::Bool, "Bool"},
                      E{ValueKind::Int32, "Int32"},       E{ValueKind::Int64, "Int64"},
                      E{ValueKind::UInt64, "UInt64"},     E{ValueKind::Float, "Float"},
                      E{ValueKind::Double, "Double"},     E{ValueKind::String, "String"},
                      E{ValueKind::DateTime, "DateTime"}, E{ValueKind::TimeSpan, "TimeSpan"},
                      E{ValueKind::Enum, "Enum"},         E{ValueKind::List, "List"},
                      E{ValueKind::Record, "Record"}};
}

/// One enum type as boxed values see it: identity, short name and member names.
struct EnumType {
    std::string_view qualifiedName;  ///< identity: two types are the same if these match
    std::string_view shortName;      ///< "Difficulty"
    std::string (*nameOf)(std::int64_t number);
    int byteSize;  ///< of the underlying type (hex formats pad to it)
};

/// The EnumType of a named C++ enum; one object per type for the whole run.
template <NamedEnum E>
[[nodiscard]] const EnumType& EnumTypeOf();

/// A boxed enum member.
struct EnumValue {
    const EnumType* type = nullptr;
    std::int64_t number = 0;

    [[nodiscard]] std::string ToString() const { return type->nameOf(number); }
    [[nodiscard]] bool SameType(const EnumValue& other) const;
};

class Value {
public:
    using Storage =
        std::variant<std::monostate, bool, std::int32_t, std::int64_t, std::uint64_t, float, double,
                     std::string, DateTime, TimeSpan, EnumValue, ListPtr, RecordPtr>;

    // --- Construction (implicit, as boxing is in C#) -----------------------------------
    Value() = default;
    Value(std::nullptr_t) {}
    Value(bool v) : data_(v) {}
    Value(int v) : data_(std::int32_t{v}) {}
    Value(long v) : data_(std::int64_t{v}) {}
    Value(long long v) : data_(static_cast<std::int64_t>(v)) {}
    Value(unsigned v) : data_(std::uint64_t{v}) {}
    Value(unsigned long v) : data_(std::uint64_t{v}) {}
    Value(unsigned long long v) : data_(static_cast<std::uint64_t>(v)) {}
    Value(float v) : data_(v) {}
    Value(double v) : data_(v) {}
    /// A null pointer gives a null Value, as a null C# string boxes to null.
    Value(const char* v);
    Value(std::string v) : data_(std::move(v)) {}
    Value(std::string_view v) : data_(std::string(v)) {}
    Value(DateTime v) : data_(v) {}
    Value(TimeSpan v) : data_(v) {}
    template <NamedEnum E>
    Value(E v) : data_(EnumValue{&EnumTypeOf<E>(), static_cast<std::int64_t>(v)}) {}
    Value(EnumValue v) : data_(v) {}
    /// A null list or record pointer gives a null Value.
    Value(ListPtr list);
    Value(RecordPtr record);

    // Characters, other pointers and enums without a name table do not box silently.
    Value(char) = delete;
    template <class T>
    Value(T*) = delete;
    template <class E>
    requires(std::is_enum_v<E> && !NamedEnum<E>) Value(E)
    = delete;

    [[nodiscard]] static Value MakeList(ValueList items = {});
    [[nodiscard]] static Value MakeRecord(ValueRecord fields = {});
    [[nodiscard]] static Value MakeEnum(const EnumType& type, std::int64_t number);

    // --- Kind --------------------------------------------------------------------------
    [[nodiscard]] ValueKind Kind() const { return static_cast<ValueKind>(data_.index()); }
    [[nodiscard]] bool IsNull() const { return data_.index() == 0; }
    /// Integers, floating point numbers and enums.
    [[nodiscard]] bool IsNumeric() const;
    /// The .NET type name ("System.Int32", the enum's short name, ...); "null" for null.
    [[nodiscard]] std::string TypeName() const;

    // --- Unboxing ------------------------------------------------------------------------
    /// True if the Value holds exactly T (for an enum: a member of that enum type).
    template <class T>
    [[nodiscard]] bool Is() const;
    /// The held T; throws engine::InvalidCastException for any other kind (null included),
    /// as unboxing does: there is no numeric conversion here.
    template <class T>
    [[nodiscard]] decltype(auto) Get() const;
    template <class T>
    [[nodiscard]] bool TryGet(T& out) const;
    /// Numeric widening: any integer, floating point or enum value as a double.
    [[nodiscard]] double AsDouble() const;
    /// Integers and enums as int64; a uint64 above INT64_MAX, floating point and other
    /// kinds throw engine::InvalidCastException.
    [[nodiscard]] std::int64_t AsInt64() const;
    [[nodiscard]] const Storage& Data() const { return data_; }

    // --- Equality and text -------------------------------------------------------------
    [[nodiscard]] bool Equals(const Value& other) const;
    friend bool operator==(const Value& a, const Value& b) { return a.Equals(b); }
    /// Consistent with Equals.
    [[nodiscard]] size_t Hash() const;
    [[nodiscard]] std::string ToString(const Culture& culture = Culture::Invariant()) const;

private:
    template <class T>
    struct StorageOf {
        using type = T;
    };
    template <class T>
    using StorageType = typename StorageOf<std::remove_cvref_t<T>>::type;

    template <class S, size_t I = 0>
    static constexpr ValueKind KindOf() {
        if constexpr (std::is_same_v<S, std::variant_alternative_t<I, Storage>>) {
            return static_cast<ValueKind>(I);
        } else {
            return KindOf<S, I + 1>();
        }
    }
    [[nodiscard]] static std::string_view KindTypeName(ValueKind kind);
    [[noreturn]] void ThrowCast(std::string_view targetType) const;

    Storage data_;
};

template <>
struct Value::StorageOf<long long> {
    using type = std::int64_t;
};
template <>
struct Value::StorageOf<unsigned long long> {
    using type = std::uint64_t;
};

/// The engine runtime's default text of a double or float: 15 significant digits of a double,
/// 7 of a float, in fixed notation unless the exponent is large (1E+21, 1.5E-07). 0.1 + 0.2
/// prints "0.3"; a negative value that rounds to zero prints "0".
[[nodiscard]] std::string DoubleToString(double value, const Culture& culture);
[[nodiscard]] std::string SingleToString(float value, const Culture& culture);

/// Significant decimal digits of a value: |value| = 0.digits * 10^scale, no leading or
/// trailing zeros; zero has no digits and scale 0.
struct DecimalDigits {
    std::string digits;
    int scale = 0;
};

/// |value| rounded half away from zero to `significant` digits, on its exact binary value, as
/// the runtime's formatting rounds (1.005 to 3 digits is 1.00). Non-finite values give zero.
[[nodiscard]] DecimalDigits RoundedDigits(double value, int significant);

// ---------------------------------------------------------------------------------------

template <NamedEnum E>
const EnumType& EnumTypeOf() {
    static const EnumType type{detail::RawTypeName<E>(), TypeName<E>(),
                               [](std::int64_t n) { return EnumToString(static_cast<E>(n)); },
                               static_cast<int>(sizeof(E))};
    return type;
}

template <class T>
bool Value::Is() const {
    if constexpr (NamedEnum<T>) {
        const auto* e = std::get_if<EnumValue>(&data_);
        return e != nullptr && e->type->qualifiedName == detail::RawTypeName<T>();
    } else {
        return std::holds_alternative<StorageType<T>>(data_);
    }
}

template <class T>
decltype(auto) Value::Get() const {
    if constexpr (NamedEnum<T>) {
        if (!Is<T>()) ThrowCast(engine::TypeName<T>());
        return static_cast<T>(std::get<EnumValue>(data_).number);
    } else {
        using S = StorageType<T>;
        const auto* held = std::get_if<S>(&data_);
        if (held == nullptr) ThrowCast(KindTypeName(KindOf<S>()));
        return static_cast<const S&>(*held);
    }
}

template <class T>
bool Value::TryGet(T& out) const {
    if (!Is<T>()) return false;
    out = Get<T>();
    return true;
}

}  // namespace engine

template <>
struct std::hash<engine::Value> {
    size_t operator()(const engine::Value& v) const { return v.Hash(); }
};
