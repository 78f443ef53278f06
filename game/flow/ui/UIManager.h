#pragma once
// The game scene's link between the game flow and the screens. For now it
// keeps the list of open pausing popups (by run-time type, no duplicates),
// from which AnyPopupActive follows; the screen framework's open and close
// notifications feed it through AddActivePopup and RemoveActivePopup.
// Main thread only.

#include <typeindex>
#include <vector>

#include "foundation/utilities/SingletonBehaviour.h"
#include "game/economy/items/Resources_Enum.h"

class UIManager : public Utilities::SingletonBehaviour<UIManager> {
public:
    /// True while a pausing popup is open.
    [[nodiscard]] bool AnyPopupActive() const { return !activePopups.empty(); }

    /// The victory popup's grant, applied by the resources manager.
    [[nodiscard]] static Managers::ResourceEvent& ResourceGet() {
        return Managers::StaticResourceEvent<UIManager>();
    }

    /// A pausing popup of this type started to open; a type already listed stays once.
    void AddActivePopup(std::type_index popupType);
    /// A popup of this type finished closing; nothing when it is not listed.
    void RemoveActivePopup(std::type_index popupType);

private:
    std::vector<std::type_index> activePopups;
};
