#pragma once
// The game manager as the fighting Parts read it: the first-session flag
// (the first cover shows the start menu), the retry flag, and the spent
// effects and exploded objects cleaned up at the next cover stop. Rewarded
// videos, pausing and the level loop come with the level flow. Main thread only.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "foundation/utilities/SingletonBehaviour.h"
#include "game/economy/items/Resources_Enum.h"

class GameManager : public Utilities::SingletonBehaviour<GameManager> {
public:
    void Describe(engine::Describer& d) override {
        d.Field("firstSession", firstSession).Field("_restart", _restart);
    }

    /// The inventory item whose owned quantity is the player's coins.
    static constexpr const char* CoinKey = "tq-Player-Coin";
    /// A resource change; declared for the resources manager, raised by nothing yet.
    [[nodiscard]] static Managers::ResourceEvent& ResourceGet() {
        return Managers::StaticResourceEvent<GameManager>();
    }

    // ---- what the level-flow screens call ----
    /// Shows a rewarded video for `placement` when one is loaded (the banner
    /// hides first): `onSuccess` runs when it was watched, `onFailure` when it
    /// was aborted or failed, or at once when none is loaded.
    void ShowRewardedVideo(std::function<void()> onSuccess, std::function<void()> onFailure,
                           const std::string& placement);
    /// Whether a rewarded video is loaded now.
    [[nodiscard]] static bool RewardedVideoLoaded();
    /// Restarts the level in play: disposes it and loads it again.
    void RetryGame();
    /// Leaves the level in play for the map; the map's continue loads the next one.
    void SkipGame();
    /// Loads the level the completed-level count names.
    void TransitionToNextLevel();

    /// "A" or "B" once a path was chosen in this level, else "".
    std::string Selected_Path;

    bool firstSession = false;
    bool _restart = false;
    /// Spent effects, returned to the object pool at the next cover stop.
    std::vector<engine::Ref<engine::GameObject>> fxs;
    /// Exploded objects, destroyed at the next cover stop.
    std::vector<engine::Ref<engine::GameObject>> explodedObj;
};
