#pragma once
// Stand-in for the consent-management platform. It is started with a ready
// callback (whether consent must be collected) and an error callback; its
// first and second layers call back once on dismissal with the player's
// answer, or with none. The start answers on the main thread; dismissals
// answer on a worker thread, as the real platform's do. Behaviour comes from
// the device profile:
//   "sdk": {"consent": {"startDelaySeconds": 0.1, "mustCollect": true,
//     "startError": "", "missingInstance": false,
//     "dismissDelaySeconds": 2, "neverDismisses": false, "noAnswer": false,
//     "interaction": "AcceptAll",
//     "consents": [{"templateId": "S1", "status": true}]}}

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Enum.h"

namespace platform {

/// How the player left the platform's screen.
enum class ConsentInteraction {
    AcceptAll = 0,
    DenyAll = 1,
    Granular = 2,
    NoInteraction = 3,
};
constexpr auto EnumNames(ConsentInteraction) {
    using E = engine::EnumEntry<ConsentInteraction>;
    return std::array{E{ConsentInteraction::AcceptAll, "AcceptAll"},
                      E{ConsentInteraction::DenyAll, "DenyAll"},
                      E{ConsentInteraction::Granular, "Granular"},
                      E{ConsentInteraction::NoInteraction, "NoInteraction"}};
}

/// One service's consent in an answer.
struct ServiceConsent {
    std::string templateId;
    bool status = false;
};

/// What a dismissed layer answers.
struct ConsentAnswer {
    ConsentInteraction userInteraction = ConsentInteraction::NoInteraction;
    std::vector<ServiceConsent> consents;

    /// "userInteraction: AcceptAll, consents: [S1=True, ...]".
    [[nodiscard]] std::string ToString() const;
};

using ConsentDismissed = std::function<void(const std::optional<ConsentAnswer>& answer)>;

class ConsentPlatform {
public:
    /// The platform's instance; null when the profile says it is missing.
    /// Main thread, engine running.
    [[nodiscard]] static ConsentPlatform* Instance();

    /// Main thread. `onReady(mustCollect)` or `onError(message)` runs once on
    /// the main thread after the profile's start latency.
    void Start(std::function<void(bool mustCollect)> onReady,
               std::function<void(const std::string& message)> onError);
    /// Main thread. `onDismiss` runs once on a worker thread.
    void ShowFirstLayer(int layout, ConsentDismissed onDismiss);
    /// Main thread. `onDismiss` runs once on a worker thread.
    void ShowSecondLayer(bool showCloseButton, ConsentDismissed onDismiss);

    // ---- what was shown (tests, the console) ----
    [[nodiscard]] int FirstLayerShows() const { return firstLayerShows_; }
    [[nodiscard]] int SecondLayerShows() const { return secondLayerShows_; }
    [[nodiscard]] int LastLayout() const { return lastLayout_; }

private:
    void Dismiss(ConsentDismissed onDismiss) const;

    int firstLayerShows_ = 0;
    int secondLayerShows_ = 0;
    int lastLayout_ = -1;
};

}  // namespace platform
