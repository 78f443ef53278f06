#pragma once
// One deal of the store popup: the resource's icon, name and amount, and a
// button that claims the deal for a rewarded video. A claimed deal shows the
// check mark and "Claimed" and cannot be pressed until the daily reset.
// Main thread only.

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectables.h"
#include "engine/ui/Text.h"
#include "game/economy/StoreItem.h"

class StoreButton : public engine::Component {
public:
    using Deal = std::shared_ptr<Models::ResourceItem>;

    /// Shows `deal` and claims it on a press.
    void InitializeAsDailyDeal(const Deal& deal);
    /// Shows whether `deal` is claimed; pressable only while it is not.
    void SetActiveButton(const Models::ResourceItem& deal);
    [[nodiscard]] const Deal& resourceItem() const { return resourceItem_; }

    void OnApplicationQuit() override;
    void Describe(engine::Describer& d) override;

    engine::Ref<engine::ui::Image> Icon;
    engine::Ref<engine::ui::Text> Name;
    engine::Ref<engine::GameObject> CheckIcon;
    engine::Ref<engine::GameObject> AddIcon;
    engine::Ref<engine::GameObject> BuyIcon;
    engine::Ref<engine::GameObject> GetIcon;
    engine::Ref<engine::ui::Text> PriceText;
    engine::Ref<engine::ui::Text> CountText;
    engine::Ref<engine::ui::Button> ButtonComponent;

private:
    void Claim();

    /// The deal shown; set by InitializeAsDailyDeal, not editor data.
    Deal resourceItem_;
};
