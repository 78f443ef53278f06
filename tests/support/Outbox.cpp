/*
 * Reads an SDK's analytics file afresh on each call, one JSON document per line; the event list is
 * that result reduced to names.
 */
#include "support/Outbox.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/Application.h"

namespace testing_support {

std::vector<nlohmann::json> Outbox(const std::string& sdk) {
    std::vector<nlohmann::json> lines;
    std::ifstream in(engine::Application::persistentDataPath() / ("analytics-" + sdk + ".jsonl"));
    // A missing file gives no lines; a blank one makes parse throw.
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    return lines;
}

std::vector<std::string> OutboxEvents(const std::string& sdk) {
    std::vector<std::string> events;
    for (const auto& line : Outbox(sdk)) events.push_back(line.at("event").get<std::string>());
    return events;
}

}  // namespace testing_support
