#pragma once
// Stand-in for the social SDK. Init completes on a worker thread after the
// profile's latency; the advertiser-tracking flag and activations are
// recorded. Behaviour from the device profile:
//   "sdk": {"social": {"initDelaySeconds": 0.3, "initFails": false, "neverAnswers": false}}

#include <functional>
#include <optional>

namespace platform {

class SocialSdk {
public:
    /// Main thread, engine running. `onInitComplete` runs once on a worker
    /// thread; `onHideGame(isGameShown)` is kept for HideGame.
    static void Init(std::function<void()> onInitComplete,
                     std::function<void(bool isGameShown)> onHideGame = {});
    /// Set once an Init completed successfully (any thread).
    [[nodiscard]] static bool IsInitialized();
    static void ActivateApp();
    static void SetAdvertiserTrackingEnabled(bool enabled);

    /// The SDK hides (false) or shows (true) the game, as when its own screen opens.
    static void HideGame(bool isGameShown);

    // ---- what the SDK was told (tests, the console) ----
    [[nodiscard]] static int InitCalls();
    [[nodiscard]] static int Activations();
    /// None until the flag is set.
    [[nodiscard]] static std::optional<bool> AdvertiserTrackingEnabled();
};

}  // namespace platform
