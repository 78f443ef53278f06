#pragma once
// The game manager as the fighting Parts read it: the first-session flag
// (the first cover shows the start menu), the retry flag, and the spent
// effects and exploded objects cleaned up at the next cover stop. Rewarded
// videos, pausing and the level loop come with the level flow. Main thread only.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Log.h"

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

    /// Shows a rewarded video for the placement `tag` and calls exactly one
    /// of the two actions. No rewarded unit is wired to the game manager
    /// yet, so every request fails (logged).
    void ShowRewardedVideo(const std::function<void()>& onSuccess,
                           const std::function<void()>& onFailure, const std::string& tag,
                           bool /*lateShow*/) {
        (void)onSuccess;
        engine::LogWarning("GameManager: no rewarded video for " + tag);
        if (onFailure) onFailure();
    }

    bool firstSession = false;
    bool _restart = false;
    /// Spent effects, returned to the object pool at the next cover stop.
    std::vector<engine::Ref<engine::GameObject>> fxs;
    /// Exploded objects, destroyed at the next cover stop.
    std::vector<engine::Ref<engine::GameObject>> explodedObj;
};
