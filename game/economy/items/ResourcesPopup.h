#pragma once
// The resources popup: the six counters in rows (laid out in the kinds'
// order, at most six) and an explain panel that tells what a resource is
// for, its title and usage looked up by key. Opened through the screen
// registry by the upgrade screens and the map; it does not pause the game.
// Main thread only.

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectables.h"
#include "engine/ui/Text.h"
#include "foundation/screens/ViewModel.h"
#include "foundation/screens/Views.h"
#include "game/economy/items/Resources_Enum.h"

namespace Managers {

class ResourcesView : public Bindmere::Views::AnimatedView {
public:
    void Describe(engine::Describer& d) override;

    engine::Ref<engine::ui::Button> closeButton;
    engine::Ref<engine::ui::Button> backgroundButton;
    /// The parent of the six counter rows; each row's first child is its number.
    engine::Ref<engine::GameObject> layout;
    engine::Ref<engine::GameObject> resourceExplainObjectroot;
    engine::Ref<engine::GameObject> resourceExplainObject;
    engine::Ref<engine::ui::Button> resourceExplainCloseButton;
    engine::Ref<engine::ui::Image> resourceExplainImage;
    engine::Ref<engine::ui::Text> resourceExplainText;
    engine::Ref<engine::ui::Text> titleText;
};

class ResourcesModel {
public:
    /// The title and usage keys of a kind.
    [[nodiscard]] static const char* TitleKey(Resources_Enum type);
    [[nodiscard]] static const char* UsageKey(Resources_Enum type);

    /// Writes each row's count: row i shows the counter of kind i.
    void InitializeResourceItimes(const engine::Ref<engine::GameObject>& rows) const;
    /// Shows the explain panel (scaling in over 0.12 s) for `type`.
    void OpenResourcesExplainPopup(Resources_Enum type) const;
    /// Starts the shrink and hides the panel's root at once.
    void CloseResourcesExplainPopup() const;
    void Close() const;
};

class ResourcesViewModel : public Bindmere::Core::ViewModel<ResourcesView, ResourcesModel> {
public:
    void Bind() override;
    void Unbind() override;

    void OpenMoneyExplainPopup() { Model().OpenResourcesExplainPopup(Resources_Enum::Money); }
    void OpenGoldPartExplainPopup() { Model().OpenResourcesExplainPopup(Resources_Enum::Gold); }
    void OpenFighterBadgeExplainPopup() {
        Model().OpenResourcesExplainPopup(Resources_Enum::FighterBagde);
    }
    void OpenWeaponPartExplainPopup() {
        Model().OpenResourcesExplainPopup(Resources_Enum::WeaponPart);
    }
    void OpenPlasterExplainPopup() { Model().OpenResourcesExplainPopup(Resources_Enum::Plaster); }
    void OpenTicketExplainPopup() { Model().OpenResourcesExplainPopup(Resources_Enum::Ticket); }

    /// The registered popup, or none.
    [[nodiscard]] static engine::Ref<ResourcesViewModel> Registered();

    void Describe(engine::Describer& d) override;
};

}  // namespace Managers
