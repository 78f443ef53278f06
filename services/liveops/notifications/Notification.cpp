/*
 * Turns notifications and tap payloads into text or JSON and reads them back. The stored form is
 * read strictly: Whole, Plain and Interval let absent or null fields default but throw on a wrong
 * kind. The payload is read loosely, skipping members of the wrong kind. ToJson and FromJson must
 * spell each key alike, because a mismatched key raises no error and simply reads back as the
 * default.
 */
#include "services/liveops/notifications/Notification.h"

#include <limits>
#include <stdexcept>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "engine/core/Value.h"

namespace QuorvaleGames::PingleyModule {
namespace {

std::string General(const engine::Value& value) {
    return value.ToString();  // the invariant general form
}

// Unsigned 64-bit values have their own case because their upper half does not fit a signed
// integer. Kinds without a case are written as text and therefore read back as strings. A NaN or
// infinite double becomes null when the JSON is dumped.
nlohmann::json ToJsonValue(const engine::Value& v) {
    switch (v.Kind()) {
        case engine::ValueKind::Null:
            return nullptr;
        case engine::ValueKind::Bool:
            return v.Get<bool>();
        case engine::ValueKind::Int32:
        case engine::ValueKind::Int64:
            return v.AsInt64();
        case engine::ValueKind::UInt64:
            return v.Get<std::uint64_t>();
        case engine::ValueKind::Float:
        case engine::ValueKind::Double:
            return v.AsDouble();
        default:
            return v.ToString();
    }
}

// The original integer width is not kept: a 64-bit 5 is written as 5 and comes back as a 32-bit
// int.
engine::Value FromJsonValue(const nlohmann::json& j) {
    if (j.is_boolean()) return j.get<bool>();
    if (j.is_number_unsigned() && j.get<std::uint64_t>() <= 2147483647U)
        return static_cast<int>(j.get<std::uint64_t>());
    // This test is also true for unsigned numbers, so 3000000000, too large for the branch above,
    // arrives here and is returned as a 64-bit value.
    if (j.is_number_integer()) {
        const auto n = j.get<std::int64_t>();
        if (n >= INT32_MIN && n <= INT32_MAX) return static_cast<int>(n);
        return n;
    }
    if (j.is_number()) return j.get<double>();
    if (j.is_string()) return j.get<std::string>();
    // JSON null, arrays and objects all end up as a null value.
    return nullptr;
}

}  // namespace

// An interval that is not set prints as its label with nothing after it.
std::string Notification::ToString() const {
    return "ID: " + std::to_string(Id) + "\nTitle: " + Title + "\nSubtitle: " + Subtitle +
           "\nBody: " + Body + "\nSmallIcon: " + SmallIcon + "\nLargeIcon: " + LargeIcon +
           "\nShowInForeground: " + (ShowInForeground ? "True" : "False") +
           "\nDeliveryDate: " + General(DeliveryDate) +
           "\nRepeatInterval: " + (RepeatInterval ? General(*RepeatInterval) : "") +
           "\nDeliveryInterval: " + (DeliveryInterval ? General(*DeliveryInterval) : "") +
           "\nExtraData: " + ExtraData;
}

nlohmann::json Notification::ToJson() const {
    // Dates and intervals are stored as whole ticks, so no precision is lost. Both interval keys
    // start as null and are present even when unset, which keeps "no interval" distinct from an
    // interval of 0 ticks.
    nlohmann::json j{{"Id", Id},
                     {"Title", Title},
                     {"Subtitle", Subtitle},
                     {"Body", Body},
                     {"SmallIcon", SmallIcon},
                     {"LargeIcon", LargeIcon},
                     {"ShowInForeground", ShowInForeground},
                     {"DeliveryDate", DeliveryDate.Ticks()},
                     {"RepeatInterval", nullptr},
                     {"DeliveryInterval", nullptr},
                     {"ExtraData", ExtraData}};
    if (RepeatInterval) j["RepeatInterval"] = RepeatInterval->Ticks();
    if (DeliveryInterval) j["DeliveryInterval"] = DeliveryInterval->Ticks();
    return j;
}

namespace {

/// A stored field of the expected kind, or the default when it is absent or
/// null; a field of another kind, or a number beyond the field's range, is
/// refused by name (converting it would be undefined).
template <class T>
T Whole(const nlohmann::json& j, const char* key, T fallback) {
    const auto found = j.find(key);
    if (found == j.end() || found->is_null()) return fallback;
    // Numbers stored as floating point fail this test, so 5.0 is refused although its value is
    // whole.
    if (!found->is_number_integer())
        throw std::invalid_argument(std::string(key) + " is not a whole number");
    // The parser keeps non-negative integers as unsigned. Comparing them as unsigned stops a value
    // above the signed 64-bit maximum from turning negative and slipping past the check; for a
    // 32-bit field, 3000000000 exceeds 2147483647 and throws.
    if (found->is_number_unsigned()) {
        const auto n = found->get<std::uint64_t>();
        if (n > static_cast<std::uint64_t>(std::numeric_limits<T>::max()))
            throw std::invalid_argument(std::string(key) + " is out of range");
        return static_cast<T>(n);
    }
    // Negative numbers take this path, as do signed values set in code rather than parsed. Both
    // bounds are checked, so the narrowing cast below cannot change the value.
    const auto n = found->get<std::int64_t>();
    if (n < std::numeric_limits<T>::min() || n > std::numeric_limits<T>::max())
        throw std::invalid_argument(std::string(key) + " is out of range");
    return static_cast<T>(n);
}

// Serves bool and std::string only: any T other than bool is checked as a text.
template <class T>
T Plain(const nlohmann::json& j, const char* key, T fallback) {
    const auto found = j.find(key);
    if (found == j.end() || found->is_null()) return fallback;
    if constexpr (std::is_same_v<T, bool>) {
        if (!found->is_boolean()) throw std::invalid_argument(std::string(key) + " is not a flag");
    } else {
        if (!found->is_string()) throw std::invalid_argument(std::string(key) + " is not a text");
    }
    return found->get<T>();
}

// Absent and null are handled before Whole is called, so its fallback of 0 is never used here; a
// stored 0 gives a zero-length interval, not an empty one.
std::optional<engine::TimeSpan> Interval(const nlohmann::json& j, const char* key) {
    const auto found = j.find(key);
    if (found == j.end() || found->is_null()) return std::nullopt;
    return engine::TimeSpan(Whole<std::int64_t>(j, key, 0));
}

}  // namespace

Notification Notification::FromJson(const nlohmann::json& j) {
    if (!j.is_object()) throw std::invalid_argument("an entry is not an object");
    Notification n;
    // The fallbacks from here on repeat the struct's own defaults, so the two must change
    // together.
    n.Id = Whole<std::int32_t>(j, "Id", 0);
    n.Title = Plain<std::string>(j, "Title", {});
    n.Subtitle = Plain<std::string>(j, "Subtitle", {});
    n.Body = Plain<std::string>(j, "Body", {});
    n.SmallIcon = Plain<std::string>(j, "SmallIcon", {});
    n.LargeIcon = Plain<std::string>(j, "LargeIcon", {});
    n.ShowInForeground = Plain<bool>(j, "ShowInForeground", false);
    const auto ticks = Whole<std::int64_t>(j, "DeliveryDate", 0);
    // Whole only guarantees a 64-bit value, while a date covers a narrower range, so the ticks are
    // checked before the DateTime is built.
    if (ticks < 0 || ticks > engine::DateTime::MaxValue().Ticks())
        throw std::invalid_argument("DeliveryDate is out of range");
    // Only ticks are stored, not the kind of time, so Local has to be set again on reading.
    n.DeliveryDate = engine::DateTime(ticks, engine::DateTimeKind::Local);
    n.RepeatInterval = Interval(j, "RepeatInterval");
    n.DeliveryInterval = Interval(j, "DeliveryInterval");
    n.ExtraData = Plain<std::string>(j, "ExtraData", {});
    return n;
}

std::string Notification::NotificationEventData::ToJsonText() const {
    // Starting from an empty object makes a payload without parameters write {} rather than null.
    // The ordered type keeps the parameters in the order they are iterated.
    nlohmann::ordered_json parameters = nlohmann::ordered_json::object();
    for (const auto& [key, value] : Parameters) parameters[key] = ToJsonValue(value);
    return nlohmann::ordered_json{{"Name", Name}, {"Parameters", parameters}}.dump();
}

Notification::NotificationEventData Notification::NotificationEventData::Parse(
    const std::string& text) {
    // Malformed text throws here; valid JSON that is not an object, such as 5, returns empty data
    // below.
    const auto j = nlohmann::ordered_json::parse(text);
    NotificationEventData data;
    if (!j.is_object()) return data;
    // The contains test must come first, since indexing a const JSON object with a missing key is
    // undefined.
    if (j.contains("Name") && j["Name"].is_string()) data.Name = j["Name"].get<std::string>();
    if (j.contains("Parameters") && j["Parameters"].is_object())
        for (const auto& [key, value] : j["Parameters"].items())
            data.Parameters.insert_or_assign(key, FromJsonValue(value));
    return data;
}

}  // namespace QuorvaleGames::PingleyModule
