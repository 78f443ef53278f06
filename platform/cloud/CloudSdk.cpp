/*
 * Answers a dependency check with the delay and status the device profile gives, and keeps one app
 * object in place. The check reads the profile again on each call, returns a pending task and
 * leaves a worker thread to complete it. With neverAnswers set, that task stays pending.
 */
#include "platform/cloud/CloudSdk.h"

#include <nlohmann/json.hpp>

#include "engine/core/DeviceProfile.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/StaticRegistry.h"
#include "platform/core/SdkSettings.h"
#include "platform/core/WorkerAnswers.h"

namespace platform {
namespace {

struct Settings {
    AnswerSettings check{.delaySeconds = 0.2};
    DependencyStatus status = DependencyStatus::Available;
};

Settings ReadSettings() {
    Settings s;
    const SdkSettings profile("cloud");
    s.check = profile.ReadAnswer(
        {.delay = "dependencyDelaySeconds", .neverAnswers = "neverAnswers"}, s.check);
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
    // The lambda holds its own copy of the source, since the local one is gone when the worker
    // runs it.
    WorkerAnswers::ScheduleAfter(settings.check, [source, status = settings.status]() mutable {
        source.TrySetResult(status);
    });
    return task;
}

CloudApp& CloudSdk::DefaultInstance() {
    static CloudApp app;
    // The reset assigns into the same object, so references handed out earlier still point at it.
    static engine::ResetOnce reset([] { app = CloudApp{}; });
    return app;
}

void CloudSdk::SetCrashReporterUserId(const std::string& id) {
    DefaultInstance().crashReporterUserId = id;
}

}  // namespace platform
