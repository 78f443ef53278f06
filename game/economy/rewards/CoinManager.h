#pragma once
// The coin flight: pooled coin pictures fly from a point to a coin counter
// whenever coins are won, for the show only (callers pay first; nothing here
// changes a balance). The pool is made once, when the manager wakes; at most
// `maxCoins` coins fly at once and a request for more shows only the idle
// ones; a coin whose flight is stopped on the way is idle again at once.
// Points are in the coin pictures' space: screen pixels under the
// screen-space canvas that holds the manager. Flights run on unscaled time.
// Main thread only.

#include <deque>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Ease.h"
#include "engine/ui/UiAssets.h"
#include "foundation/utilities/SingletonBehaviour.h"

class CoinManager : public Utilities::SingletonBehaviour<CoinManager> {
public:
    /// `coin`: the coin picture and the standard target; `none`: the coin's
    /// current picture and the last target.
    enum class MoneyImage { coin = 0, none = 1 };

    // ---- flights ----
    /// Flies `amount` coins from `start` to the HUD's coin counter (`targetCoin`);
    /// the money indicator closes.
    void Animate(engine::Vector3 start, int amount, MoneyImage image);
    /// Flies `amount` coins from the house collect point to the house coin
    /// counter; the money indicator opens.
    void AddCoinsHouse(int amount, MoneyImage image);
    /// As AddCoinsHouse, from `start`'s position.
    void AddCoinsHouseMission(const engine::Transform& start, int amount, MoneyImage image);

    // ---- queries ----
    [[nodiscard]] int IdleCoins() const { return static_cast<int>(coinsQueue.size()); }

    void Awake() override;
    void Describe(engine::Describer& d) override;

    // ---- editor data ----
    engine::Ref<engine::GameObject> animatedCoinTemplate;
    std::shared_ptr<engine::ui::Sprite> coinImage;
    engine::Ref<engine::Transform> targetCoin;
    engine::Ref<engine::Transform> targetCoinHouse;
    engine::Ref<engine::Transform> CollectCoinHouse;
    int maxCoins = 10;
    float minAnimDuration = 0.5f;
    float maxAnimDuration = 0.9f;
    engine::Ease easeType = engine::Ease::OutQuad;
    float spread = 0.0f;

    // ---- run time ----
    std::deque<engine::Ref<engine::GameObject>> coinsQueue;
    engine::Vector3 targetPosition;

private:
    void Fly(engine::Vector3 start, const engine::Ref<engine::Transform>& target, int amount,
             MoneyImage image, bool showMoney);
    /// A coin back in the queue, inactive: on arrival, and also when its
    /// flight is stopped on the way (a stopped coin would otherwise be lost
    /// to the pool for the rest of the run).
    void ReturnToPool(const engine::Ref<engine::GameObject>& coin);
};

constexpr auto EnumNames(CoinManager::MoneyImage) {
    using E = engine::EnumEntry<CoinManager::MoneyImage>;
    return std::array{E{CoinManager::MoneyImage::coin, "coin"},
                      E{CoinManager::MoneyImage::none, "none"}};
}
