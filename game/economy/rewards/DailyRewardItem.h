#pragma once
// One day of the seven-day reward cycle: the data asset that says what the
// day grants (a shop item, or coins when there is none) and the grid cell
// that shows it: its check mark, label, item picture and glow; the cell's
// own image (on the same object) is tinted grey for a day that has passed
// or been taken.

#include <memory>

#include "engine/core/Asset.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "game/economy/items/ItemData.h"

class DailyRewardItemData : public engine::Asset {
public:
    void Describe(engine::Describer& d) override;

    /// The day's shop item; none for a coin day.
    std::shared_ptr<Models::ItemData> rewardedItem;
    /// Coins granted when there is no item.
    int coinReward = 0;
};

class DailyRewardItemModel : public engine::Component {
public:
    /// The cell's own image, or none.
    [[nodiscard]] engine::Ref<engine::ui::Image> CellImage() const;

    void Describe(engine::Describer& d) override;

    std::shared_ptr<DailyRewardItemData> dailyRewardItemData;
    engine::Ref<engine::ui::Image> okImage;
    engine::Ref<engine::ui::Text> infoText;
    engine::Ref<engine::ui::Image> thumbail;
    engine::Ref<engine::GameObject> glowFXObject;
};
