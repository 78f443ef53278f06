/*
 * Imitates an ad network whose answers come only when a test gives them. Load counts the request
 * and leaves it pending until FinishLoad, while Show, Hide and Destroy raise their event inside
 * the call; Close, FailShow and Pay play the network's later part. The service's start is split
 * the same way between Initialize and Answer. State flags change before the matching event is
 * raised, so a listener that queries the unit sees the new state. The analytics recorder is
 * separate: it appends calls to one list, which Names and Named filter.
 */
#pragma once
// A mediation service for the ads tests: units that record what the module
// asks of them and raise their events when a test says so (on the main
// thread, as the contract requires), plus analytics back-ends that record
// what the revenue analytics send.

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Time.h"
#include "foundation/framework/InitializationResult.h"
#include "services/ads/core/IMediationService.h"
#include "services/liveops/analytics/IAnalyticsService.h"

namespace ads_test {

using namespace QuorvaleGames::AdhavenModule;
using QuorvaleGames::CountwiseModule::AnalyticsParameters;
using QuorvaleGames::CountwiseModule::OptionalParameters;
using QuorvaleGames::Rigwright::InitializationResult;
using QuorvaleGames::Rigwright::ResultCallback;

/// The state and call record shared by both unit kinds.
template <class TUnit>
class RecordingUnit : public TUnit {
public:
    explicit RecordingUnit(std::string id) : id_(std::move(id)) {}

    [[nodiscard]] bool Enabled() const override { return enabled; }
    [[nodiscard]] bool IsLoaded() const override { return loaded; }
    [[nodiscard]] bool IsLoading() const override { return loading; }
    [[nodiscard]] bool IsShowing() const override { return showing; }
    [[nodiscard]] AdDTOPtr Data() const override { return data; }
    [[nodiscard]] AdRevenueDTOPtr RevenueData() const override { return revenue; }
    [[nodiscard]] AdErrorDTOPtr ErrorData() const override { return error; }

    void Initialize() override {}
    // Every request counts, even one refused because a load is pending: two calls in a row give
    // loads == 2 but one pending load and one record. Each accepted load gets a new record, so a
    // listener still holding the previous one does not see it change.
    void Load() override {
        ++loads;
        if (loading) return;
        loading = true;
        data = std::make_shared<AdDTO>();
        data->Id = id_;
        data->Format = format;
    }
    // Tests no gate: a unit that is disabled or not loaded still records the show and raises
    // Shown, so a test sees exactly which calls got through the module's own checks. The unit then
    // stays showing until a test or a later call ends it.
    void Show(const AdTag& adTag) override {
        shows.push_back(adTag);
        showing = true;
        this->Shown.Invoke();
    }

    // ---- what a test makes the unit do ----
    void FinishLoad(bool success) {
        // Cleared before any event, so a listener that asks for a new load from inside its handler
        // is not turned away as pending.
        loading = false;
        if (!success) {
            error = std::make_shared<AdErrorDTO>();
            error->Reason = "204";
            error->OpType = AdOpError::Load;
            this->FailedToLoad.Invoke();
            this->ErrorDataObtained.Invoke(data, error);
            return;
        }
        loaded = true;
        // Needs an earlier Load, which creates the record written here.
        data->EndLoadingTime = engine::Time::UtcNow();
        this->Loaded.Invoke();
        this->AdDataObtained.Invoke(data);
        this->LoadedStatusChanged.Invoke();
    }
    /// One paid impression; the unit keeps (and reuses) one revenue record per load.
    void Pay(double dollars) {
        // Made at the first payment and overwritten in place by later ones: two payments hand
        // listeners the same object, so one that keeps the pointer reads the newest amount.
        if (!revenue) revenue = std::make_shared<AdRevenueDTO>();
        revenue->SetRevenue(dollars);
        this->RevenueDataObtained.Invoke(data, revenue);
    }

    // Public so a test can also put a unit straight into a state, such as an interstitial already
    // on screen. Setting a field raises no event.
    bool enabled = true;
    bool loaded = false;
    bool loading = false;
    bool showing = false;
    int loads = 0;
    // One entry per Show call, in order; a show without a tag is kept as an empty optional, so the
    // size is the number of shows.
    std::vector<AdTag> shows;
    std::string format;
    AdDTOPtr data;
    AdRevenueDTOPtr revenue;
    AdErrorDTOPtr error;

private:
    std::string id_;
};

class FullScreenUnit : public RecordingUnit<IAdFullScreen> {
public:
    using RecordingUnit::RecordingUnit;

    // A closed ad is used up, so loaded drops too and the next show needs a new load. Both flags
    // fall before the event because a listener may start that load from inside it.
    void Close(bool watched) {
        showing = false;
        loaded = false;
        Closed.Invoke(watched);
    }
    // Unlike Close, this leaves loaded as it was: the ad was not used up.
    void FailShow() {
        showing = false;
        FailedToShow.Invoke();
    }
};

class PartialScreenUnit : public RecordingUnit<IAdPartialScreen> {
public:
    using RecordingUnit::RecordingUnit;

    [[nodiscard]] bool IsDestroyed() const override { return destroyed; }
    // Counts and raises Hidden even when nothing is showing, so hides tells how often the call
    // arrived. The unit stays loaded and can be shown again.
    void Hide() override {
        ++hides;
        showing = false;
        Hidden.Invoke();
    }
    // Leaves loading alone, so a load pending at this point can still be finished afterwards. The
    // destroyed flag stays set from here on; a later load does not clear it.
    void Destroy() override {
        ++destroys;
        destroyed = true;
        loaded = showing = false;
        Destroyed.Invoke();
    }

    bool destroyed = false;
    int hides = 0;
    int destroys = 0;
};

/// Serves banner, interstitial and rewarded video; answers its start when told.
class RecordingMediationService : public IMediationService {
public:
    // The units already exist here, since member initializers run before the constructor body.
    // Load copies the format into each record, so it has to be set before the first load.
    RecordingMediationService() {
        banner->format = "BANNER";
        interstitial->format = "INTER";
        rewarded->format = "REWARDED";
    }

    // An optional without a value equals no result, so this is false before the answer as well as
    // after a failed start.
    [[nodiscard]] bool Ready() const override {
        return result == InitializationResult::Initialized;
    }
    [[nodiscard]] std::string SDKVersion() const override { return "test"; }
    [[nodiscard]] std::shared_ptr<const IMediationServiceConfig> ServiceConfig() const override {
        return nullptr;
    }
    void Initialize() override { ++starts; }
    // Before the answer the callback is queued; afterwards it runs inside this call, with a
    // failure passed on just like a success.
    void WhenReady(ResultCallback callback) override {
        if (result) return callback(*result);
        waiting.push_back(std::move(callback));
    }
    void OpenDebugMenu() override { ++debugMenus; }

    [[nodiscard]] std::shared_ptr<IAdPartialScreen> Banner() const override { return banner; }
    [[nodiscard]] std::shared_ptr<IAdFullScreen> Interstitial() const override {
        return interstitial;
    }
    [[nodiscard]] std::shared_ptr<IAdFullScreen> RewardedVideo() const override { return rewarded; }

    void Answer(InitializationResult answer) {
        result = answer;
        // The result is stored and the queue emptied before the first callback runs. A callback
        // that calls WhenReady again is therefore answered at once instead of growing the list
        // being walked, and no callback runs twice.
        for (auto& callback : std::exchange(waiting, {})) callback(answer);
    }

    std::shared_ptr<PartialScreenUnit> banner = std::make_shared<PartialScreenUnit>("banner-1");
    std::shared_ptr<FullScreenUnit> interstitial = std::make_shared<FullScreenUnit>("inter-1");
    std::shared_ptr<FullScreenUnit> rewarded = std::make_shared<FullScreenUnit>("rewarded-1");
    std::optional<InitializationResult> result;
    std::vector<ResultCallback> waiting;
    int starts = 0;
    int debugMenus = 0;
};

/// Also serves app-open and medium-rectangle ads.
class FullMediationService : public RecordingMediationService,
                             public IAppOpenAdHandler,
                             public IMrecAdHandler {
public:
    FullMediationService() {
        appOpen->format = "APPOPEN";
        mrec->format = "MREC";
    }
    [[nodiscard]] std::shared_ptr<IAdFullScreen> AppOpen() const override { return appOpen; }
    [[nodiscard]] std::shared_ptr<IAdPartialScreen> Mrec() const override { return mrec; }

    std::shared_ptr<FullScreenUnit> appOpen = std::make_shared<FullScreenUnit>("appopen-1");
    std::shared_ptr<PartialScreenUnit> mrec = std::make_shared<PartialScreenUnit>("mrec-1");
};

/// One analytics call as a back-end received it.
struct SentEvent {
    // Custom events carry "custom" here instead, because one override serves both interfaces and
    // cannot tell which was called.
    std::string backend;  ///< "adjust" or "firebase"
    std::string name;
    AnalyticsParameters parameters;
};

/// Both ad-relevant back-ends in one recorder, in the order of the calls.
class RecordingAnalytics : public QuorvaleGames::CountwiseModule::IAdjustAnalyticsService,
                           public QuorvaleGames::CountwiseModule::IFirebaseAnalyticsService {
public:
    // Both interfaces' custom events land here; the pipeline uses it for the
    // cloud back-end, and for the attribution count events.
    void SendCustom(const std::string& eventName, const OptionalParameters& parameters) override {
        // Missing parameters are stored as an empty set, so the record does not distinguish them
        // from parameters that were given but empty.
        sent.push_back({"custom", eventName, parameters.value_or(AnalyticsParameters{})});
    }
    [[nodiscard]] bool Ready() const override { return true; }
    void StartService() override {}
    // Answers inside the call, so a test never has to start or wait for this back-end.
    void WhenServiceReady(ResultCallback callback) override {
        callback(InitializationResult::Initialized);
    }
    void SendLevelStart(const std::string&, const OptionalParameters&) override {}
    void SendLevelEnd(const std::string&, bool, const OptionalParameters&) override {}
    void SendLevelUp(std::int64_t, const OptionalParameters&) override {}
    // The cloud back-end's other standard events are no ad's business.
    void SendAppOpen(const OptionalParameters&) override {}
    void SendEarnVirtualCurrency(const std::string&, std::int64_t,
                                 const OptionalParameters&) override {}
    void SendEarnVirtualCurrency(const std::string&, double, const OptionalParameters&) override {}
    void SendLevelUp(std::int64_t, const std::string&, const OptionalParameters&) override {}
    void SendScreenView(const std::string&, const std::string&,
                        const OptionalParameters&) override {}
    void SendSpendVirtualCurrency(const std::string&, const std::string&, std::int64_t,
                                  const OptionalParameters&) override {}
    void SendSpendVirtualCurrency(const std::string&, const std::string&, double,
                                  const OptionalParameters&) override {}
    void SendTutorialBegin(const OptionalParameters&) override {}
    void SendTutorialEnd(const OptionalParameters&) override {}
    // Keeps only revenue, network and ad unit; the unnamed arguments are dropped, so a test cannot
    // check them through the record.
    void SendAdImpression(double revenue, const std::string& networkName,
                          const std::string& adUnitId, const std::string&, const std::string&,
                          const std::string&, const OptionalParameters&) override {
        AnalyticsParameters p;
        p.insert_or_assign("revenue", engine::Value(revenue));
        p.insert_or_assign("network", engine::Value(networkName));
        p.insert_or_assign("unit", engine::Value(adUnitId));
        sent.push_back({"firebase", "ad_impression", p});
    }
    // The caller's event name becomes the record's name, whereas SendAdRevenue, which receives
    // none to use, files its calls under the fixed "ad_revenue".
    void SendECPMEvent(const std::string& eventName, double revenue, const std::string&) override {
        AnalyticsParameters p;
        p.insert_or_assign("revenue", engine::Value(revenue));
        sent.push_back({"adjust", eventName, p});
    }
    void SendAdRevenue(double revenue, const std::string&, const std::string&, const std::string&,
                       const std::string&, const std::string&) override {
        AnalyticsParameters p;
        p.insert_or_assign("revenue", engine::Value(revenue));
        sent.push_back({"adjust", "ad_revenue", p});
    }

    /// Names of the calls that reached `backend`, in order.
    [[nodiscard]] std::vector<std::string> Names(const std::string& backend) const {
        std::vector<std::string> names;
        for (const auto& e : sent)
            if (e.backend == backend) names.push_back(e.name);
        return names;
    }
    // Searches by event name across all back-ends. The pointers lead into sent, so use them before
    // another event is recorded: growth of the vector may move its elements.
    [[nodiscard]] std::vector<const SentEvent*> Named(const std::string& name) const {
        std::vector<const SentEvent*> found;
        for (const auto& e : sent)
            if (e.name == name) found.push_back(&e);
        return found;
    }

    std::vector<SentEvent> sent;
};

}  // namespace ads_test
