/*
 * Each flight takes a coin from the front of one shared queue, tweens it to a target and puts it
 * back at the end when its tween is killed. The three public entries choose start, target and the
 * state of the money indicator, then all go through Fly. They also share targetPosition: a
 * MoneyImage::coin request refreshes it, while a none request flies to wherever it last pointed.
 */
#include "game/economy/rewards/CoinManager.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/tween/TweenTargets.h"
#include "engine/ui/Graphic.h"
#include "game/combat/feedback/VibrationManager.h"
#include "game/flow/ui/TopBar.h"

void CoinManager::Awake() {
    if (targetCoin) targetPosition = targetCoin->position();
    if (!animatedCoinTemplate) return;
    for (int i = 0; i < maxCoins; ++i) {
        auto coin = engine::Instantiate(animatedCoinTemplate, &transform());
        // A failed copy ends the filling, so the queue may hold fewer than maxCoins but never
        // starts with an empty entry.
        if (!coin) break;
        coin->SetActive(false);
        coinsQueue.push_back(std::move(coin));
    }
}

void CoinManager::Animate(engine::Vector3 start, int amount, MoneyImage image) {
    Fly(start, targetCoin, amount, image, false);
}

void CoinManager::AddCoinsHouse(int amount, MoneyImage image) {
    const auto start = CollectCoinHouse ? CollectCoinHouse->position() : transform().position();
    Fly(start, targetCoinHouse, amount, image, true);
}

void CoinManager::AddCoinsHouseMission(const engine::Transform& start, int amount,
                                       MoneyImage image) {
    Fly(start.position(), targetCoinHouse, amount, image, true);
}

void CoinManager::Fly(engine::Vector3 start, const engine::Ref<engine::Transform>& target,
                      int amount, MoneyImage image, bool showMoney) {
    for (int i = 0; i < amount && !coinsQueue.empty(); ++i) {
        auto coin = coinsQueue.front();
        coinsQueue.pop_front();
        if (!coin) continue;  // a copy destroyed with its scene
        if (image == MoneyImage::coin) {
            if (auto picture = coin->GetComponent<engine::ui::Image>(); picture && coinImage)
                picture->SetSprite(coinImage);
            // Read again for each coin, so a counter that has moved is still hit; without a target
            // the last position stays in use.
            if (target) targetPosition = target->position();
        }
        coin->SetActive(true);
        // Inside the loop on purpose: a request that finds no idle coin leaves the indicator as it
        // was.
        TopBarViewModel::SetShowMoney(showMoney);
        auto& body = coin->transform();
        body.SetPosition(start +
                         engine::Vector3{engine::Random::Range(-spread, spread), 0.0f, 0.0f});
        // A separate random duration per coin staggers the arrivals of coins that set off
        // together.
        const float duration = engine::Random::Range(minAnimDuration, maxAnimDuration);
        engine::TweenPosition(body, targetPosition, duration)
            ->SetEase(easeType)
            .SetIgnoreTimeScale()
            .OnComplete([] {
                Managers::VibrationManager::VibrateHigh(
                    Managers::VibrationManager::VibrationPreset::Success);
            })
            .OnKill([self = engine::RefTo(this), coin] {
                if (self) self->ReturnToPool(coin);
            });
    }
}

void CoinManager::ReturnToPool(const engine::Ref<engine::GameObject>& coin) {
    // A coin queued twice could be handed to two flights at once, so one already waiting is
    // ignored.
    if (!coin || std::find(coinsQueue.begin(), coinsQueue.end(), coin) != coinsQueue.end()) return;
    coin->SetActive(false);
    coinsQueue.push_back(coin);
}

void CoinManager::Describe(engine::Describer& d) {
    d.Field("animatedCoinTemplate", animatedCoinTemplate)
        .Field("coinImage", coinImage)
        .Field("targetCoin", targetCoin)
        .Field("targetCoinHouse", targetCoinHouse)
        .Field("CollectCoinHouse", CollectCoinHouse)
        .Field("maxCoins", maxCoins)
        .Field("minAnimDuration", minAnimDuration)
        .Field("maxAnimDuration", maxAnimDuration)
        .Field("easeType", easeType)
        .Field("spread", spread);
}
