/*
 * Lists the fields of the day's data and of its grid cell for the engine, and looks up the cell's
 * own image on every call instead of storing it.
 */
#include "game/economy/rewards/DailyRewardItem.h"

void DailyRewardItemData::Describe(engine::Describer& d) {
    d.Field("rewardedItem", rewardedItem).Field("coinReward", coinReward);
}

engine::Ref<engine::ui::Image> DailyRewardItemModel::CellImage() const {
    return gameObject()->GetComponent<engine::ui::Image>();
}

void DailyRewardItemModel::Describe(engine::Describer& d) {
    d.Field("dailyRewardItemData", dailyRewardItemData)
        .Field("okImage", okImage)
        .Field("infoText", infoText)
        .Field("thumbail", thumbail)
        .Field("glowFXObject", glowFXObject);
}
