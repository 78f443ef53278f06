/*
 * Turns ad records into calls on the Adjust and Firebase services, each looked up again at every
 * use and skipped when absent. A paid impression runs through a fixed list of steps, which share
 * only the map of last impressions and the running total kept by Adhaven. No step hands the next
 * one a verdict: a repeated impression is reported but still counted, an eCPM at the cap loses
 * only its eCPM events, and a switch that is off only writes a log line. Loaded, error and action
 * events bypass that list, yet start from the same five base parameters as the custom revenue
 * events.
 */
#include "services/ads/core/AdhavenUtility.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <exception>
#include <limits>
#include <string>
#include <unordered_map>

#include "engine/core/Culture.h"
#include "engine/core/StaticRegistry.h"
#include "engine/core/Time.h"
#include "foundation/text/Format.h"
#include "platform/cloud/CloudAnalytics.h"
#include "services/ads/core/Adhaven.h"
#include "services/liveops/analytics/Countwise.h"

namespace QuorvaleGames::AdhavenModule {

using CountwiseModule::AnalyticsParameters;
using CountwiseModule::Countwise;
using CountwiseModule::CountwiseUtility;
using CountwiseModule::IAdjustAnalyticsService;
using CountwiseModule::IFirebaseAnalyticsService;
using Param = platform::CloudAnalytics;

namespace {

constexpr const char* kCurrency = "USD";

/// What the duplicate guard remembers of one impression, copied when it arrived.
struct RevenueDataContainer {
    std::string id;
    std::string format;
    std::string source;
    double revenue = 0;
    // Serves only to report the gap between two equal impressions.
    engine::DateTime timeStamp;

    // Leaves out the time stamp, since two impressions would otherwise hardly ever compare equal.
    // The revenue is compared exactly, so the smallest difference in the figure makes a new
    // impression.
    [[nodiscard]] bool operator==(const RevenueDataContainer& other) const {
        return id == other.id && format == other.format && source == other.source &&
               revenue == other.revenue;
    }
};

struct DuplicateGuard {
    // Holds one entry per ad id, so only back-to-back repeats are found: revenues 0.01, 0.02, 0.01
    // on one id report nothing.
    std::unordered_map<std::string, RevenueDataContainer> lastById;
};

DuplicateGuard& Guard() {
    return engine::ResetOnce::Static<DuplicateGuard>();
}

const Utilities::ILog& Log() {
    return Adhaven::Instance().Logger();
}

// May be null, as may the result of Firebase(); callers test it before each use.
IAdjustAnalyticsService* Adjust() {
    return Countwise::Service<IAdjustAnalyticsService>();
}

IFirebaseAnalyticsService* Firebase() {
    return Countwise::Service<IFirebaseAnalyticsService>();
}

// The base that the loaded, error, action and custom revenue events share. A caller adds its own
// keys to the returned copy, and a key set again replaces the value given here.
AnalyticsParameters CommonAdParameters(const AdDTO& ad) {
    AnalyticsParameters p;
    p.insert_or_assign(Param::ParameterAdPlatform, engine::Value(ad.MediationSource));
    p.insert_or_assign(Param::ParameterAdSource, engine::Value(ad.Source));
    p.insert_or_assign(Param::ParameterAdUnitName, engine::Value(ad.Id));
    p.insert_or_assign(Param::ParameterAdFormat, engine::Value(ad.Format));
    p.insert_or_assign("ad_tag", engine::Value(ad.Tag));
    return p;
}

/// The eCPM truncated toward zero to a 32-bit integer; a value outside that
/// range (a bad SDK figure) is held at its bounds rather than converted
/// undefinedly, and NaN reads 0.
std::int32_t TruncatedEcpm(double ecpm) {
    // Must come before the clamp, which lets NaN through to a cast with no defined result.
    // Otherwise 12.9 gives 12, -3.7 gives -3 and 5e9 gives 2147483647.
    if (std::isnan(ecpm)) return 0;
    constexpr double low = std::numeric_limits<std::int32_t>::min();
    constexpr double high = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(std::clamp(std::trunc(ecpm), low, high));
}

std::string LowerInvariant(std::string_view text) {
    return engine::Culture::Invariant().ToLower(text);
}

// ---- pipeline steps ----

void GuardAgainstDuplicate(const AdDTOPtr& ad, const AdRevenueDTO& revenue) {
    // An exception raised while checking or reporting is logged and ends here, so the revenue
    // events that follow are still sent.
    try {
        // Copies the values out of the shared records, so later changes to those records cannot
        // alter what is remembered.
        RevenueDataContainer fresh{ad->Id, ad->Format, ad->Source, revenue.Revenue(),
                                   engine::Time::UtcNow()};
        auto& last = Guard().lastById;
        const auto it = last.find(fresh.id);
        // A first impression for an id has no entry and is simply stored. An equal one is reported
        // through the error event, whose reason joins the time since the last impression and the
        // revenue with a bar.
        if (it != last.end() && it->second == fresh) {
            auto error = std::make_shared<AdErrorDTO>();
            error->OpType = AdOpError::RevenueDuplicate;
            error->Reason = foundation::Format("{0}|{1}", fresh.timeStamp - it->second.timeStamp,
                                               fresh.revenue);
            AdhavenUtility::SendAdErrorData(ad, error);
        }
        // Runs for a repeat as well, so each gap is measured from the latest impression: equal
        // ones at 0, 10 and 30 seconds report gaps of 10 and 20 seconds.
        last.insert_or_assign(fresh.id, std::move(fresh));
    } catch (const std::exception& e) {
        Log().Error(e.what());
    }
}

void SendEcpmEvents(const AdRevenueDTO& revenue, const AdhavenConfig::Thresholds* thresholds,
                    const AdhavenConfig& config) {
    const double ecpmInDollar = revenue.EcpmInDollar();
    // The cap itself is already too high: with a cap of 100, an eCPM of 100 sends nothing and 99.9
    // goes on. Only the eCPM events are dropped; the revenue still reaches the other steps.
    if (ecpmInDollar >= config.MaxEcpmThreshold) {
        Log().WarnFormat(
            "ecpmInDollar ({0}) is higher than maxEcpmThreshold ({1}). Not sending this event.",
            ecpmInDollar, config.MaxEcpmThreshold);
        return;
    }
    if (!thresholds || thresholds->empty()) return;
    // Sorts a copy, because the list belongs to the caller and is const. Highest first matters for
    // the break below, which must leave the highest threshold reached as the one sent.
    auto highestFirst = *thresholds;
    std::stable_sort(highestFirst.begin(), highestFirst.end(), std::greater<>());
    for (const int threshold : highestFirst) {
        Log().DebugFormat("ecpmInDollar: {0} < ecpmEventThreshold: {1} = {2}", ecpmInDollar,
                          threshold, ecpmInDollar < threshold);
        // These thresholds are whole dollars, unlike the cumulative ones, which are cents. An eCPM
        // equal to the threshold counts as reaching it.
        if (threshold > ecpmInDollar) {
            Log().Debug("skipping this threshold...");
            continue;
        }
        AdhavenUtility::SendEcpmEventToAdjust(revenue, threshold);
        AdhavenUtility::SendEcpmEventToFirebase(revenue, threshold);
        // With thresholds 5, 20 and 10 and an eCPM of 12 dollars, 20 is skipped and 10 is sent;
        // the loop then ends, unless cumulative events are on, in which case 5 is sent too.
        if (!config.CumulativeEcpmEvents) break;
    }
}

void SendAdRevenueToAdjust(const AdDTO& ad, const AdRevenueDTO& revenue,
                           const AdhavenConfig& config) {
    if (!config.SendAdRevenueEventsToAdjust)
        return Log().Info("Sending ad revenue events to Adjust is disabled.");
    auto* adjust = Adjust();
    if (!adjust) return;
    // Adjust is given the ad's tag, where the Firebase call below takes the format and, as an
    // extra parameter, the network placement.
    adjust->SendAdRevenue(revenue.Revenue(), ad.Source, ad.Id, ad.Tag, ad.MediationSource,
                          kCurrency);
    Log().DebugFormat("Sent ad revenue event to Adjust: {0}; {1}; {2}; {3}; {4}", revenue.Revenue(),
                      ad.Source, ad.Id, ad.Tag, ad.MediationSource);
}

void SendAdImpressionToFirebase(const AdDTO& ad, const AdRevenueDTO& revenue,
                                const AdhavenConfig& config) {
    if (!config.SendAdRevenueEventsToFirebase)
        return Log().Info("Sending ad revenue events to Firebase is disabled.");
    auto* firebase = Firebase();
    if (!firebase) return;
    AnalyticsParameters extra;
    extra.insert_or_assign("ad_network_placement", engine::Value(ad.NetworkPlacement));
    firebase->SendAdImpression(revenue.Revenue(), ad.Source, ad.Id, ad.Format, ad.MediationSource,
                               kCurrency, extra);
    Log().DebugFormat("Sent ad revenue event to Firebase: {0}; {1}; {2}; {3}; {4}",
                      revenue.Revenue(), ad.Source, ad.Id, ad.Format, ad.MediationSource);
}

// The threshold is used only to build the event names; the value sent is the whole running total.
// The two services have separate switches, so one being off or absent does not hold back the
// other.
void SendCumulativeRevenueEvents(int thresholdInCents, double total, const AdhavenConfig& config) {
    Log().DebugFormat("Sending the cumulative revenue events after passing threshold: {0} cents",
                      thresholdInCents);
    const std::string name = CountwiseUtility::GetCumulativeRevenueEventName(thresholdInCents);
    if (!config.SendCumulativeRevenueEventsToFirebase) {
        Log().Info("Sending Cumulative Revenue Events to Firebase is disabled.");
    } else if (auto* firebase = Firebase()) {
        AnalyticsParameters p;
        p.insert_or_assign(Param::ParameterCurrency, engine::Value(kCurrency));
        p.insert_or_assign(Param::ParameterValue, engine::Value(total));
        firebase->SendCustom(name, p);
        Log().DebugFormat("Sent Cumulative Revenue Event to Firebase: {0}; {1} USD;", name, total);
    }
    if (!config.SendCumulativeRevenueEventsToAdjust) {
        Log().Info("Sending Cumulative Revenue Events to Adjust is disabled.");
    } else if (auto* adjust = Adjust()) {
        // Adjust gets two events per threshold: one carrying the total, and a count event under
        // its own name with no amount.
        adjust->SendECPMEvent(name, total, kCurrency);
        adjust->SendCustom(CountwiseUtility::GetCumulativeRevenueCountEventName(thresholdInCents),
                           std::nullopt);
        Log().DebugFormat("Sent Cumulative Revenue Event to Adjust: {0}; {1}", name, total);
    }
}

void AddToCumulativeRevenue(const AdRevenueDTO& revenue,
                            const AdhavenConfig::Thresholds* thresholds,
                            const AdhavenConfig& config) {
    // Must be read before the new total is stored, since the crossing test below needs the value
    // from before this impression.
    const double previous = Adhaven::CumulativeRevenue();
    const double total = previous + revenue.Revenue();
    Log().DebugFormat("Cumulative Revenue in dollars is now: {0}", total);
    std::vector<int> crossed;
    // Without a list the revenue still has to be added, or later crossings would be judged from
    // too low a total.
    if (!thresholds) return Adhaven::SetCumulativeRevenue(total, false);
    for (const int threshold : *thresholds) {
        // Cents to dollars; the divisor is a floating-point number so that 50 gives 0.5 and not 0.
        const double thresholdInDollars = threshold / 100.0;
        // A threshold is crossed when it lies above the old total and at or below the new one.
        // Going from 0.95 to 1.05 crosses 100 cents; the next impression starts from 1.05 and does
        // not cross it again. Landing exactly on 1.00 counts at once, and the strict comparison
        // keeps it from counting twice.
        const bool passed = total >= thresholdInDollars && thresholdInDollars > previous;
        Log().DebugFormat(
            "newCumulativeRevenue: {0} >= thresholdInDollars: {1} > previousCumulativeRevenue: "
            "{2} = {3}",
            total, thresholdInDollars, previous, passed);
        if (passed) crossed.push_back(threshold);
    }
    // Stored before any event goes out, so a failure while sending cannot leave the old total in
    // place and cross the same thresholds again. The flag tells whether this impression crossed
    // any.
    Adhaven::SetCumulativeRevenue(total, !crossed.empty());
    // One large impression can cross several thresholds; each gets its events, in the order of the
    // configured list and with the same total.
    for (const int threshold : crossed) SendCumulativeRevenueEvents(threshold, total, config);
}

void SendCustomRevenueEvents(const AdDTO& ad, const AdRevenueDTO& revenue,
                             const AdhavenConfig::EventNames* names) {
    if (!names || names->empty()) return;
    auto* firebase = Firebase();
    if (!firebase) return;
    auto p = CommonAdParameters(ad);
    p.insert_or_assign(Param::ParameterValue, engine::Value(revenue.Revenue()));
    p.insert_or_assign(Param::ParameterCurrency, engine::Value(kCurrency));
    // Added here and not in the shared base, so loaded, error and action events go out without it.
    p.insert_or_assign("ad_network_placement", engine::Value(ad.NetworkPlacement));
    // All the names carry one and the same parameter set.
    for (const auto& name : *names) firebase->SendCustom(name, p);
}

}  // namespace

void AdhavenUtility::ProcessAndSendRevenueData(
    const AdDTOPtr& ad, const AdRevenueDTOPtr& revenue,
    const AdhavenConfig::Thresholds* ecpmThresholds,
    const AdhavenConfig::Thresholds* cumulativeThresholds,
    const AdhavenConfig::EventNames* customEvents) {
    // Fetched once and passed on, so the private steps all work from the same configuration
    // object.
    const auto config = Adhaven::Config();
    // A missing configuration ends the run here too, which lets the steps below take references
    // without testing for null.
    if (!ad || !revenue || !config) {
        Log().Error("A revenue record without its ad or revenue data was not processed.");
        return;
    }
    // The result is not looked at: a repeat is reported, and its revenue is then sent and added
    // like any other.
    GuardAgainstDuplicate(ad, *revenue);
    Log().DebugFormat("Revenue in dollars: {0}", revenue->Revenue());
    SendEcpmEvents(*revenue, ecpmThresholds, *config);
    SendAdRevenueToAdjust(*ad, *revenue, *config);
    SendAdImpressionToFirebase(*ad, *revenue, *config);
    AddToCumulativeRevenue(*revenue, cumulativeThresholds, *config);
    SendCustomRevenueEvents(*ad, *revenue, customEvents);
}

// Tests the threshold itself, since it is public and can be called without the loop in
// SendEcpmEvents. The threshold picks the event name, while the amount sent is the impression's
// revenue, not its eCPM.
void AdhavenUtility::SendEcpmEventToAdjust(const AdRevenueDTO& revenue, int threshold) {
    if (revenue.EcpmInDollar() < threshold) return;
    const auto config = Adhaven::Config();
    // A missing configuration counts as enabled here; within the pipeline it cannot be missing.
    if (config && !config->SendEcpmEventsToAdjust)
        return Log().Info("Sending ECPM events to Adjust is disabled.");
    auto* adjust = Adjust();
    if (!adjust) return;
    const std::string name = CountwiseUtility::GetECPMEventName(threshold);
    adjust->SendECPMEvent(name, revenue.Revenue(), kCurrency);
    Log().DebugFormat("Sent ECPM Event to Adjust: {0}; {1}", name, revenue.Revenue());
}

void AdhavenUtility::SendEcpmEventToFirebase(const AdRevenueDTO& revenue, int threshold) {
    // Same rule as for Adjust: an eCPM below the threshold sends nothing and logs nothing.
    if (revenue.EcpmInDollar() < threshold) return;
    const auto config = Adhaven::Config();
    if (config && !config->SendEcpmEventsToFirebase)
        return Log().Info("Sending ECPM events to Firebase is disabled.");
    auto* firebase = Firebase();
    if (!firebase) return;
    const std::string name = CountwiseUtility::GetECPMEventName(threshold);
    AnalyticsParameters p;
    p.insert_or_assign(Param::ParameterCurrency, engine::Value(kCurrency));
    p.insert_or_assign(Param::ParameterValue, engine::Value(revenue.Revenue()));
    // Sent as text of a whole number, taken from Ecpm() and not from the dollar figure the
    // threshold is compared with. The log line below shows the value before truncation.
    p.insert_or_assign("ecpm", engine::Value(std::to_string(TruncatedEcpm(revenue.Ecpm()))));
    p.insert_or_assign("ecpm_cumulative", engine::Value(revenue.Revenue()));
    firebase->SendCustom(name, p);
    Log().DebugFormat("Sent ECPM Event to Firebase: {0}; {1} USD; ecpm = {2}", name,
                      revenue.Revenue(), revenue.Ecpm());
}

void AdhavenUtility::SendAdData(const AdDTOPtr& ad) {
    if (!ad) return;
    auto* firebase = Firebase();
    if (firebase) {
        auto p = CommonAdParameters(*ad);
        p.insert_or_assign("ad_loading_duration", engine::Value(ad->LoadingDuration()));
        p.insert_or_assign("ad_waterfall_latency", engine::Value(ad->WaterfallLatency));
        // The format makes the event name, so a format of "BANNER" is sent as "banner_loaded".
        firebase->SendCustom(LowerInvariant(ad->Format) + "_loaded", p);
    }
    Log().Info("Sending ad data events to Firebase...");
}

// Also called by the duplicate check, with an error record it builds itself. If the service, the
// ad or the error is missing, nothing is sent.
void AdhavenUtility::SendAdErrorData(const AdDTOPtr& ad, const AdErrorDTOPtr& error) {
    auto* firebase = Firebase();
    if (!firebase || !ad || !error) return;
    auto p = CommonAdParameters(*ad);
    p.insert_or_assign("ad_error_type", engine::Value(engine::EnumToString(error->OpType)));
    // The key is present even without a reason; it then holds an empty value, so the event keeps
    // the same set of keys.
    p.insert_or_assign("ad_error_reason",
                       error->Reason ? engine::Value(*error->Reason) : engine::Value());
    firebase->SendCustom("ad_error_data", p);
}

void AdhavenUtility::SendAdAction(AdAction action, const AdDTOPtr& ad) {
    auto* firebase = Firebase();
    if (!firebase || !ad) return;
    firebase->SendCustom("ad_" + LowerInvariant(engine::EnumToString(action)),
                         CommonAdParameters(*ad));
}

void AdhavenUtility::ClearDuplicateGuard() {
    // The next impression of each id then has nothing to match and is stored without a report.
    Guard().lastById.clear();
}

}  // namespace QuorvaleGames::AdhavenModule
