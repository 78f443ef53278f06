#include "game/economy/rewards/StoreBox.h"

#include "engine/core/Culture.h"
#include "engine/core/SceneManager.h"
#include "game/economy/rewards/StoreManager.h"
#include "game/economy/rewards/StoreViewModel.h"
#include "game/flow/ui/LocalizationManager.h"

void StoreBox::Initialize(StoreType storeType) {
    _storeType = storeType;
    if (Name)
        Name->SetText(engine::Culture::Current().ToUpper(LocalizationManager::Text("Daily Deals")));
    _buttons.clear();
    const auto& store = StoreManager::Instance();
    if (store && SingleButtonTemplate) {
        for (const auto& deal : store->GetDailyDealList()) {
            if (!deal) continue;
            const auto button = engine::Instantiate(
                SingleButtonTemplate, ButtonsParent ? &ButtonsParent->transform() : nullptr);
            if (!button) continue;
            button->gameObject()->SetActive(true);
            button->InitializeAsDailyDeal(deal);
            _buttons.push_back(button);
        }
    }
    if (TimerText) {
        TimerText->transform().parent()->gameObject()->SetActive(true);
        if (const auto view = StoreViewModel::Registered(); view && view->View())
            view->View()->DailyDealsTimer = TimerText;
    }
    if (Transform && !_buttons.empty())
        Transform->SetSizeWithCurrentAnchors(engine::ui::RectTransform::Axis::Vertical,
                                             HeightFor(static_cast<int>(_buttons.size())));
}

float StoreBox::HeightFor(int buttons) {
    return FirstRowHeight + RowHeight * static_cast<float>((buttons - 1) / ButtonsPerRow);
}

void StoreBox::Describe(engine::Describer& d) {
    d.Field("Name", Name)
        .Field("SingleButtonTemplate", SingleButtonTemplate)
        .Field("ButtonsParent", ButtonsParent)
        .Field("Transform", Transform)
        .Field("TimerText", TimerText)
        .Field("_storeType", _storeType);
}
