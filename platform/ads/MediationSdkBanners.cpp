// The ad-view half of the ad-mediation SDK stand-in: banners and MRECs.
#include <algorithm>
#include <cstdint>
#include <map>
#include <mutex>
#include <utility>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/core/StaticRegistry.h"
#include "engine/core/Timing.h"
#include "platform/ads/MediationSdk.h"
#include "platform/ads/MediationSdkUnits.h"
#include "platform/core/WorkerAnswers.h"

namespace platform {

namespace {

using mediation::ReadUnit;
using ViewKey = std::pair<AdViewKind, std::string>;

// The record is what AdView copies out to callers; the other fields are bookkeeping that stays
// inside. An entry is never erased by a destroy, so its counts and settings live on into the next
// creation.
struct View {
    AdViewRecord record;
    /// Bumped by every creation and destroy; answers of an older one are dropped.
    std::uint64_t generation = 0;
    // Set only by a load that fills, and kept through a hide, a destroy or a new creation until
    // the next fill replaces it.
    MediationAdInfo info;
    /// The current ad's impression has been paid for.
    bool paid = false;
    // Replaced by an empty handle in StopRefresh; ShowAdView asks it whether a refresh is already
    // running.
    engine::RoutineHandle refresh;
};

// One lock guards all of it, as the main thread and the worker both come here. Both counters are
// shared by all views and kinds, so between resets a generation number belongs to a single
// creation or destroy.
struct ViewState {
    std::mutex lock;
    std::map<AdViewKind, std::vector<std::pair<int, AdViewListeners>>> listeners;
    int subscriptions = 0;
    std::map<ViewKey, View> views;
    std::uint64_t generations = 0;
};

ViewState& State() {
    static ViewState state;
    // Registered once, on the first call. It empties the members under the lock instead of
    // replacing the object, since the mutex must outlive every user.
    static engine::ResetOnce reset([] {
        const std::lock_guard guard(state.lock);
        state.listeners.clear();
        state.subscriptions = 0;
        state.views.clear();
        state.generations = 0;
    });
    return state;
}

// Runs `change` under the lock and hands back its result. The entry is made when the unit is
// unknown, so settings made before the first creation are kept, with `created` still false. The
// mutex is not recursive: `change` must not call WithView, IfCurrent or Raise, or it deadlocks.
template <class F>
auto WithView(AdViewKind kind, const std::string& id, F&& change) {
    auto& state = State();
    const std::lock_guard guard(state.lock);
    auto& view = state.views[{kind, id}];
    view.record.adUnitId = id;
    return change(view, state);
}

/// Calls `member` of every listener of `kind` that has one, outside the lock.
template <class Member, class... Args>
void Raise(AdViewKind kind, Member member, const Args&... args) {
    // Copied so that a listener may subscribe, unsubscribe or call the SDK again without deadlock.
    // A listener removed after the copy can still get this one notification.
    std::vector<std::pair<int, AdViewListeners>> copy;
    {
        auto& state = State();
        const std::lock_guard guard(state.lock);
        copy = state.listeners[kind];
    }
    for (const auto& [id, l] : copy)
        if (l.*member) (l.*member)(args...);
}

const char* FormatOf(AdViewKind kind) {
    return kind == AdViewKind::Banner ? "BANNER" : "MREC";
}

MediationAdInfo AdInfoOf(AdViewKind kind, const std::string& id,
                         const mediation::UnitBehaviour& unit, const std::string& placement) {
    // Milliseconds from the configured delay, cut to a whole number: 0.5 seconds gives 500.
    return {id,           unit.adFormat.empty() ? FormatOf(kind) : unit.adFormat,
            unit.network, unit.network + "-placement",
            placement,    "creative-" + id,
            unit.revenue, static_cast<long long>(unit.load.delaySeconds * 1000)};
}

/// Runs `body(view)` under the lock when the view is still of `generation`.
template <class F>
bool IfCurrent(AdViewKind kind, const std::string& id, std::uint64_t generation, F&& body) {
    return WithView(kind, id, [&](View& view, ViewState&) {
        // True means only that the view was current: a `body` that returns early without doing
        // anything still gives true, so callers must tell that case apart themselves.
        if (view.generation != generation || !view.record.created) return false;
        body(view);
        return true;
    });
}

/// Pays the current ad's impression once, on the worker.
void PayImpression(AdViewKind kind, const std::string& id, std::uint64_t generation) {
    // The view is judged again when the delay is over, not when it was shown. A show, hide and
    // show within 0.1 seconds schedules two payments; the first sets `paid` under the lock and the
    // second then finds nothing to do.
    WorkerAnswers::ScheduleAfter({.delaySeconds = 0.1}, [kind, id, generation] {
        MediationAdInfo info;
        const bool pay = IfCurrent(kind, id, generation, [&](View& view) {
            if (view.paid || !view.record.showing) return;
            view.paid = true;
            info = view.info;
        });
        // The info stays empty when the view was hidden or already paid, although IfCurrent
        // returned true.
        if (pay && !info.adUnitIdentifier.empty())
            Raise(kind, &AdViewListeners::revenuePaid, id, info);
    });
}

/// Loads an ad into the view (creation or refresh) and reports it on the worker.
void LoadInto(AdViewKind kind, const std::string& id, std::uint64_t generation) {
    // Read here on the caller's thread and copied into the answer, so the worker does not touch
    // the profile. Each refresh reads it again.
    const auto unit = ReadUnit(id);
    WorkerAnswers::ScheduleAfter(unit.load, [kind, id, generation, unit] {
        MediationAdInfo info;
        bool showing = false;
        const bool current = IfCurrent(kind, id, generation, [&](View& view) {
            // No fill leaves the view as it was: an ad loaded earlier stays loaded, and its
            // impression stays paid.
            if (!unit.fills) return;
            view.record.loaded = true;
            // Each new ad owes its own impression.
            view.paid = false;
            // Copied out as well, because the listeners run after the lock is released. The
            // placement is the one set at this moment.
            view.info = info = AdInfoOf(kind, id, unit, view.record.placement);
            showing = view.record.showing;
        });
        if (!current) return;
        if (!unit.fills)
            return Raise(kind, &AdViewListeners::loadFailed, id,
                         MediationErrorInfo{unit.errorCode, "No fill"});
        Raise(kind, &AdViewListeners::loaded, id, info);
        if (showing) {
            // Marked before the notification, so a later ShowAdView does not pay for the same ad
            // again. An ad that arrives in a hidden view stays unpaid until it is shown.
            IfCurrent(kind, id, generation, [&](View& view) { view.paid = true; });
            Raise(kind, &AdViewListeners::revenuePaid, id, info);
        }
    });
}

// Callers hold the lock.
void StopRefresh(View& view) {
    engine::Timing::Kill(view.refresh);
    view.refresh = {};
}

void Create(AdViewKind kind, const std::string& id, std::optional<AdViewPosition> position, float x,
            float y) {
    // Only the place and the load state start afresh; width, colour, extra parameters, custom data
    // and placement carry over. The view is hidden until the next ShowAdView.
    const auto generation = WithView(kind, id, [&](View& view, ViewState& state) {
        StopRefresh(view);
        auto& r = view.record;
        r.created = true;
        r.position = position;
        r.x = x;
        r.y = y;
        r.loaded = false;
        r.showing = false;
        ++r.creations;
        view.paid = false;
        // With a first creation as 1, a destroy as 2 and a second creation as 3, a late answer to
        // the first load carries 1, does not match 3 and is dropped.
        return view.generation = ++state.generations;
    });
    LoadInto(kind, id, generation);
}

}  // namespace

int MediationSdk::SubscribeAdView(AdViewKind kind, AdViewListeners listeners) {
    auto& state = State();
    const std::lock_guard guard(state.lock);
    // Ids start at 1 and run on across both kinds.
    state.listeners[kind].emplace_back(++state.subscriptions, std::move(listeners));
    return state.subscriptions;
}

void MediationSdk::UnsubscribeAdView(AdViewKind kind, int subscription) {
    auto& state = State();
    const std::lock_guard guard(state.lock);
    // An unknown id, or one of the other kind, removes nothing.
    std::erase_if(state.listeners[kind],
                  [subscription](const auto& entry) { return entry.first == subscription; });
}

void MediationSdk::CreateAdView(AdViewKind kind, const std::string& adUnitId,
                                AdViewPosition position) {
    Create(kind, adUnitId, position, 0, 0);
}

void MediationSdk::CreateAdView(AdViewKind kind, const std::string& adUnitId, float x, float y) {
    Create(kind, adUnitId, std::nullopt, x, y);
}

void MediationSdk::SetBannerWidth(const std::string& adUnitId, float width) {
    WithView(AdViewKind::Banner, adUnitId, [&](View& v, ViewState&) { v.record.width = width; });
}

void MediationSdk::SetBannerBackgroundColor(const std::string& adUnitId,
                                            const std::array<float, 4>& rgba) {
    WithView(AdViewKind::Banner, adUnitId,
             [&](View& v, ViewState&) { v.record.backgroundColor = rgba; });
}

void MediationSdk::SetAdViewExtraParameter(AdViewKind kind, const std::string& adUnitId,
                                           const std::string& key, const std::string& value) {
    WithView(kind, adUnitId, [&](View& v, ViewState&) {
        auto& params = v.record.extraParameters;
        const auto it = std::find_if(params.begin(), params.end(),
                                     [&](const auto& p) { return p.first == key; });
        // A key set again keeps its place in the list and takes the new value.
        if (it == params.end())
            params.emplace_back(key, value);
        else
            it->second = value;
    });
}

void MediationSdk::SetAdViewCustomData(AdViewKind kind, const std::string& adUnitId,
                                       const std::string& customData) {
    WithView(kind, adUnitId, [&](View& v, ViewState&) { v.record.customData = customData; });
}

void MediationSdk::SetAdViewPlacement(AdViewKind kind, const std::string& adUnitId,
                                      const std::string& placement) {
    // Reaches the ad information with the next load that fills; an ad already loaded keeps the
    // placement it came with.
    WithView(kind, adUnitId, [&](View& v, ViewState&) { v.record.placement = placement; });
}

void MediationSdk::ShowAdView(AdViewKind kind, const std::string& adUnitId) {
    const auto refreshSeconds = ReadUnit(adUnitId).refreshSeconds;
    std::uint64_t generation = 0;
    bool pay = false, startRefresh = false;
    WithView(kind, adUnitId, [&](View& v, ViewState&) {
        ++v.record.shows;
        // A show before the creation is counted but not remembered: the view must be shown again
        // once created.
        if (!v.record.created) return;
        v.record.showing = true;
        generation = v.generation;
        // When the ad is still loading nothing is paid here; LoadInto sees `showing` and pays as
        // it arrives.
        pay = v.record.loaded && !v.paid;
        // A repeated show keeps the running timer and its rhythm.
        startRefresh = refreshSeconds > 0 && !v.refresh.IsRunning();
    });
    if (pay) PayImpression(kind, adUnitId, generation);
    if (!startRefresh) return;
    // The first refresh comes one full period after the show: with 30 seconds, at 30, 60 and so
    // on.
    auto handle = engine::Timing::RunRepeating(
        refreshSeconds, refreshSeconds,
        [kind, adUnitId, generation] { LoadInto(kind, adUnitId, generation); },
        engine::TimingClock::Realtime);
    // Stored so that a hide, a destroy or a new creation can stop the timer.
    WithView(kind, adUnitId, [&](View& v, ViewState&) {
        if (v.generation == generation) v.refresh = handle;
    });
}

void MediationSdk::HideAdView(AdViewKind kind, const std::string& adUnitId) {
    // The generation stays, so a load under way still lands. `paid` stays too: showing the same ad
    // again pays nothing more.
    WithView(kind, adUnitId, [&](View& v, ViewState&) {
        ++v.record.hides;
        v.record.showing = false;
        StopRefresh(v);
    });
}

void MediationSdk::DestroyAdView(AdViewKind kind, const std::string& adUnitId) {
    WithView(kind, adUnitId, [&](View& v, ViewState& state) {
        ++v.record.destroys;
        v.record.created = v.record.loaded = v.record.showing = false;
        // Makes loads and payments still under way miss the view.
        v.generation = ++state.generations;
        StopRefresh(v);
    });
}

float MediationSdk::ScreenDensity() {
    return engine::Screen::dpi() / 160.0f;
}

// A width of 320 gives 50 and 400 gives 62.5; up to 320 the result stays at 50, and from 576 on it
// stays at 90.
float MediationSdk::AdaptiveBannerHeight(float width) {
    // As the usual networks' adaptive banners: a standard banner's 320:50
    // aspect, kept between the phone (50) and tablet (90) heights.
    return std::clamp(width * 50.0f / 320.0f, 50.0f, 90.0f);
}

std::optional<AdViewRecord> MediationSdk::AdView(AdViewKind kind, const std::string& adUnitId) {
    auto& state = State();
    const std::lock_guard guard(state.lock);
    // Looked up with find, as indexing would create the entry and make an untouched unit look
    // touched.
    const auto it = state.views.find({kind, adUnitId});
    if (it == state.views.end()) return std::nullopt;
    return it->second.record;
}

void MediationSdk::ClickAdView(AdViewKind kind, const std::string& adUnitId) {
    MediationAdInfo info;
    WithView(kind, adUnitId, [&](View& v, ViewState&) { info = v.info; });
    // Filled in for a view that has had no ad yet, whose information is still empty.
    info.adUnitIdentifier = adUnitId;
    WorkerAnswers::ScheduleAfter({}, [kind, adUnitId, info] {
        Raise(kind, &AdViewListeners::clicked, adUnitId, info);
        Raise(kind, &AdViewListeners::expanded, adUnitId, info);
        Raise(kind, &AdViewListeners::collapsed, adUnitId, info);
    });
}

}  // namespace platform
