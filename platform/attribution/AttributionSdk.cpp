/*
 * Imitates an attribution SDK: calls from the game are recorded in one shared state or appended to
 * the "adjust" outbox, and answers are scheduled on workers with texts and delays from the
 * profile. Start stores the configuration whose callbacks the later answers use; before it,
 * tracked events still reach the outbox but get no success answer, and GetAdid is empty. The
 * attribution record is written on a worker and read through GetAttribution, so both sides take
 * the state's mutex.
 */
#include "platform/attribution/AttributionSdk.h"

#include <memory>
#include <mutex>
#include <utility>

#include "engine/core/DeviceProfile.h"
#include "engine/core/Engine.h"
#include "engine/core/StaticRegistry.h"
#include "engine/core/Time.h"
#include "platform/analytics/AnalyticsOutbox.h"
#include "platform/core/RecentCalls.h"
#include "platform/core/SdkSettings.h"
#include "platform/core/WorkerAnswers.h"

namespace platform {
namespace {

struct State {
    // Empty until Start; GetAdid and TrackEvent test it to tell whether the SDK was started.
    std::optional<AttributionSdk::Config> config;
    std::mutex mutex;  // guards `attribution`, which workers set
    std::optional<AttributionSdk::Attribution> attribution;
    bool offline = false;
    RecentCalls<std::string> lifecycle;
    RecentCalls<std::string> urls;
};

State& TheState() {
    static auto state = std::make_unique<State>();
    // A mutex can be neither copied nor assigned, so a reset replaces the whole State. References
    // from TheState must therefore not be kept across a reset.
    static engine::ResetOnce reset([] { state = std::make_unique<State>(); });
    return *state;
}

double Now() {
    return engine::Time::realtimeSinceStartupAsDouble();
}

}  // namespace

AttributionSdk::Settings AttributionSdk::ReadSettings() {
    Settings settings;
    const SdkSettings profile("attribution");
    // The current values are passed as defaults, so the 0.5 s delay declared in Settings has a
    // single source.
    settings.advertisingId = profile.ReadAnswer(
        {.delay = "adIdDelaySeconds", .neverAnswers = "neverAnswers"}, settings.advertisingId);
    profile.Take("adid", settings.adid);
    profile.Take("attributionDelaySeconds", settings.attributionDelaySeconds);
    profile.Take("network", settings.network);
    profile.Take("deferredDeeplink", settings.deferredDeeplink);
    settings.deeplink = profile.ReadAnswer({.delay = "deeplinkDelaySeconds"}, settings.deeplink);
    return settings;
}

void AttributionSdk::RequestAdvertisingId(AdvertisingIdCallback callback) {
    const auto settings = ReadSettings();
    if (!callback) return;
    // The id is copied at the time of the request, so the worker does not touch the engine's
    // device data.
    WorkerAnswers::ScheduleAfter(
        settings.advertisingId,
        [callback = std::move(callback), id = engine::Engine::Get().Device().advertisingId] {
            callback(id);
        });
}

void AttributionSdk::Start(Config config) {
    auto& s = TheState();
    const auto settings = ReadSettings();
    // Stored before the early return below, so StartedWith and GetAdid work even when the profile
    // keeps the SDK from answering.
    s.config = config;
    if (settings.advertisingId.neverAnswers) return;
    if (config.logDelegate) {
        WorkerAnswers::Schedule(Now(), [log = config.logDelegate, token = config.appToken] {
            log("Started with app token " + token);
        });
    }
    // A delay of 0 still schedules the change and -1 turns it off. Without an attributionChanged
    // callback nothing is scheduled either, so GetAttribution stays empty.
    if (settings.attributionDelaySeconds >= 0 && config.attributionChanged) {
        Attribution record;
        record.adid = settings.adid;
        record.network = settings.network;
        record.trackerName = settings.network;
        WorkerAnswers::ScheduleAfter({.delaySeconds = settings.attributionDelaySeconds},
                                     [callback = config.attributionChanged, record] {
                                         {
                                             // The record is stored before the callback runs, so a
                                             // callback that asks GetAttribution already finds it.
                                             // The inner block releases the lock first:
                                             // GetAttribution takes the same non-recursive mutex
                                             // and would otherwise deadlock.
                                             std::lock_guard lock(TheState().mutex);
                                             TheState().attribution = record;
                                         }
                                         callback(record);
                                     });
    }
    if (!settings.deferredDeeplink.empty() && config.deferredDeeplink &&
        config.launchDeferredDeeplink) {
        WorkerAnswers::ScheduleAfter(settings.deeplink,
                                     [callback = config.deferredDeeplink,
                                      url = settings.deferredDeeplink] { callback(url); });
    }
}

void AttributionSdk::TrackEvent(const Event& event) {
    AnalyticsFields fields;
    // When a key repeats, the last value wins.
    for (const auto& [key, value] : event.callbackParameters) fields.insert_or_assign(key, value);
    // Revenue and currency are written after the parameters and replace those of the same name: a
    // "currency" parameter of "EUR" with event.currency "USD" and a revenue set is logged as
    // "USD". Without a revenue, event.currency is not logged.
    if (event.revenue) {
        fields.insert_or_assign("revenue", *event.revenue);
        fields.insert_or_assign("currency", event.currency);
    }
    AnalyticsOutbox::Append("adjust", event.token, fields);
    const auto& config = TheState().config;
    if (!config || !config->eventSuccess) return;
    // Positional: message, timestamp, adid, eventToken, callbackId, jsonResponse, willRetry.
    // Reordering the fields of EventAnswer would silently mix up these texts.
    EventAnswer answer{"Event tracked", "", GetAdid(), event.token, "", "{}", false};
    WorkerAnswers::Schedule(Now(), [callback = config->eventSuccess, answer] { callback(answer); });
}

void AttributionSdk::TrackAdRevenue(const AdRevenue& revenue) {
    AnalyticsOutbox::Append("adjust", "ad_revenue",
                            {{"source", revenue.source},
                             {"revenue", revenue.revenue},
                             {"currency", revenue.currency},
                             {"network", revenue.network},
                             {"ad_unit", revenue.adUnit},
                             {"placement", revenue.placement}});
}

void AttributionSdk::TrackAdRevenue(const std::string& source, const std::string& payload) {
    AnalyticsOutbox::Append("adjust", "ad_revenue", {{"source", source}, {"payload", payload}});
}

void AttributionSdk::AppWillOpenUrl(const std::string& url) {
    TheState().urls.Add(url);
}

void AttributionSdk::SetOfflineMode(bool enabled) {
    // Recorded for OfflineMode; tracking does not consult it, so events are still appended while
    // offline.
    TheState().offline = enabled;
}

void AttributionSdk::OnPause() {
    TheState().lifecycle.Add("pause");
}

void AttributionSdk::OnResume() {
    TheState().lifecycle.Add("resume");
}

std::string AttributionSdk::GetAdid() {
    if (!TheState().config) return {};
    return ReadSettings().adid;
}

std::optional<AttributionSdk::Attribution> AttributionSdk::GetAttribution() {
    auto& s = TheState();
    // The lock covers the copy into the return value, so the caller gets a whole record that a
    // worker cannot change under it.
    std::lock_guard lock(s.mutex);
    return s.attribution;
}

const std::optional<AttributionSdk::Config>& AttributionSdk::StartedWith() {
    return TheState().config;
}

bool AttributionSdk::OfflineMode() {
    return TheState().offline;
}

const std::vector<std::string>& AttributionSdk::Lifecycle() {
    return TheState().lifecycle.Calls();
}

const std::vector<std::string>& AttributionSdk::OpenedUrls() {
    return TheState().urls.Calls();
}

}  // namespace platform
