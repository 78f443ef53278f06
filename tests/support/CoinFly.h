#pragma once
// The HUD's coin flight as the game scene places it: a CoinManager on the
// HUD whose pool is copied from a coin picture under an inactive holder,
// flying to the top bar's money indicator (which stands for the house coin
// counter too) and, for the house flights, from a collect point at the
// screen's centre. The objects are read from the same text the game scene
// carries (its references to the money indicator are set here), so a field
// the scene names wrongly shows in the log. Call after the game scene's
// screens are initialised and before anything reads CoinManager::Instance().

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "game/economy/rewards/CoinManager.h"
#include "game/flow/ui/TopBar.h"

namespace testing_support {

/// The game scene's coin-flight objects, less their parent (the HUD) and the
/// two references to the money indicator.
inline constexpr const char* kCoinFlyObjects = R"({"objects": [
  {"id": 770, "name": "CoinFly", "layer": 5, "components": [
    {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
    {"type": "CoinManager", "fields": {
      "animatedCoinTemplate": {"ref": 772},
      "CollectCoinHouse": {"ref": 773},
      "maxCoins": 10, "minAnimDuration": 0.5, "maxAnimDuration": 0.9,
      "easeType": "InOutQuad", "spread": 30}}]},
  {"id": 771, "name": "CoinTemplates", "parent": 770, "layer": 5, "active": false},
  {"id": 772, "name": "Coin", "parent": 771, "layer": 5, "components": [
    {"type": "RectTransform", "fields": {"sizeDelta": [48, 48]}},
    {"type": "Image", "fields": {"raycastTarget": false}}]},
  {"id": 773, "name": "CollectCoinHouse", "parent": 770, "layer": 5, "components": [
    {"type": "RectTransform", "fields": {"anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5]}}]}
]})";

inline engine::Ref<CoinManager> PlaceCoinFly(int maxCoins = 10, float spread = 30.0f) {
    const auto view = TopBarViewModel::FindView();
    if (!view) return {};
    // Read asleep under an inactive holder, then copied onto the HUD, which wakes it.
    auto holder = engine::GameObject::Create("CoinFlyText");
    holder->SetActive(false);
    auto roots = engine::Engine::Get().Scenes().BuildObjects(
        nlohmann::json::parse(kCoinFlyObjects), *holder->scene(), "CoinFly");
    if (roots.empty()) return {};
    for (const auto& root : roots) root->transform().SetParent(&holder->transform(), false);
    auto text = roots.front()->GetComponent<CoinManager>();
    if (!text) return {};
    if (view->moneyIndicator) {
        text->targetCoin = engine::RefTo(&view->moneyIndicator->transform());
        text->targetCoinHouse = text->targetCoin;
    }
    text->maxCoins = maxCoins;
    text->spread = spread;
    // The sleeping text stays: destroying a single-instance component before the
    // first Instance() read would mark the type as gone.
    auto placed = engine::Instantiate(engine::Ref<engine::GameObject>(roots.front()),
                                      &view->transform());
    return placed ? placed->GetComponent<CoinManager>() : engine::Ref<CoinManager>();
}

}  // namespace testing_support
