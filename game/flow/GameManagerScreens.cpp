// The game manager's entry points the level-flow screens call: rewarded
// videos, retry, skip and the way on to the next level.
#include <utility>

#include "foundation/screens/UIModule.h"
#include "game/flow/GameManager.h"
#include "game/flow/level/LevelManager.h"
#include "game/flow/screens/DefeatViewModel.h"
#include "game/flow/ui/UIManager.h"
#include "services/ads/core/Adhaven.h"
#include "services/ads/core/FullScreenAds.h"
#include "services/ads/core/PartialScreenAds.h"

using QuorvaleGames::AdhavenModule::Adhaven;

bool GameManager::RewardedVideoLoaded() {
    return Adhaven::RewardedVideo().IsLoaded();
}

// The loaded check comes before the banner is hidden, so a request with no video leaves the banner
// as it was. In that case `onFailure` runs before this call returns.
void GameManager::ShowRewardedVideo(std::function<void()> onSuccess,
                                    std::function<void()> onFailure,
                                    const std::string& placement) {
    if (!RewardedVideoLoaded()) {
        // Calling an empty std::function throws, so a caller may pass no failure handler.
        if (onFailure) onFailure();
        return;
    }
    Adhaven::Banner().Hide();
    Adhaven::RewardedVideo().Show(std::move(onSuccess), std::move(onFailure), placement);
}

void GameManager::RetryGame() {
    // Set before LoadLevel, so code that runs during the load already sees a restart.
    _restart = true;
    if (const auto& registry = Bindmere::Core::UIModule::Instance())
        if (const auto defeat = registry->Get<DefeatViewModel>()) defeat->CloseImmediate();
    if (const auto& levels = LevelManager::Instance()) {
        // The old level is disposed before the load, so the two never overlap.
        levels->DisposeLevel();
        levels->LoadLevel();
    }
}

void GameManager::SkipGame() {
    if (const auto& ui = UIManager::Instance()) {
        // The map calls back later, so the callback tests this reference before using the manager.
        auto self = engine::RefTo(this);
        ui->ShowMap([self] {
            if (self) self->TransitionToNextLevel();
        });
    }
}

void GameManager::TransitionToNextLevel() {
    // Both values are reset before the load, so the next level's success parameters cannot report
    // the path chosen in this one.
    _restart = false;
    Selected_Path.clear();
    if (const auto& ui = UIManager::Instance()) ui->HideMap();
    if (const auto& levels = LevelManager::Instance()) levels->LoadLevel();
}
