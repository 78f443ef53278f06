/*
 * Plays a consent dialog from profile values: Start reports readiness or an error, and both layers
 * count themselves and then share Dismiss for their answer. Start and Dismiss each take a fresh
 * settings snapshot and carry it by value into the scheduled work, so an answer is fixed when it
 * is requested. Start's callbacks hop from the worker to the main thread, while dismissals run
 * directly on the worker.
 */
#include "platform/consent/ConsentPlatform.h"

#include <nlohmann/json.hpp>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/StaticRegistry.h"
#include "platform/core/SdkSettings.h"
#include "platform/core/WorkerAnswers.h"

namespace platform {
namespace {

struct Settings {
    AnswerSettings start{.delaySeconds = 0.1};
    bool mustCollect = true;
    std::string startError;
    bool missingInstance = false;
    AnswerSettings dismiss{.delaySeconds = 2};
    bool noAnswer = false;
    // A ConsentAnswer starts as NoInteraction, so AcceptAll has to be set here for profiles
    // without an interaction.
    ConsentAnswer answer{ConsentInteraction::AcceptAll, {}};
};

Settings ReadSettings() {
    Settings s;
    const SdkSettings profile("consent");
    s.start = profile.ReadAnswer({.delay = "startDelaySeconds"}, s.start);
    profile.Take("mustCollect", s.mustCollect);
    profile.Take("startError", s.startError);
    profile.Take("missingInstance", s.missingInstance);
    s.dismiss = profile.ReadAnswer(
        {.delay = "dismissDelaySeconds", .neverAnswers = "neverDismisses"}, s.dismiss);
    profile.Take("noAnswer", s.noAnswer);
    if (const auto* v = profile.Find("interaction"); v && v->is_string()) {
        if (!engine::EnumTryParse(v->get<std::string>(), s.answer.userInteraction))
            profile.Warn("interaction",
                         "'" + v->get<std::string>() + "' is not an interaction; using AcceptAll.");
    }
    if (const auto* v = profile.Find("consents"); v && v->is_array()) {
        for (const auto& entry : *v) {
            // Order matters: operator[] on a const JSON object requires the key to exist, so
            // contains is tested before each access.
            if (!entry.is_object() || !entry.contains("templateId") ||
                !entry["templateId"].is_string() || !entry.contains("status") ||
                !entry["status"].is_boolean()) {
                // Only the bad entry is dropped and the rest are kept. Warn reports a key once, so
                // several bad entries give one line.
                profile.Warn("consents",
                             "holds an entry without a text templateId and a bool "
                             "status; it is left out.");
                continue;
            }
            s.answer.consents.push_back(
                {entry["templateId"].get<std::string>(), entry["status"].get<bool>()});
        }
    }
    return s;
}

}  // namespace

std::string ConsentAnswer::ToString() const {
    std::string text =
        "userInteraction: " + engine::EnumToString(userInteraction) + ", consents: [";
    for (std::size_t i = 0; i < consents.size(); ++i) {
        if (i > 0) text += ", ";
        text += consents[i].templateId + "=" + (consents[i].status ? "True" : "False");
    }
    return text + "]";
}

ConsentPlatform* ConsentPlatform::Instance() {
    struct Held {
        ConsentPlatform platform;
    };
    // Read on every call, so the profile's answer applies even after the held object exists.
    if (ReadSettings().missingInstance) return nullptr;
    return &engine::ResetOnce::Static<Held>().platform;
}

void ConsentPlatform::Start(std::function<void(bool)> onReady,
                            std::function<void(const std::string&)> onError) {
    const auto s = ReadSettings();
    WorkerAnswers::ScheduleAfter(s.start,
                                 [s, onReady = std::move(onReady), onError = std::move(onError)] {
                                     // The platform's start callbacks arrive on the main thread.
                                     engine::Engine::Post([s, onReady, onError] {
                                         // A start error wins over mustCollect, and onReady is not
                                         // called even when onError is empty. Calling an empty
                                         // std::function would throw, hence the tests.
                                         if (!s.startError.empty()) {
                                             if (onError) onError(s.startError);
                                         } else if (onReady) {
                                             onReady(s.mustCollect);
                                         }
                                     });
                                 });
}

void ConsentPlatform::ShowFirstLayer(int layout, ConsentDismissed onDismiss) {
    ++firstLayerShows_;
    lastLayout_ = layout;
    Dismiss(std::move(onDismiss));
}

// Leaves lastLayout_ alone, so LastLayout still gives the latest first layer's layout, or -1 if
// none was shown.
void ConsentPlatform::ShowSecondLayer(bool, ConsentDismissed onDismiss) {
    ++secondLayerShows_;
    Dismiss(std::move(onDismiss));
}

void ConsentPlatform::Dismiss(ConsentDismissed onDismiss) const {
    const auto s = ReadSettings();
    // A layer shown without a callback has already been counted; it just schedules nothing.
    if (!onDismiss) return;
    WorkerAnswers::ScheduleAfter(s.dismiss, [s, onDismiss = std::move(onDismiss)] {
        // An empty optional means no answer at all, which differs from an answer whose interaction
        // is NoInteraction.
        onDismiss(s.noAnswer ? std::nullopt : std::optional<ConsentAnswer>(s.answer));
    });
}

}  // namespace platform
