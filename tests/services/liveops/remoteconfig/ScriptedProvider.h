#pragma once
// A remote-settings provider a test scripts: the values it holds, the result
// of its start, whether it answers at once or when the test says, and a key
// whose read throws.

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/OrderedMap.h"
#include "engine/core/Value.h"
#include "services/liveops/remoteconfig/IRemoteSettingsService.h"

namespace services_test {

class ScriptedProvider final : public QuorvaleGames::SkyvaneModule::IRemoteSettingsService {
public:
    using Result = QuorvaleGames::Rigwright::InitializationResult;

    void Initialize() override {
        ++starts;
        if (answerAtOnce) Answer();
    }
    /// Ends the start with `result`; the held callbacks run in order.
    void Answer() {
        if (completed) return;
        completed = true;
        auto waiting = std::move(waiting_);
        for (auto& callback : waiting) callback(result);
    }
    [[nodiscard]] bool Ready() const override { return completed && result == Result::Initialized; }
    void WhenReady(QuorvaleGames::Rigwright::ResultCallback callback) override {
        if (completed) return callback(result);
        waiting_.push_back(std::move(callback));
    }
    [[nodiscard]] std::optional<engine::Value> GetValue(
        QuorvaleGames::SkyvaneModule::RemoteValueType, const std::string& key) const override {
        if (key == throwFor) throw std::runtime_error("scripted failure");
        const auto found = values.find(key);
        if (found == values.end()) return std::nullopt;
        return found->second;
    }

    engine::OrderedMap<std::string, engine::Value> values;
    Result result = Result::Initialized;
    bool answerAtOnce = true;
    std::string throwFor;
    int starts = 0;
    bool completed = false;

private:
    std::vector<QuorvaleGames::Rigwright::ResultCallback> waiting_;
};

}  // namespace services_test
