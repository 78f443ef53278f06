/*
 * Raises the coin change event before storing the new value, so a listener reading Coin() gets the
 * old one.
 */
#include "game/flow/level/PlayerData.h"

#include "engine/core/StaticRegistry.h"

void PlayerData::SetCoin(int value) {
    CoinChanged().Invoke(Coin(), value);
    Keys::Coin.Set(value);
}

engine::Event<void(int, int)>& PlayerData::CoinChanged() {
    static engine::Event<void(int, int)> coinChanged;
    static engine::ResetOnce reset([] { coinChanged.Clear(); });
    return coinChanged;
}
