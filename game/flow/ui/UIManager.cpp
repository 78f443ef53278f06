#include "game/flow/ui/UIManager.h"

#include <algorithm>

void UIManager::AddActivePopup(std::type_index popupType) {
    if (std::find(activePopups.begin(), activePopups.end(), popupType) != activePopups.end())
        return;
    activePopups.push_back(popupType);
}

void UIManager::RemoveActivePopup(std::type_index popupType) {
    auto found = std::find(activePopups.begin(), activePopups.end(), popupType);
    if (found != activePopups.end()) activePopups.erase(found);
}
