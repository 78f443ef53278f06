#include "platform/cloud/CloudSdk.h"

#include <nlohmann/json.hpp>

#include "engine/core/DeviceProfile.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/StaticRegistry.h"
#include "engine/core/Time.h"
#include "platform/core/SdkSettings.h"
#include "platform/core/WorkerAnswers.h"

namespace platform {
namespace {

struct Settings {
    double delaySeconds = 0.2;
    DependencyStatus status = DependencyStatus::Available;
    bool neverAnswers = false;
};

Settings ReadSettings() {
    Settings s;
    const SdkSettings profile("cloud");
    if (const auto* v = profile.Find("dependencyDelaySeconds"); v && v->is_number())
        s.delaySeconds = std::max(0.0, v->get<double>());
    if (const auto* v = profile.Find("neverAnswers"); v && v->is_boolean())
        s.neverAnswers = v->get<bool>();
    if (const auto* v = profile.Find("dependencyStatus"); v && v->is_string()) {
        if (!engine::EnumTryParse(v->get<std::string>(), s.status))
            profile.Warn("dependencyStatus",
                         "'" + v->get<std::string>() + "' is not a status; using Available.");
    }
    return s;
}

}  // namespace

engine::Task<DependencyStatus> CloudSdk::CheckAndFixDependenciesAsync() {
    const auto settings = ReadSettings();
    engine::TaskCompletionSource<DependencyStatus> source;
    auto task = source.GetTask();
    if (settings.neverAnswers) return task;
    WorkerAnswers::Schedule(
        engine::Time::realtimeSinceStartupAsDouble() + settings.delaySeconds,
        [source, status = settings.status]() mutable { source.TrySetResult(status); });
    return task;
}

CloudApp& CloudSdk::DefaultInstance() {
    static CloudApp app;
    static engine::ResetOnce reset([] { app = CloudApp{}; });
    return app;
}

void CloudSdk::SetCrashReporterUserId(const std::string& id) {
    DefaultInstance().crashReporterUserId = id;
}

}  // namespace platform
