#pragma once
// The ad-unit contract between the ads module and a mediation service. A
// unit is one ad kind of the service; the module's wrappers (and only they)
// drive it and listen to its events. Every event is raised on the main
// thread. A unit reports failures as events with an error record, never by
// throwing. Full-screen units end every Show in Closed (after Shown) or in
// FailedToShow; partial-screen units stay loaded while shown.
//
// The events are part of the interface (as in an interface with events): a
// unit raises them, the wrappers that implement the same interfaces raise
// their own copies for the game.

#include <memory>
#include <optional>
#include <string>

#include "engine/core/DateTime.h"
#include "engine/core/Event.h"
#include "services/ads/core/AdRecords.h"

namespace QuorvaleGames::AdhavenModule {

using AdEvent = engine::Event<void()>;
using AdDataEvent = engine::Event<void(const AdDTOPtr&)>;
using AdRevenueEvent = engine::Event<void(const AdDTOPtr&, const AdRevenueDTOPtr&)>;
using AdErrorEvent = engine::Event<void(const AdDTOPtr&, const AdErrorDTOPtr&)>;
/// A placement tag; none is a null tag.
using AdTag = std::optional<std::string>;

class IAd {
public:
    virtual ~IAd() = default;

    // ---- events, in declaration order ----
    AdEvent FailedToLoad;
    AdEvent Loaded;
    AdEvent LoadedStatusChanged;
    AdEvent Shown;
    AdEvent Clicked;
    /// The record is complete after a successful load.
    AdDataEvent AdDataObtained;
    /// One paid impression.
    AdRevenueEvent RevenueDataObtained;
    AdErrorEvent ErrorDataObtained;

    // ---- state ----
    [[nodiscard]] virtual bool Enabled() const = 0;
    [[nodiscard]] virtual bool IsLoaded() const = 0;
    [[nodiscard]] virtual bool IsLoading() const = 0;
    [[nodiscard]] virtual bool IsShowing() const = 0;
    /// The latest records; each may be null.
    [[nodiscard]] virtual AdDTOPtr Data() const = 0;
    [[nodiscard]] virtual AdRevenueDTOPtr RevenueData() const = 0;
    [[nodiscard]] virtual AdErrorDTOPtr ErrorData() const = 0;

    // ---- operations ----
    /// Prepares the unit; its service calls it, the module never does.
    virtual void Initialize() = 0;
    /// A unit ignores a Load while one is in flight and never retries by itself.
    virtual void Load() = 0;
    virtual void Show(const AdTag& adTag) = 0;
};

/// Interstitial, rewarded video and app-open units.
class IAdFullScreen : public IAd {
public:
    AdEvent FailedToShow;
    /// True when a rewarded unit's reward was earned; other kinds ignore it.
    engine::Event<void(bool)> Closed;
};

/// Banner and medium-rectangle units.
class IAdPartialScreen : public IAd {
public:
    AdEvent Hidden;
    AdEvent Destroyed;

    [[nodiscard]] virtual bool IsDestroyed() const = 0;
    virtual void Hide() = 0;
    virtual void Destroy() = 0;
};

/// Show pacing (the interstitial and app-open wrappers).
class IAdCapHandler {
public:
    virtual ~IAdCapHandler() = default;

    AdEvent Capped;

    [[nodiscard]] virtual bool IsCapped() const = 0;
    /// Seconds until the next allowed show; negative once it has passed.
    [[nodiscard]] virtual double Cooldown() const = 0;
    [[nodiscard]] virtual engine::DateTime NextShowTime() const = 0;
    virtual void SetNextShowTime(engine::DateTime utc) = 0;
};

/// Retry of failed loads (every wrapper).
class IAdLoadRetryHandler {
public:
    virtual ~IAdLoadRetryHandler() = default;

    [[nodiscard]] virtual int RetryAttempt() const = 0;
    virtual void SetRetryAttempt(int attempt) = 0;
};

}  // namespace QuorvaleGames::AdhavenModule
