#include "game/flow/screens/BottomMenuController.h"

void BottomMenuController::OnButtonClick(int buttonIndex) {
    const int index = buttonIndex == lastSelectedIndex ? kMapTab : buttonIndex;
    if (index == kLockedTab) return;
    const int tabs = static_cast<int>(Buttons.size());
    const int screens = static_cast<int>(Popups.size());
    for (int i = 0; i < tabs && i < screens; ++i) {
        const auto& popup = Popups[static_cast<std::size_t>(i)];
        if (popup) {
            if (i == index) {
                lastSelectedPopup = popup;
                popup->Open({});
            } else {
                popup->Close({});
            }
        } else if (lastSelectedPopup) {
            lastSelectedPopup->Close({});
            lastSelectedPopup = {};
        }
    }
    lastSelectedIndex = index;
}

void BottomMenuController::OnEnable() {
    tabClicks_.clear();
    for (int i = 0; i < static_cast<int>(Buttons.size()); ++i) {
        tabClicks_.emplace_back([this, i] { OnButtonClick(i); });
        if (const auto& button = Buttons[static_cast<std::size_t>(i)])
            button->onClick().AddListener(tabClicks_.back());
    }
}

void BottomMenuController::OnDisable() {
    for (std::size_t i = 0; i < tabClicks_.size() && i < Buttons.size(); ++i)
        if (Buttons[i]) Buttons[i]->onClick().RemoveListener(tabClicks_[i]);
    tabClicks_.clear();
}

void BottomMenuController::Describe(engine::Describer& d) {
    d.Field("Buttons", Buttons).Field("Popups", Popups);
}
