#include "platform/cloud/CloudSdk.h"

#include "engine/core/DeviceProfile.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/StaticRegistry.h"
#include "engine/core/Time.h"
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
    const auto& raw = engine::Engine::Get().Device().raw;
    const auto sdk = raw.find("sdk");
    if (sdk == raw.end() || !sdk->is_object()) return s;
    const auto cloud = sdk->find("cloud");
    if (cloud == sdk->end() || !cloud->is_object()) return s;
    if (auto it = cloud->find("dependencyDelaySeconds"); it != cloud->end() && it->is_number())
        s.delaySeconds = std::max(0.0, it->get<double>());
    if (auto it = cloud->find("neverAnswers"); it != cloud->end() && it->is_boolean())
        s.neverAnswers = it->get<bool>();
    if (auto it = cloud->find("dependencyStatus"); it != cloud->end() && it->is_string()) {
        if (!engine::EnumTryParse(it->get<std::string>(), s.status))
            engine::LogWarning("Device profile: sdk.cloud.dependencyStatus '" +
                               it->get<std::string>() + "' is not a status; using Available.");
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

}  // namespace platform
