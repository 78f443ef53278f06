/*
 * Declares a back-end that takes its start and waiting behaviour from AnalyticsBackend and its
 * list of operations from IEngineAnalyticsService. The standard operations end in the private
 * Send, while SendCustom has its own path. None of them returns a result, so a caller isn't told
 * whether an event was held, dropped or appended. The class has one field of its own, the logger
 * pointer; waiting calls are not kept here but handed to the inherited WhenInitialized.
 */
#pragma once
// The engine vendor's analytics back-end: one operation per standard event of
// the engine's analytics service, plus custom events. Every call is held
// until the back-end has started (at once, when the analytics module starts
// it) and dropped when consent refuses; events go to the engine SDK's outbox.
// A level event goes by its index when one is given, else by its name. Main
// thread only.

#include <string>

#include "foundation/runtime/Logger.h"
#include "services/liveops/analytics/AnalyticsBackend.h"

namespace QuorvaleGames::CountwiseModule {

// The interface fixes the signatures, so a changed operation must be changed there too or its
// override no longer compiles. SendCustom also uses the interface type, not this class, to look up
// event tokens.
class EngineAnalyticsService : public AnalyticsBackend<EngineAnalyticsService>,
                               public IEngineAnalyticsService {
public:
    // First argument of both outbox appends, so standard and custom events carry the same SDK
    // name.
    static constexpr const char* Sdk = "engine";

    EngineAnalyticsService();
    using Service::Initialize;

    // The name may be one that has a token or a raw event name. An empty one is logged as an Error
    // and nothing is sent.
    void SendCustom(const std::string& eventName, const OptionalParameters& parameters) override;
    void SendGameStart(const OptionalParameters& parameters) override;
    // For this and the level operations below, an index makes the name be ignored; a caller who
    // wants both recorded can pass the name as an extra parameter.
    void SendGameOver(OptionalIndex levelIndex, const OptionalName& name,
                      const OptionalParameters& parameters) override;
    void SendLevelStart(OptionalIndex levelIndex, const OptionalName& name,
                        const OptionalParameters& parameters) override;
    void SendLevelEnd(OptionalIndex levelIndex, const OptionalName& name,
                      const OptionalParameters& parameters) override;
    void SendLevelFail(OptionalIndex levelIndex, const OptionalName& name,
                       const OptionalParameters& parameters) override;
    void SendLevelQuit(OptionalIndex levelIndex, const OptionalName& name,
                       const OptionalParameters& parameters) override;
    void SendLevelSkip(OptionalIndex levelIndex, const OptionalName& name,
                       const OptionalParameters& parameters) override;
    void SendLevelUp(OptionalIndex levelIndex, const OptionalName& name,
                     const OptionalParameters& parameters) override;
    // The extra parameters here and in the other standard operations are merged over the
    // operation's own fields, so a key such as name replaces the argument's value.
    void SendScreenView(const std::string& name, const OptionalParameters& parameters) override;
    void SendCutSceneStart(const std::string& name, const OptionalParameters& parameters) override;
    void SendCutSceneSkip(const std::string& name, const OptionalParameters& parameters) override;
    void SendFirstInteraction(const std::string& actionId,
                              const OptionalParameters& parameters) override;
    void SendTutorialBegin(const std::string& tutorialId,
                           const OptionalParameters& parameters) override;
    void SendTutorialStep(int stepIndex, const std::string& tutorialId,
                          const OptionalParameters& parameters) override;
    void SendTutorialEnd(const std::string& tutorialId,
                         const OptionalParameters& parameters) override;
    void SendTutorialSkip(const std::string& tutorialId,
                          const OptionalParameters& parameters) override;
    void SendNotificationEnable(const OptionalParameters& parameters) override;
    void SendNotificationClick(const std::string& messageId,
                               const OptionalParameters& parameters) override;
    void SendChatMsgSent(const OptionalParameters& parameters) override;
    void SendAchievementUnlocked(const std::string& achievementId,
                                 const OptionalParameters& parameters) override;
    // As in SendTutorialStep, the step comes before the id and is sent without a range check.
    void SendAchievementStep(int stepIndex, const std::string& achievementId,
                             const OptionalParameters& parameters) override;
    void SendUserSignUp(const std::string& authNetwork,
                        const OptionalParameters& parameters) override;
    void SendSocialShare(const std::string& shareType, const std::string& socialNetwork,
                         const std::string& senderId, const std::string& recipientId,
                         const OptionalParameters& parameters) override;
    void SendSocialAccept(const std::string& shareType, const std::string& socialNetwork,
                          const std::string& senderId, const std::string& recipientId,
                          const OptionalParameters& parameters) override;
    // The ad operations take their arguments in one order: rewarded, network, placement. The last
    // two are both strings, so a swap compiles unnoticed.
    void SendAdOffer(bool rewarded, const std::string& network, const std::string& placementId,
                     const OptionalParameters& parameters) override;
    void SendAdStart(bool rewarded, const std::string& network, const std::string& placementId,
                     const OptionalParameters& parameters) override;
    void SendAdComplete(bool rewarded, const std::string& network, const std::string& placementId,
                        const OptionalParameters& parameters) override;
    void SendAdSkip(bool rewarded, const std::string& network, const std::string& placementId,
                    const OptionalParameters& parameters) override;
    void SendPostAdAction(bool rewarded, const std::string& network, const std::string& placementId,
                          const OptionalParameters& parameters) override;
    void SendStoreOpen(StoreType storeType, const OptionalParameters& parameters) override;
    void SendStoreItemClick(StoreType storeType, const std::string& itemId,
                            const std::string& itemName,
                            const OptionalParameters& parameters) override;
    // Five of the arguments are strings of the same type; check their order at the call, as the
    // compiler can't tell them apart.
    void SendItemAcquired(CurrencyType currencyType, const std::string& transactionContext,
                          float amount, const std::string& itemId, const std::string& itemType,
                          const std::string& level, const std::string& transactionId,
                          const OptionalParameters& parameters) override;

    /// The Debug text of event data: empty for none, else "Parameters:\n" and
    /// one "key: value" line per present value.
    [[nodiscard]] static std::string ParametersToString(const OptionalParameters& parameters);

    // The pointer is set from a reference in the constructor and not changed by the class's
    // methods, so it isn't null here.
    [[nodiscard]] const Utilities::ILog& Logger() const override { return *logger_; }

protected:
    // Declaring this name would hide the base's other Initialize overloads; the using-declaration
    // in the public part keeps them reachable for callers.
    void Initialize(Rigwright::ResultSetter setResult) override;

private:
    /// Held until started (logged under `methodName`), then written to the outbox.
    void Send(const std::string& methodName, const std::string& eventName,
              AnalyticsParameters fields, const OptionalParameters& parameters,
              bool debugLine = true);
    // Sends levelIndex or levelName, not both. It compares methodName with a literal to decide
    // about the Debug line, so that argument affects behaviour as well as the log text.
    void SendLevel(const std::string& methodName, const std::string& eventName,
                   OptionalIndex levelIndex, const OptionalName& name,
                   const OptionalParameters& parameters);

    // Not owned: it holds the address of a logger that LogManager returned by reference, so the
    // service must not delete it.
    Utilities::Logger* logger_;
};

}  // namespace QuorvaleGames::CountwiseModule
