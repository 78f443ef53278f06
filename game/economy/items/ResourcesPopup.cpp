/*
 * Fills the counter rows and runs the explain panel of the resources popup. The view holds the
 * scene references, the view model wires the buttons and forwards the explain requests, and the
 * model does the work, reaching the view through the screen registry instead of keeping a pointer
 * to it. Bind copies the counts into the rows and sets up no listener for later changes. Unbind
 * removes the same button listeners and closes the explain panel, so it does not stay open for the
 * next showing.
 */
#include "game/economy/items/ResourcesPopup.h"

#include "engine/tween/TweenTargets.h"
#include "engine/tween/Tweens.h"
#include "foundation/screens/UIModule.h"
#include "game/economy/items/ResourcesManager.h"
#include "game/flow/ui/LocalizationManager.h"

namespace Managers {

namespace {

// Killing the running tween first leaves one tween on the transform when the panel is reopened
// during a shrink. Time scale is ignored, so the 0.12 s also pass while game time is stopped.
void Scale(const engine::Ref<engine::GameObject>& panel, float to) {
    if (!panel) return;
    engine::Tweens::Kill(&panel->transform());
    engine::TweenLocalScale(panel->transform(), to, 0.12f)
        ->SetEase(engine::Ease::InSine)
        .SetIgnoreTimeScale(true);
}

}  // namespace

// The result is a key for LocalizationManager, not display text, so changing a string here also
// changes which entry is looked up.
const char* ResourcesModel::TitleKey(Resources_Enum type) {
    switch (type) {
        case Resources_Enum::Money:
            return "MONEY";
        case Resources_Enum::Gold:
            return "GOLD";
        case Resources_Enum::FighterBagde:
            return "FIGHTER BADGE";
        case Resources_Enum::WeaponPart:
            return "WEAPON PART";
        case Resources_Enum::Plaster:
            return "PLASTER";
        case Resources_Enum::Ticket:
            return "TICKET";
    }
    // Reached only by a value outside the enumerators. The switch has no default label, so a
    // compiler that warns about unhandled enumerators can point out a newly added kind.
    return "";
}

const char* ResourcesModel::UsageKey(Resources_Enum type) {
    switch (type) {
        // Money and Gold share one usage key; the other kinds have their own.
        case Resources_Enum::Money:
        case Resources_Enum::Gold:
            return "USAGE: UPGRADE WEAPON AND CHARACTER";
        case Resources_Enum::FighterBagde:
            return "USAGE: UPGRADE CHARACTER";
        case Resources_Enum::WeaponPart:
            return "USAGE: UPGRADE WEAPON";
        case Resources_Enum::Plaster:
            return "USAGE: GET MEDKIT";
        case Resources_Enum::Ticket:
            return "USAGE: CONTINUE WITHOUT AD";
    }
    return "";
}

void ResourcesModel::InitializeResourceItimes(const engine::Ref<engine::GameObject>& rows) const {
    const auto& resources = ResourcesManager::Instance();
    if (!rows || !resources) return;
    auto& parent = rows->transform();
    // The row index is cast straight to the kind, so child 4 shows Plaster and child 5 Ticket,
    // unlike the manager's iteration order. The limit of 6 keeps the cast within the enum when the
    // layout has more children.
    for (int i = 0; i < parent.childCount() && i < 6; ++i) {
        auto& row = parent.GetChild(i);
        // A row without children is skipped but still uses up its index, so the rows after it keep
        // their kinds.
        if (row.childCount() == 0) continue;
        if (const auto text = row.GetChild(0).GetComponent<engine::ui::Text>())
            text->SetText(std::to_string(resources->Get(static_cast<Resources_Enum>(i))));
    }
}

void ResourcesModel::OpenResourcesExplainPopup(Resources_Enum type) const {
    const auto popup = ResourcesViewModel::Registered();
    if (!popup || !popup->View()) return;
    const auto& view = *popup->View();
    // The root is activated before the scaling starts, since closing leaves it inactive.
    if (view.resourceExplainObjectroot) view.resourceExplainObjectroot->SetActive(true);
    Scale(view.resourceExplainObject, 1.0f);
    // The icon is set even when the manager lists none for this kind; the image then gets a null
    // sprite instead of keeping the icon of the resource explained before.
    if (view.resourceExplainImage)
        if (const auto& resources = ResourcesManager::Instance())
            view.resourceExplainImage->SetSprite(resources->GetSprite(type));
    if (view.titleText) view.titleText->SetText(LocalizationManager::Text(TitleKey(type)));
    if (view.resourceExplainText)
        view.resourceExplainText->SetText(LocalizationManager::Text(UsageKey(type)));
}

void ResourcesModel::CloseResourcesExplainPopup() const {
    const auto popup = ResourcesViewModel::Registered();
    // The view is found through the registry even when Unbind is the caller, so the panel is only
    // touched while the popup is still registered.
    if (!popup || !popup->View()) return;
    Scale(popup->View()->resourceExplainObject, 0.0f);
    if (popup->View()->resourceExplainObjectroot)
        popup->View()->resourceExplainObjectroot->SetActive(false);
}

void ResourcesModel::Close() const {
    if (const auto popup = ResourcesViewModel::Registered()) popup->Close({});
}

// Gives an empty reference both when there is no registry and when the popup is not in it; callers
// test the result before use.
engine::Ref<ResourcesViewModel> ResourcesViewModel::Registered() {
    const auto& registry = Bindmere::Core::UIModule::Instance();
    return registry ? registry->Get<ResourcesViewModel>() : engine::Ref<ResourcesViewModel>();
}

void ResourcesViewModel::Bind() {
    // The view is dereferenced without a test, so it must be attached before Bind runs; the same
    // holds for Unbind.
    auto& view = *View();
    // One delegate serves both buttons, so a click on the background closes the popup just like
    // the close button.
    const auto close = engine::Bind<void()>(&Model(), &ResourcesModel::Close);
    if (view.closeButton) view.closeButton->onClick().AddListener(close);
    if (view.backgroundButton) view.backgroundButton->onClick().AddListener(close);
    Model().InitializeResourceItimes(view.layout);
    if (view.resourceExplainCloseButton)
        view.resourceExplainCloseButton->onClick().AddListener(
            engine::Bind<void()>(&Model(), &ResourcesModel::CloseResourcesExplainPopup));
}

void ResourcesViewModel::Unbind() {
    auto& view = *View();
    // Removal works with a newly built delegate, so it has to name the same model object and
    // method as the one added in Bind.
    const auto close = engine::Bind<void()>(&Model(), &ResourcesModel::Close);
    if (view.closeButton) view.closeButton->onClick().RemoveListener(close);
    if (view.backgroundButton) view.backgroundButton->onClick().RemoveListener(close);
    if (view.resourceExplainCloseButton)
        view.resourceExplainCloseButton->onClick().RemoveListener(
            engine::Bind<void()>(&Model(), &ResourcesModel::CloseResourcesExplainPopup));
    Model().CloseResourcesExplainPopup();
}

void ResourcesViewModel::Describe(engine::Describer& d) {
    // The override replaces the base version, so without this call whatever the base describes
    // would be left out.
    ViewModel::Describe(d);
    d.Receiver("OpenMoneyExplainPopup", [this] { OpenMoneyExplainPopup(); })
        .Receiver("OpenGoldPartExplainPopup", [this] { OpenGoldPartExplainPopup(); })
        .Receiver("OpenFighterBadgeExplainPopup", [this] { OpenFighterBadgeExplainPopup(); })
        .Receiver("OpenWeaponPartExplainPopup", [this] { OpenWeaponPartExplainPopup(); })
        .Receiver("OpenPlasterExplainPopup", [this] { OpenPlasterExplainPopup(); })
        .Receiver("OpenTicketExplainPopup", [this] { OpenTicketExplainPopup(); });
}

void ResourcesView::Describe(engine::Describer& d) {
    AnimatedView::Describe(d);
    d.Field("closeButton", closeButton)
        .Field("backgroundButton", backgroundButton)
        .Field("layout", layout)
        .Field("resourceExplainObjectroot", resourceExplainObjectroot)
        .Field("resourceExplainObject", resourceExplainObject)
        .Field("resourceExplainCloseButton", resourceExplainCloseButton)
        .Field("resourceExplainImage", resourceExplainImage)
        .Field("resourceExplainText", resourceExplainText)
        .Field("titleText", titleText);
}

}  // namespace Managers
