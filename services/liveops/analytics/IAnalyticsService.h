/*
 * Lets game code report events through one abstract type per analytics back-end, while the module
 * drives their start through a shared base. StartService begins a start, WhenServiceReady passes
 * its result to a callback, and Ready tells afterwards whether it succeeded. Each further
 * interface inherits that base virtually and adds its own events as pure virtual calls. Event data
 * travels as an ordered map inside an optional, so a caller can pass no map at all. The EnumNames
 * overloads pair the two store enums with their text names.
 */
#pragma once
// The analytics back-ends' interfaces. Every back-end implements
// IAnalyticsService (custom events, and the start hooks its module drives);
// the cloud, engine and attribution back-ends add their own level events.
// Calls may come before a back-end has started: back-ends hold them until
// they have (see Service::WhenInitialized). Main thread only.

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/Enum.h"
#include "engine/core/OrderedMap.h"
#include "engine/core/Value.h"
#include "foundation/framework/IAsyncInitialize.h"

namespace QuorvaleGames::CountwiseModule {

/// Event parameters in the order they were added.
using AnalyticsParameters = engine::OrderedMap<std::string, engine::Value>;
using OptionalParameters = std::optional<AnalyticsParameters>;

// The derived interfaces inherit this virtually, so a back-end that also reaches it through a
// shared implementation class holds one copy of it. An override of Ready or StartService in that
// class then serves the interface as well. With plain inheritance the back-end would hold two
// copies, one of them still abstract.
class IAnalyticsService {
public:
    // Virtual so that deleting a back-end through an interface pointer runs the destructor of the
    // concrete class.
    virtual ~IAnalyticsService() = default;

    /// Sends one custom event; `parameters` may be none.
    virtual void SendCustom(const std::string& eventName, const OptionalParameters& parameters) = 0;

    /// The back-end has started with Initialized.
    [[nodiscard]] virtual bool Ready() const = 0;

    // ---- driven by the module's start ----
    /// Starts the back-end (its base's Initialize()).
    virtual void StartService() = 0;
    /// Calls back once with the back-end's start result.
    virtual void WhenServiceReady(Rigwright::ResultCallback callback) = 0;
};

/// The cloud-analytics back-end: custom events and the SDK's standard events.
/// Every call is sent at once; one whose sending threw is retried after a
/// successful start.
class IFirebaseAnalyticsService : public virtual IAnalyticsService {
public:
    virtual void SendAppOpen(const OptionalParameters& extraParameters) = 0;
    // Five strings follow the revenue, and the compiler cannot tell them apart: swapping
    // networkName and adUnitId, for instance, compiles and sends wrong data. The revenue is a bare
    // number whose currency comes separately, after sdkSource.
    virtual void SendAdImpression(double revenue, const std::string& networkName,
                                  const std::string& adUnitId, const std::string& adFormat,
                                  const std::string& sdkSource, const std::string& currency,
                                  const OptionalParameters& extraParameters) = 0;
    // The amount's type picks the overload. A std::int64_t comes here, while a double or a float
    // goes to the one below. A plain int such as 5 converts equally well to both, so the call does
    // not compile until it is written as std::int64_t{5} or 5.0.
    virtual void SendEarnVirtualCurrency(const std::string& currency, std::int64_t amount,
                                         const OptionalParameters& extraParameters) = 0;
    // For fractional amounts. A double holds whole numbers exactly only up to 2^53, so larger
    // whole amounts belong in the integer overload.
    virtual void SendEarnVirtualCurrency(const std::string& currency, double amount,
                                         const OptionalParameters& extraParameters) = 0;
    virtual void SendLevelStart(const std::string& levelName,
                                const OptionalParameters& parameters) = 0;
    // One call covers both outcomes through `success`, whereas IEngineAnalyticsService has a
    // separate SendLevelFail.
    virtual void SendLevelEnd(const std::string& levelName, bool success,
                              const OptionalParameters& parameters) = 0;
    // The two SendLevelUp overloads differ in argument count, so a plain int level converts here
    // without the ambiguity of the currency calls.
    virtual void SendLevelUp(std::int64_t level, const OptionalParameters& parameters) = 0;
    virtual void SendLevelUp(std::int64_t level, const std::string& character,
                             const OptionalParameters& parameters) = 0;
    // The class comes before the name. Both are strings, so a swapped pair goes unnoticed by the
    // compiler.
    virtual void SendScreenView(const std::string& screenClass, const std::string& screenName,
                                const OptionalParameters& extraParameters) = 0;
    // Overload choice works as in SendEarnVirtualCurrency, so a plain int amount is ambiguous here
    // too. The currency precedes the item bought with it.
    virtual void SendSpendVirtualCurrency(const std::string& currency, const std::string& itemName,
                                          std::int64_t amount,
                                          const OptionalParameters& extraParameters) = 0;
    virtual void SendSpendVirtualCurrency(const std::string& currency, const std::string& itemName,
                                          double amount,
                                          const OptionalParameters& extraParameters) = 0;
    // Neither tutorial call takes an id here. A caller that needs to tell tutorials apart has to
    // put one in the extra parameters.
    virtual void SendTutorialBegin(const OptionalParameters& extraParameters) = 0;
    virtual void SendTutorialEnd(const OptionalParameters& extraParameters) = 0;
};

/// The engine vendor's analytics back-end: the engine's standard events and
/// custom events, each held until the back-end has started.
class IEngineAnalyticsService : public virtual IAnalyticsService {
public:
    using OptionalIndex = std::optional<std::int32_t>;
    using OptionalName = std::optional<std::string>;
    // Soft is zero, so a value-initialised StoreType reads as Soft and not as unset. A new
    // enumerator also needs an entry in the matching EnumNames below.
    enum class StoreType { Soft = 0, Premium = 1 };
    // Has the same values as StoreType but is a distinct type, so passing one where the other is
    // expected is a compile error.
    enum class CurrencyType { Soft = 0, Premium = 1 };

    virtual void SendGameStart(const OptionalParameters& parameters) = 0;
    // Index and name are independently optional, here and in the level calls below. An index of 0
    // is a given value and differs from std::nullopt, which means that no index was supplied.
    virtual void SendGameOver(OptionalIndex levelIndex, const OptionalName& name,
                              const OptionalParameters& parameters) = 0;
    virtual void SendLevelStart(OptionalIndex levelIndex, const OptionalName& name,
                                const OptionalParameters& parameters) = 0;
    virtual void SendLevelEnd(OptionalIndex levelIndex, const OptionalName& name,
                              const OptionalParameters& parameters) = 0;
    // Failing, quitting and skipping each have their own call, since SendLevelEnd carries no
    // outcome flag.
    virtual void SendLevelFail(OptionalIndex levelIndex, const OptionalName& name,
                               const OptionalParameters& parameters) = 0;
    virtual void SendLevelQuit(OptionalIndex levelIndex, const OptionalName& name,
                               const OptionalParameters& parameters) = 0;
    virtual void SendLevelSkip(OptionalIndex levelIndex, const OptionalName& name,
                               const OptionalParameters& parameters) = 0;
    virtual void SendLevelUp(OptionalIndex levelIndex, const OptionalName& name,
                             const OptionalParameters& parameters) = 0;
    virtual void SendScreenView(const std::string& name, const OptionalParameters& parameters) = 0;
    virtual void SendCutSceneStart(const std::string& name,
                                   const OptionalParameters& parameters) = 0;
    virtual void SendCutSceneSkip(const std::string& name,
                                  const OptionalParameters& parameters) = 0;
    virtual void SendFirstInteraction(const std::string& actionId,
                                      const OptionalParameters& parameters) = 0;
    // Unlike the cloud interface, the id is a required argument in each of the four tutorial
    // calls, so begin, steps, end and skip can name the same tutorial.
    virtual void SendTutorialBegin(const std::string& tutorialId,
                                   const OptionalParameters& parameters) = 0;
    // The step number comes first and the id second. It is a plain int, so a step cannot be left
    // out as a level index can.
    virtual void SendTutorialStep(int stepIndex, const std::string& tutorialId,
                                  const OptionalParameters& parameters) = 0;
    virtual void SendTutorialEnd(const std::string& tutorialId,
                                 const OptionalParameters& parameters) = 0;
    virtual void SendTutorialSkip(const std::string& tutorialId,
                                  const OptionalParameters& parameters) = 0;
    virtual void SendNotificationEnable(const OptionalParameters& parameters) = 0;
    virtual void SendNotificationClick(const std::string& messageId,
                                       const OptionalParameters& parameters) = 0;
    virtual void SendChatMsgSent(const OptionalParameters& parameters) = 0;
    virtual void SendAchievementUnlocked(const std::string& achievementId,
                                         const OptionalParameters& parameters) = 0;
    // Follows the order of SendTutorialStep, with the step before the id.
    virtual void SendAchievementStep(int stepIndex, const std::string& achievementId,
                                     const OptionalParameters& parameters) = 0;
    virtual void SendUserSignUp(const std::string& authNetwork,
                                const OptionalParameters& parameters) = 0;
    // Four strings in a row, in the order share type, network, sender, recipient. SendSocialAccept
    // uses the same order, and a swapped sender and recipient would still compile.
    virtual void SendSocialShare(const std::string& shareType, const std::string& socialNetwork,
                                 const std::string& senderId, const std::string& recipientId,
                                 const OptionalParameters& parameters) = 0;
    virtual void SendSocialAccept(const std::string& shareType, const std::string& socialNetwork,
                                  const std::string& senderId, const std::string& recipientId,
                                  const OptionalParameters& parameters) = 0;
    // The five ad calls, from offer to post-ad action, share one signature, so the method called
    // is all that tells the stages of an ad apart.
    virtual void SendAdOffer(bool rewarded, const std::string& network,
                             const std::string& placementId,
                             const OptionalParameters& parameters) = 0;
    virtual void SendAdStart(bool rewarded, const std::string& network,
                             const std::string& placementId,
                             const OptionalParameters& parameters) = 0;
    virtual void SendAdComplete(bool rewarded, const std::string& network,
                                const std::string& placementId,
                                const OptionalParameters& parameters) = 0;
    virtual void SendAdSkip(bool rewarded, const std::string& network,
                            const std::string& placementId,
                            const OptionalParameters& parameters) = 0;
    virtual void SendPostAdAction(bool rewarded, const std::string& network,
                                  const std::string& placementId,
                                  const OptionalParameters& parameters) = 0;
    virtual void SendStoreOpen(StoreType storeType, const OptionalParameters& parameters) = 0;
    virtual void SendStoreItemClick(StoreType storeType, const std::string& itemId,
                                    const std::string& itemName,
                                    const OptionalParameters& parameters) = 0;
    // The amount is a float, which holds whole numbers exactly only up to 16,777,216: passing
    // 16,777,217 arrives as 16,777,216. The strings around it are easy to misplace, with the
    // context before the amount and the item id, item type, level and transaction id after it.
    virtual void SendItemAcquired(CurrencyType currencyType, const std::string& transactionContext,
                                  float amount, const std::string& itemId,
                                  const std::string& itemType, const std::string& level,
                                  const std::string& transactionId,
                                  const OptionalParameters& parameters) = 0;
};

// The argument's value is not used; its type alone selects the overload. It stands in the
// namespace that encloses the enum's class, where argument-dependent lookup can find it.
constexpr auto EnumNames(IEngineAnalyticsService::StoreType) {
    using T = IEngineAnalyticsService::StoreType;
    // The array takes its length from the entries listed, so an enumerator left out here compiles
    // and simply has no name in the table.
    return std::array{engine::EnumEntry<T>{T::Soft, "Soft"},
                      engine::EnumEntry<T>{T::Premium, "Premium"}};
}
// A separate overload is needed although the names match, because each entry is typed with its own
// enum.
constexpr auto EnumNames(IEngineAnalyticsService::CurrencyType) {
    using T = IEngineAnalyticsService::CurrencyType;
    return std::array{engine::EnumEntry<T>{T::Soft, "Soft"},
                      engine::EnumEntry<T>{T::Premium, "Premium"}};
}

/// The attribution back-end (custom events only, as far as levels go).
class IAdjustAnalyticsService : public virtual IAnalyticsService {
public:
    /// An event carrying a revenue (the ads' eCPM and cumulative-revenue events).
    virtual void SendECPMEvent(const std::string& eventName, double revenue,
                               const std::string& currency) = 0;
    /// One paid ad impression.
    virtual void SendAdRevenue(double revenue, const std::string& networkName,
                               const std::string& adUnitId, const std::string& placement,
                               const std::string& sdkSource, const std::string& currency) = 0;
};

/// The second ad platform's analytics back-end: it offers no event of its own.
class IAdmostAnalyticsService : public virtual IAnalyticsService {};

}  // namespace QuorvaleGames::CountwiseModule
