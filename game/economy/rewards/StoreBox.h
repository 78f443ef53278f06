#pragma once
// One box of the store popup: a titled group of deal buttons made from a
// template, with the reset timer text. The daily deals box holds one button
// per deal, three to a row; its height grows by one row for every three
// deals. Built once, at the store's first opening. Main thread only.

#include <array>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Enum.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/economy/rewards/StoreButton.h"

enum class StoreType { DailyDeals = 0 };

constexpr auto EnumNames(StoreType) {
    return std::array{engine::EnumEntry<StoreType>{StoreType::DailyDeals, "DailyDeals"}};
}

class StoreBox : public engine::Component {
public:
    static constexpr float FirstRowHeight = 510.0f;
    static constexpr float RowHeight = 390.0f;
    static constexpr int ButtonsPerRow = 3;

    /// Titles the box, makes one button per daily deal, shows the timer and
    /// sizes the box.
    void Initialize(StoreType storeType);
    /// The box height for `buttons` buttons (at least one).
    [[nodiscard]] static float HeightFor(int buttons);
    [[nodiscard]] const std::vector<engine::Ref<StoreButton>>& Buttons() const { return _buttons; }
    [[nodiscard]] StoreType storeType() const { return _storeType; }

    void Describe(engine::Describer& d) override;

    engine::Ref<engine::ui::Text> Name;
    engine::Ref<StoreButton> SingleButtonTemplate;
    engine::Ref<engine::ui::RectTransform> ButtonsParent;
    /// The box's own rectangle, sized by Initialize.
    engine::Ref<engine::ui::RectTransform> Transform;
    engine::Ref<engine::ui::Text> TimerText;

private:
    StoreType _storeType = StoreType::DailyDeals;
    std::vector<engine::Ref<StoreButton>> _buttons;
};
