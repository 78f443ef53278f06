/*
 * Plays a two-step review flow against answers read from the device profile. A successful request
 * hands out a numbered token, and the launch step accepts only tokens from the range handed out so
 * far. Both steps build their answer on the calling thread and leave a worker to complete the task
 * after the configured delay. Counters, tokens and settings share one state object, which Device
 * fills on first use.
 */
#include "platform/review/StoreReview.h"

#include <atomic>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/StaticRegistry.h"
#include "platform/core/SdkSettings.h"
#include "platform/core/WorkerAnswers.h"

namespace platform {
namespace {

struct State {
    bool read = false;
    StoreReview::Settings settings;
    std::int64_t nextToken = 1;
    int requests = 0;
    // Atomic because a worker increments it while DialogsShown reads it, and shared so that a
    // pending launch holds its own reference to the counter and need not look the state up from
    // the worker.
    std::shared_ptr<std::atomic<int>> shown = std::make_shared<std::atomic<int>>(0);
};

State& TheState() {
    return engine::ResetOnce::Static<State>();
}

// Leaves `out` at its default when the name is empty or unknown; only the unknown name also gives
// a warning.
void TakeCode(const SdkSettings& profile, const char* key, ReviewErrorCode& out) {
    std::string name;
    profile.Take(key, name);
    if (name.empty()) return;
    if (ReviewErrorCode code{}; engine::EnumTryParse(name, code))
        out = code;
    else
        profile.Warn(key, "is no review error code ('" + name + "')");
}

}  // namespace

const StoreReview::Settings& StoreReview::Device() {
    auto& s = TheState();
    if (!s.read) {
        const SdkSettings profile("storeReview");
        auto& settings = s.settings;
        settings.request = profile.ReadAnswer(
            {.delay = "requestLatency", .neverAnswers = "neverAnswer"}, settings.request);
        settings.launch = profile.ReadAnswer({.delay = "launchLatency"}, settings.launch);
        // Has to follow the request's reading. The launch read names no key for this switch, so
        // the value is copied over.
        settings.launch.neverAnswers = settings.request.neverAnswers;  // one switch for both
        TakeCode(profile, "requestError", settings.requestError);
        TakeCode(profile, "launchError", settings.launchError);
        s.read = true;
    }
    return s.settings;
}

engine::Task<ReviewInfoResult> StoreReview::RequestReviewFlow() {
    const Settings& settings = Device();
    auto& s = TheState();
    ++s.requests;
    engine::TaskCompletionSource<ReviewInfoResult> source;
    ReviewInfoResult result;
    result.error = settings.requestError;
    // Tokens start at 1, so a default ReviewInfo with token 0 never matches one handed out. A
    // failed request uses up no token and leaves the information null.
    if (result.error == ReviewErrorCode::NoError)
        result.info = std::make_shared<const ReviewInfo>(ReviewInfo{s.nextToken++});
    WorkerAnswers::ScheduleAfter(settings.request,
                                 [source, result]() mutable { source.TrySetResult(result); });
    return source.GetTask();
}

engine::Task<ReviewErrorCode> StoreReview::LaunchReviewFlow(
    const std::shared_ptr<const ReviewInfo>& info) {
    const Settings& settings = Device();
    auto& s = TheState();
    ++s.requests;
    engine::TaskCompletionSource<ReviewErrorCode> source;
    // After two successful requests nextToken is 3, so tokens 1 and 2 pass while 0 and 3 are
    // refused. The check does not use a token up, so the same information can be launched again. A
    // refused launch has already been counted as a request.
    if (!info || info->token <= 0 || info->token >= s.nextToken) {
        source.TrySetResult(ReviewErrorCode::InvalidRequest);
        return source.GetTask();
    }
    const ReviewErrorCode error = settings.launchError;
    WorkerAnswers::ScheduleAfter(settings.launch, [source, error, shown = s.shown]() mutable {
        // Counted before the task completes, so code resumed by the result already finds this
        // dialog in DialogsShown.
        if (error == ReviewErrorCode::NoError) ++*shown;
        source.TrySetResult(error);
    });
    return source.GetTask();
}

int StoreReview::DialogsShown() {
    return TheState().shown->load();
}
int StoreReview::Requests() {
    return TheState().requests;
}

}  // namespace platform
