#pragma once
// The HUD's coin flight as the game scene places it: a CoinManager on the
// HUD whose pool is copied from a coin picture under an inactive holder,
// flying to the top bar's money indicator (which stands for the house coin
// counter too) and, for the house flights, from a collect point at the
// screen's centre. Call after the game scene's screens are initialised and
// before anything reads CoinManager::Instance().

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/core/Screen.h"
#include "game/economy/rewards/CoinManager.h"
#include "game/flow/ui/TopBar.h"

namespace testing_support {

inline engine::Ref<CoinManager> PlaceCoinFly(int maxCoins = 10, float spread = 30.0f) {
    const auto view = TopBarViewModel::FindView();
    auto object = engine::GameObject::Create("CoinFly");
    object->SetActive(false);
    if (view) object->transform().SetParent(&view->transform(), false);
    auto holder = engine::GameObject::Create("CoinTemplates");
    holder->SetActive(false);
    holder->transform().SetParent(&object->transform(), false);
    auto coin = engine::GameObject::Create("Coin");
    coin->transform().SetParent(&holder->transform(), false);
    coin->AddComponent<engine::ui::Image>();
    auto collect = engine::GameObject::Create("CollectCoinHouse");
    collect->transform().SetParent(&object->transform(), false);
    collect->transform().SetPosition(
        {static_cast<float>(engine::Screen::width()) / 2, static_cast<float>(engine::Screen::height()) / 2, 0});

    auto manager = object->AddComponent<CoinManager>();
    manager->animatedCoinTemplate = coin;
    if (view && view->moneyIndicator) {
        manager->targetCoin = engine::RefTo(&view->moneyIndicator->transform());
        manager->targetCoinHouse = manager->targetCoin;
    }
    manager->CollectCoinHouse = engine::RefTo(&collect->transform());
    manager->maxCoins = maxCoins;
    manager->minAnimDuration = 0.5f;
    manager->maxAnimDuration = 0.9f;
    manager->spread = spread;
    object->SetActive(true);
    return manager;
}

}  // namespace testing_support
