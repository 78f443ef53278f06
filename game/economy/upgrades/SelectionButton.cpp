/*
 * Fills a level number into a localized text and gives each button one click action and one pair
 * of state objects.
 */
#include "game/economy/upgrades/SelectionButton.h"

#include "game/flow/ui/LocalizationManager.h"

std::string SelectionButton::LevelText(const std::string& key, int level) {
    std::string text = LocalizationManager::Text(key);
    const std::string placeholder = "{x}";
    const std::string number = std::to_string(level);
    // The search resumes after the inserted number, so replaced text is not scanned again.
    for (auto at = text.find(placeholder); at != std::string::npos;
         at = text.find(placeholder, at + number.size()))
        text.replace(at, placeholder.size(), number);
    return text;
}

void SelectionButton::SetButtonState(bool isSelected) {
    if (Selected) Selected->SetActive(isSelected);
    if (UnSelected) UnSelected->SetActive(!isSelected);
}

void SelectionButton::AddListener(std::function<void()> action) {
    // A call made while `ButtonComponent` is missing does not set the flag, so a later call can
    // still add its action.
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
