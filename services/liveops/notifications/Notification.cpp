#include "services/liveops/notifications/Notification.h"

#include <nlohmann/json.hpp>

#include "engine/core/Value.h"

namespace QuorvaleGames::PingleyModule {
namespace {

std::string General(const engine::Value& value) {
    return value.ToString();  // the invariant general form
}

nlohmann::json ToJsonValue(const engine::Value& v) {
    switch (v.Kind()) {
        case engine::ValueKind::Null: return nullptr;
        case engine::ValueKind::Bool: return v.Get<bool>();
        case engine::ValueKind::Int32:
        case engine::ValueKind::Int64: return v.AsInt64();
        case engine::ValueKind::UInt64: return v.Get<std::uint64_t>();
        case engine::ValueKind::Float:
        case engine::ValueKind::Double: return v.AsDouble();
        default: return v.ToString();
    }
}

engine::Value FromJsonValue(const nlohmann::json& j) {
    if (j.is_boolean()) return j.get<bool>();
    if (j.is_number_unsigned() && j.get<std::uint64_t>() <= 2147483647U)
        return static_cast<int>(j.get<std::uint64_t>());
    if (j.is_number_integer()) {
        const auto n = j.get<std::int64_t>();
        if (n >= INT32_MIN && n <= INT32_MAX) return static_cast<int>(n);
        return n;
    }
    if (j.is_number()) return j.get<double>();
    if (j.is_string()) return j.get<std::string>();
    return nullptr;
}

}  // namespace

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

Notification Notification::FromJson(const nlohmann::json& j) {
    Notification n;
    n.Id = j.value("Id", 0);
    n.Title = j.value("Title", std::string());
    n.Subtitle = j.value("Subtitle", std::string());
    n.Body = j.value("Body", std::string());
    n.SmallIcon = j.value("SmallIcon", std::string());
    n.LargeIcon = j.value("LargeIcon", std::string());
    n.ShowInForeground = j.value("ShowInForeground", false);
    n.DeliveryDate = engine::DateTime(j.value("DeliveryDate", std::int64_t{0}), engine::DateTimeKind::Local);
    if (j.contains("RepeatInterval") && j["RepeatInterval"].is_number())
        n.RepeatInterval = engine::TimeSpan(j["RepeatInterval"].get<std::int64_t>());
    if (j.contains("DeliveryInterval") && j["DeliveryInterval"].is_number())
        n.DeliveryInterval = engine::TimeSpan(j["DeliveryInterval"].get<std::int64_t>());
    n.ExtraData = j.value("ExtraData", std::string());
    return n;
}

std::string Notification::NotificationEventData::ToJsonText() const {
    nlohmann::ordered_json parameters = nlohmann::ordered_json::object();
    for (const auto& [key, value] : Parameters) parameters[key] = ToJsonValue(value);
    return nlohmann::ordered_json{{"Name", Name}, {"Parameters", parameters}}.dump();
}

Notification::NotificationEventData Notification::NotificationEventData::Parse(
    const std::string& text) {
    const auto j = nlohmann::ordered_json::parse(text);
    NotificationEventData data;
    if (!j.is_object()) return data;
    if (j.contains("Name") && j["Name"].is_string()) data.Name = j["Name"].get<std::string>();
    if (j.contains("Parameters") && j["Parameters"].is_object())
        for (const auto& [key, value] : j["Parameters"].items())
            data.Parameters.insert_or_assign(key, FromJsonValue(value));
    return data;
}

}  // namespace QuorvaleGames::PingleyModule
