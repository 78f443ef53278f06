/*
 * Turns calls about game happenings into named events with key and value fields, and appends them
 * to the outbox under the engine SDK's name. The standard operations choose an event name and
 * fields and pass them to Send; level events go through SendLevel first, which settles between
 * index and name. Send merges the caller's extra parameters and leaves an action with
 * WhenInitialized; the consent check, the append and the Debug line happen when that action runs.
 * SendCustom takes the same path by itself, since it must also check the name and look up its
 * token. Held actions capture this, so the object must outlive them.
 */
#include "services/liveops/analytics/EngineAnalyticsService.h"

#include <utility>

#include "engine/core/Enum.h"
#include "foundation/runtime/LogManager.h"
#include "platform/analytics/AnalyticsOutbox.h"
#include "services/liveops/analytics/AnalyticsConsent.h"

namespace QuorvaleGames::CountwiseModule {

EngineAnalyticsService::EngineAnalyticsService()
    : logger_(&Utilities::LogManager::GetLogger("Countwise-Engine")) {}

// There is nothing to wait for, so success is reported inside the call and this back-end has no
// failure or timeout path. Calls parked with WhenInitialized depend on this result.
void EngineAnalyticsService::Initialize(Rigwright::ResultSetter setResult) {
    setResult(Rigwright::InitializationResult::Initialized);
}

// Builds text for the log; the appended events don't use it. A present but empty set still gives
// the heading, while an absent one gives nothing.
std::string EngineAnalyticsService::ParametersToString(const OptionalParameters& parameters) {
    if (!parameters) return {};
    std::string text = "Parameters:\n";
    // With coins = 3 and a null bonus, the text is the heading and a "coins: 3" line. Send still
    // merges the null value into the event, so the log can show fewer keys than were appended.
    for (const auto& [key, value] : *parameters)
        if (!value.IsNull()) text += key + ": " + value.ToString() + "\n";
    return text;
}

// Joins the fields fixed by the operation with the caller's parameters at the time of the call,
// but asks for consent when the action runs. A call made before the start is therefore judged by
// the consent stored at that later moment. methodName serves the log and WhenInitialized;
// eventName is what reaches the outbox.
void EngineAnalyticsService::Send(const std::string& methodName, const std::string& eventName,
                                  AnalyticsParameters fields, const OptionalParameters& parameters,
                                  bool debugLine) {
    // The caller wins on a shared key: a field levelIndex 4 and a parameter levelIndex 9 append 9,
    // where a plain insert would keep 4.
    if (parameters)
        for (const auto& [key, value] : *parameters) fields.insert_or_assign(key, value);
    // Captured by value, because the action may run after the caller's strings are gone.
    // parameters is copied along for the Debug text; its values are already in fields.
    WhenInitialized(
        [this, methodName, eventName, fields = std::move(fields), parameters, debugLine] {
            // A refused event is dropped for good, not queued again. This line is written even
            // when debugLine is false.
            if (!AnalyticsConsent::AllowsSending())
                return logger_->Debug(methodName + " not sent: the stored consent refuses it");
            platform::AnalyticsOutbox::Append(Sdk, eventName, fields);
            // Lists the caller's extras, not the operation's own fields: SendScreenView without
            // extras logs the method name but no screen name.
            if (debugLine) logger_->Debug(methodName + ", \n" + ParametersToString(parameters));
        },
        methodName);
}

// Reduces the two ways of naming a level to one field. The test is whether an index is present,
// not its value, so index 0 counts as given. Index 2 with name "Cave" sends levelIndex 2 alone; no
// index sends levelName "Cave"; with neither, levelName goes out as an empty string.
void EngineAnalyticsService::SendLevel(const std::string& methodName, const std::string& eventName,
                                       OptionalIndex levelIndex, const OptionalName& name,
                                       const OptionalParameters& parameters) {
    // The index when there is one; the name is then not passed.
    if (levelIndex)
        return Send(methodName, eventName, {{"levelIndex", engine::Value(*levelIndex)}},
                    parameters);
    // A level start by name writes no Debug line, as the engine's own call does not.
    Send(methodName, eventName, {{"levelName", engine::Value(name.value_or(std::string()))}},
         parameters, methodName != "SendLevelStart");
}

// The event name comes from the caller, so its checks sit in the held action: an empty name is
// reported after the start, not at the call, and the token is looked up at that moment too.
void EngineAnalyticsService::SendCustom(const std::string& eventName,
                                        const OptionalParameters& parameters) {
    WhenInitialized(
        [this, eventName, parameters] {
            // Comes before the consent check, so an empty name is logged as an Error even where
            // consent would refuse the event.
            if (eventName.empty()) return logger_->Error("eventName is invalid!");
            if (!AnalyticsConsent::AllowsSending())
                return logger_->Debug("SendCustom not sent: the stored consent refuses it");
            // A name without a token for this service is sent as it is, so both mapped and raw
            // names work.
            const auto token =
                CountwiseUtility::GetToken<IEngineAnalyticsService>(eventName).value_or(eventName);
            // Absent parameters become an empty set, so the outbox gets the same kind of argument
            // as from Send.
            platform::AnalyticsOutbox::Append(Sdk, token,
                                              parameters.value_or(AnalyticsParameters{}));
            logger_->Debug("SendCustom\n" + ParametersToString(parameters));
        },
        "SendCustom");
}

// Has no fields of its own, so the event carries just what the caller adds.
void EngineAnalyticsService::SendGameStart(const OptionalParameters& parameters) {
    Send("SendGameStart", "gameStart", {}, parameters);
}

// Follows the level rules although the event isn't named for a level: index 12 with name "Final"
// records 12 and leaves "Final" out.
void EngineAnalyticsService::SendGameOver(OptionalIndex levelIndex, const OptionalName& name,
                                          const OptionalParameters& parameters) {
    SendLevel("SendGameOver", "gameOver", levelIndex, name, parameters);
}

// The literal "SendLevelStart" is more than a log label: SendLevel compares against it to skip the
// Debug line for a start by name. Changing it here alone would bring that line back.
void EngineAnalyticsService::SendLevelStart(OptionalIndex levelIndex, const OptionalName& name,
                                            const OptionalParameters& parameters) {
    SendLevel("SendLevelStart", "levelStart", levelIndex, name, parameters);
}

// Recorded as levelComplete; a failed, quit or skipped level has its own operation below and
// shouldn't be sent through this one as well.
void EngineAnalyticsService::SendLevelEnd(OptionalIndex levelIndex, const OptionalName& name,
                                          const OptionalParameters& parameters) {
    SendLevel("SendLevelEnd", "levelComplete", levelIndex, name, parameters);
}

// Extras are merged after SendLevel has picked its field, so index 3 with an extra levelName
// "Cave" sends both keys.
void EngineAnalyticsService::SendLevelFail(OptionalIndex levelIndex, const OptionalName& name,
                                           const OptionalParameters& parameters) {
    SendLevel("SendLevelFail", "levelFail", levelIndex, name, parameters);
}

void EngineAnalyticsService::SendLevelQuit(OptionalIndex levelIndex, const OptionalName& name,
                                           const OptionalParameters& parameters) {
    SendLevel("SendLevelQuit", "levelQuit", levelIndex, name, parameters);
}

void EngineAnalyticsService::SendLevelSkip(OptionalIndex levelIndex, const OptionalName& name,
                                           const OptionalParameters& parameters) {
    SendLevel("SendLevelSkip", "levelSkip", levelIndex, name, parameters);
}

// Uses the same levelIndex and levelName keys as the other level events, so the data tells them
// apart by event name alone.
void EngineAnalyticsService::SendLevelUp(OptionalIndex levelIndex, const OptionalName& name,
                                         const OptionalParameters& parameters) {
    SendLevel("SendLevelUp", "levelUp", levelIndex, name, parameters);
}

// Recorded as screenVisit, with the screen under the general key name; an extra parameter with
// that key would replace it.
void EngineAnalyticsService::SendScreenView(const std::string& name,
                                            const OptionalParameters& parameters) {
    Send("SendScreenView", "screenVisit", {{"name", engine::Value(name)}}, parameters);
}

void EngineAnalyticsService::SendCutSceneStart(const std::string& name,
                                               const OptionalParameters& parameters) {
    Send("SendCutSceneStart", "cutsceneStart", {{"name", engine::Value(name)}}, parameters);
}

void EngineAnalyticsService::SendCutSceneSkip(const std::string& name,
                                              const OptionalParameters& parameters) {
    Send("SendCutSceneSkip", "cutsceneSkip", {{"name", engine::Value(name)}}, parameters);
}

// Nothing here remembers earlier calls, so the caller must make sure that just the first
// interaction is sent.
void EngineAnalyticsService::SendFirstInteraction(const std::string& actionId,
                                                  const OptionalParameters& parameters) {
    Send("SendFirstInteraction", "firstInteraction", {{"actionId", engine::Value(actionId)}},
         parameters);
}

// Begin and end are recorded as tutorialStart and tutorialComplete. The tutorialId ties them to
// the steps and the skip, so callers should pass the same text to each.
void EngineAnalyticsService::SendTutorialBegin(const std::string& tutorialId,
                                               const OptionalParameters& parameters) {
    Send("SendTutorialBegin", "tutorialStart", {{"tutorialId", engine::Value(tutorialId)}},
         parameters);
}

// The index is sent without a check of range or order. Whether steps count from 0 or 1 is up to
// the callers and has to stay the same among them.
void EngineAnalyticsService::SendTutorialStep(int stepIndex, const std::string& tutorialId,
                                              const OptionalParameters& parameters) {
    Send("SendTutorialStep", "tutorialStep",
         {{"stepIndex", engine::Value(stepIndex)}, {"tutorialId", engine::Value(tutorialId)}},
         parameters);
}

void EngineAnalyticsService::SendTutorialEnd(const std::string& tutorialId,
                                             const OptionalParameters& parameters) {
    Send("SendTutorialEnd", "tutorialComplete", {{"tutorialId", engine::Value(tutorialId)}},
         parameters);
}

void EngineAnalyticsService::SendTutorialSkip(const std::string& tutorialId,
                                              const OptionalParameters& parameters) {
    Send("SendTutorialSkip", "tutorialSkip", {{"tutorialId", engine::Value(tutorialId)}},
         parameters);
}

// Records the event and nothing more; it doesn't turn notifications on.
void EngineAnalyticsService::SendNotificationEnable(const OptionalParameters& parameters) {
    Send("SendNotificationEnable", "pushNotificationEnable", {}, parameters);
}

void EngineAnalyticsService::SendNotificationClick(const std::string& messageId,
                                                   const OptionalParameters& parameters) {
    Send("SendNotificationClick", "pushNotificationClick",
         {{"messageId", engine::Value(messageId)}}, parameters);
}

// Carries no message text or recipient unless the caller adds them as parameters.
void EngineAnalyticsService::SendChatMsgSent(const OptionalParameters& parameters) {
    Send("SendChatMsgSent", "chatMessageSent", {}, parameters);
}

void EngineAnalyticsService::SendAchievementUnlocked(const std::string& achievementId,
                                                     const OptionalParameters& parameters) {
    Send("SendAchievementUnlocked", "achievementUnlocked",
         {{"achievementId", engine::Value(achievementId)}}, parameters);
}

void EngineAnalyticsService::SendAchievementStep(int stepIndex, const std::string& achievementId,
                                                 const OptionalParameters& parameters) {
    Send("SendAchievementStep", "achievementStep",
         {{"stepIndex", engine::Value(stepIndex)}, {"achievementId", engine::Value(achievementId)}},
         parameters);
}

void EngineAnalyticsService::SendUserSignUp(const std::string& authNetwork,
                                            const OptionalParameters& parameters) {
    Send("SendUserSignUp", "userSignup", {{"authNetwork", engine::Value(authNetwork)}}, parameters);
}

// The four string arguments share one type, so a swapped pair compiles and lands under the wrong
// keys. The order is share type, network, sender, recipient.
void EngineAnalyticsService::SendSocialShare(const std::string& shareType,
                                             const std::string& socialNetwork,
                                             const std::string& senderId,
                                             const std::string& recipientId,
                                             const OptionalParameters& parameters) {
    Send("SendSocialShare", "socialShare",
         {{"shareType", engine::Value(shareType)},
          {"socialNetwork", engine::Value(socialNetwork)},
          {"senderId", engine::Value(senderId)},
          {"recipientId", engine::Value(recipientId)}},
         parameters);
}

// Uses the same four keys as SendSocialShare, so an accept can be matched with its share if
// callers keep sender and recipient in the same roles.
void EngineAnalyticsService::SendSocialAccept(const std::string& shareType,
                                              const std::string& socialNetwork,
                                              const std::string& senderId,
                                              const std::string& recipientId,
                                              const OptionalParameters& parameters) {
    Send("SendSocialAccept", "socialShareAccept",
         {{"shareType", engine::Value(shareType)},
          {"socialNetwork", engine::Value(socialNetwork)},
          {"senderId", engine::Value(senderId)},
          {"recipientId", engine::Value(recipientId)}},
         parameters);
}

// The five ad operations share these three keys, so one placement can be followed by event name.
// Rewarded ads have no events of their own; the rewarded field marks them.
void EngineAnalyticsService::SendAdOffer(bool rewarded, const std::string& network,
                                         const std::string& placementId,
                                         const OptionalParameters& parameters) {
    Send("SendAdOffer", "adOffer",
         {{"rewarded", engine::Value(rewarded)},
          {"network", engine::Value(network)},
          {"placementId", engine::Value(placementId)}},
         parameters);
}

void EngineAnalyticsService::SendAdStart(bool rewarded, const std::string& network,
                                         const std::string& placementId,
                                         const OptionalParameters& parameters) {
    Send("SendAdStart", "adStart",
         {{"rewarded", engine::Value(rewarded)},
          {"network", engine::Value(network)},
          {"placementId", engine::Value(placementId)}},
         parameters);
}

void EngineAnalyticsService::SendAdComplete(bool rewarded, const std::string& network,
                                            const std::string& placementId,
                                            const OptionalParameters& parameters) {
    Send("SendAdComplete", "adComplete",
         {{"rewarded", engine::Value(rewarded)},
          {"network", engine::Value(network)},
          {"placementId", engine::Value(placementId)}},
         parameters);
}

// No state links this to SendAdComplete, so a caller that sends both for one ad records two
// events.
void EngineAnalyticsService::SendAdSkip(bool rewarded, const std::string& network,
                                        const std::string& placementId,
                                        const OptionalParameters& parameters) {
    Send("SendAdSkip", "adSkip",
         {{"rewarded", engine::Value(rewarded)},
          {"network", engine::Value(network)},
          {"placementId", engine::Value(placementId)}},
         parameters);
}

void EngineAnalyticsService::SendPostAdAction(bool rewarded, const std::string& network,
                                              const std::string& placementId,
                                              const OptionalParameters& parameters) {
    Send("SendPostAdAction", "postAdAction",
         {{"rewarded", engine::Value(rewarded)},
          {"network", engine::Value(network)},
          {"placementId", engine::Value(placementId)}},
         parameters);
}

// The enum travels as the text from EnumToString, not as a number, so that text is part of the
// recorded data and a change to it would split the figures.
void EngineAnalyticsService::SendStoreOpen(StoreType storeType,
                                           const OptionalParameters& parameters) {
    Send("SendStoreOpen", "storeOpened",
         {{"storeType", engine::Value(engine::EnumToString(storeType))}}, parameters);
}

void EngineAnalyticsService::SendStoreItemClick(StoreType storeType, const std::string& itemId,
                                                const std::string& itemName,
                                                const OptionalParameters& parameters) {
    Send("SendStoreItemClick", "storeItemClick",
         {{"storeType", engine::Value(engine::EnumToString(storeType))},
          {"itemId", engine::Value(itemId)},
          {"itemName", engine::Value(itemName)}},
         parameters);
}

// amount isn't checked, so zero and negative values go out too. A float holds whole numbers
// exactly up to 16777216; an amount of 16777217 would arrive as 16777216. level is free text here
// and doesn't follow the index-or-name rule of SendLevel.
void EngineAnalyticsService::SendItemAcquired(CurrencyType currencyType,
                                              const std::string& transactionContext, float amount,
                                              const std::string& itemId,
                                              const std::string& itemType, const std::string& level,
                                              const std::string& transactionId,
                                              const OptionalParameters& parameters) {
    Send("SendItemAcquired", "itemAcquired",
         {{"currencyType", engine::Value(engine::EnumToString(currencyType))},
          {"transactionContext", engine::Value(transactionContext)},
          {"amount", engine::Value(amount)},
          {"itemId", engine::Value(itemId)},
          {"itemType", engine::Value(itemType)},
          {"level", engine::Value(level)},
          {"transactionId", engine::Value(transactionId)}},
         parameters);
}

}  // namespace QuorvaleGames::CountwiseModule
