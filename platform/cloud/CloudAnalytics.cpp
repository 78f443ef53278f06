/*
 * Takes analytics calls and turns accepted events into lines of the "firebase" outbox. The calls
 * share one state, which TheState fills from the profile on first use. LogEvent passes an event
 * through the scripted failures, then the collection switch, then the outbox; the user id and
 * properties are kept for reading back and are not added to events.
 */
#include "platform/cloud/CloudAnalytics.h"

#include <stdexcept>

#include "engine/core/StaticRegistry.h"
#include "platform/analytics/AnalyticsOutbox.h"
#include "platform/core/SdkSettings.h"

namespace platform {
namespace {

struct State {
    bool read = false;
    int failingSends = 0;
    bool collection = true;
    std::string userId;
    engine::OrderedMap<std::string, std::string> properties;
};

State& TheState() {
    auto& s = engine::ResetOnce::Static<State>();
    // Read once, because LogEvent counts failingSends down; reading again would restore the count.
    if (!s.read) {
        SdkSettings("cloudAnalytics").Take("failingSends", s.failingSends);
        s.read = true;
    }
    return s;
}

engine::Value ToValue(const CloudAnalytics::Parameter& parameter) {
    return std::visit([](const auto& v) { return engine::Value(v); }, parameter.value);
}

}  // namespace

void CloudAnalytics::LogEvent(const std::string& name) {
    LogEvent(name, {});
}

void CloudAnalytics::LogEvent(const std::string& name, const std::vector<Parameter>& parameters) {
    auto& s = TheState();
    // Tested before the collection switch, so a send fails and uses up the count even while
    // collection is off. With failingSends 2, two calls throw (2 to 1 to 0) and the third goes on.
    if (s.failingSends > 0) {
        --s.failingSends;
        throw std::runtime_error("The cloud SDK could not log " + name);
    }
    if (!s.collection) return;
    AnalyticsFields fields;
    for (const auto& p : parameters) fields.insert_or_assign(p.name, ToValue(p));
    AnalyticsOutbox::Append("firebase", name, fields);
}

void CloudAnalytics::SetUserId(const std::string& id) {
    TheState().userId = id;
}

void CloudAnalytics::SetUserProperty(const std::string& name, const std::string& value) {
    TheState().properties.insert_or_assign(name, value);
}

void CloudAnalytics::SetAnalyticsCollectionEnabled(bool enabled) {
    TheState().collection = enabled;
}

bool CloudAnalytics::CollectionEnabled() {
    return TheState().collection;
}

const std::string& CloudAnalytics::UserId() {
    return TheState().userId;
}

const engine::OrderedMap<std::string, std::string>& CloudAnalytics::UserProperties() {
    return TheState().properties;
}

}  // namespace platform
