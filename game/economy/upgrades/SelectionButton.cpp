#include "game/economy/upgrades/SelectionButton.h"

void SelectionButton::SetButtonState(bool isSelected) {
    if (Selected) Selected->SetActive(isSelected);
    if (UnSelected) UnSelected->SetActive(!isSelected);
}

void SelectionButton::AddListener(std::function<void()> action) {
    if (isInitialized || !ButtonComponent) return;
    isInitialized = true;
    ButtonComponent->onClick().AddListener(engine::Delegate<void()>(std::move(action)));
}

void SelectionButton::OnDestroy() {
    if (ButtonComponent) ButtonComponent->onClick().RemoveAllListeners();
}

void SelectionButton::Describe(engine::Describer& d) {
    d.Field("ButtonComponent", ButtonComponent)
        .Field("Selected", Selected)
        .Field("UnSelected", UnSelected);
}
