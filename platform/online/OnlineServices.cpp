#include "platform/online/OnlineServices.h"

#include <exception>

#include "engine/core/Exceptions.h"
#include "engine/core/Time.h"
#include "platform/core/SdkSettings.h"
#include "platform/core/WorkerAnswers.h"

namespace platform {

OnlineServices::Settings OnlineServices::ReadSettings() {
    Settings settings;
    const SdkSettings profile("onlineServices");
    profile.Take("initDelaySeconds", settings.initDelaySeconds);
    profile.Take("fails", settings.fails);
    if (settings.initDelaySeconds < 0) {
        profile.Warn("initDelaySeconds", "is negative; using 0.");
        settings.initDelaySeconds = 0;
    }
    return settings;
}

engine::Task<> OnlineServices::InitializeAsync() {
    const auto settings = ReadSettings();
    engine::TaskCompletionSource<> source;
    const double due = engine::Time::realtimeSinceStartupAsDouble() + settings.initDelaySeconds;
    WorkerAnswers::Schedule(due, [source, fails = settings.fails]() mutable {
        if (fails)
            source.TrySetException(std::make_exception_ptr(
                engine::InvalidOperationException("Online services failed to initialize.")));
        else
            source.TrySetResult();
    });
    return source.GetTask();
}

}  // namespace platform
