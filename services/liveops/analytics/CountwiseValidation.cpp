// The configuration editor's checks of the events map.
#include <algorithm>

#include "services/liveops/analytics/CountwiseConfig.h"

namespace QuorvaleGames::CountwiseModule {
namespace {

// Looks only at the space character at either end: a tab there passes, and so does a space in the
// middle. The empty test must come first, as front() and back() need at least one character.
bool PaddedWithSpace(const std::string& text) {
    return !text.empty() && (text.front() == ' ' || text.back() == ' ');
}

std::string Quoted(const std::string& key) {
    return "\"" + key + "\"";
}

}  // namespace

void UtilityExtensions::AppendErrorInternal(const std::string& message, std::string& errorMessage,
                                            ValidationSeverity& infoMessageType) {
    errorMessage += "\n[ERROR] " + message;
    // Error is the highest severity, so it can be set without comparing.
    infoMessageType = ValidationSeverity::Error;
}

void UtilityExtensions::AppendWarningInternal(const std::string& message, std::string& errorMessage,
                                              ValidationSeverity& infoMessageType) {
    errorMessage += "\n[WARNING] " + message;
    // Taking the maximum keeps an earlier Error: after Error (2), a Warning (1) leaves 2.
    infoMessageType = std::max(infoMessageType, ValidationSeverity::Warning);
}

bool UtilityExtensions::ValidateEvent(const std::string& key, const AnalyticsEvent* analyticsEvent,
                                      std::string& errorMessage, ValidationSeverity& messageType) {
    if (key.empty())
        AppendErrorInternal("There is an item with an empty key", errorMessage, messageType);
    else if (PaddedWithSpace(key))
        AppendErrorInternal("The item " + Quoted(key) + " ends or starts with a space.",
                            errorMessage, messageType);
    // Checked apart from the key, so an item with a bad key and no value yields both findings.
    if (!analyticsEvent)
        AppendErrorInternal("The item " + Quoted(key) + " has null value.", errorMessage,
                            messageType);
    else
        analyticsEvent->ValidateToken(key, errorMessage, messageType);
    // The severity carries over from the caller, so the answer covers everything checked since it
    // was last reset, not just this entry.
    return messageType == ValidationSeverity::None;
}

// The checks add up, so one entry can append several lines.
void AnalyticsEvent::ValidateToken(const std::string& key, std::string& errorMessage,
                                   ValidationSeverity& messageType) const {
    using U = UtilityExtensions;
    const auto item = Quoted(key);
    if (PaddedWithSpace(token))
        U::AppendErrorInternal(
            "The token of item " + item + " ends or starts with a space character.", errorMessage,
            messageType);
    // Resolved for the platform this runs on: with the override selected, that is the iOS token
    // anywhere but on Android.
    const auto attribution = adjustToken();
    // When both tokens are empty, one warning names both; an empty `token` gets its own warning
    // only in the other branch.
    if (attribution.empty()) {
        U::AppendWarningInternal(token.empty()
                                     ? "The adjust token and token of item " + item + " is empty."
                                     : "The adjust token of item " + item + " is empty.",
                                 errorMessage, messageType);
    } else {
        if (PaddedWithSpace(attribution))
            U::AppendErrorInternal(
                "The adjust token of item " + item + " ends or starts with a space character.",
                errorMessage, messageType);
        if (token.empty())
            U::AppendWarningInternal("The token of item " + item + " is empty.", errorMessage,
                                     messageType);
    }
    if (!_overrideAdjustTokenForIOS) return;
    // Tests the stored fields, not the resolved token, so a legacy token does not count here. If
    // both fields are empty, only the Android one is reported.
    if (_adjustToken.empty())
        U::AppendWarningInternal(
            "Override token for IOS is selected yet Adjust Android Token of item " + item +
                " is empty.",
            errorMessage, messageType);
    else if (_adjustTokenIOS.empty())
        U::AppendWarningInternal(
            "Override token for IOS is selected yet Adjust IOS Token of item " + item +
                " is empty.",
            errorMessage, messageType);
}

bool CountwiseConfig::ValidateEvents(const std::vector<AnalyticsEventEntry>* eventList,
                                     std::string& errorMessage, ValidationSeverity& messageType) {
    if (!eventList) return true;
    // Reset before the loop because the helpers only append text and raise the severity.
    errorMessage.clear();
    messageType = ValidationSeverity::None;
    // The address of a stored value is never null, so the null-value finding cannot come from this
    // loop.
    for (const auto& entry : *eventList)
        UtilityExtensions::ValidateEvent(entry.key, &entry.value, errorMessage, messageType);
    return messageType == ValidationSeverity::None;
}

}  // namespace QuorvaleGames::CountwiseModule
