/*
 * Update looks up the change-weapon button through the top bar view until it holds one, then waits
 * for it to be active before calling Initialize once. Initialize lays the hint out from the
 * button's position and size and adds the click listener. A click leads to Dispose, which drops
 * the listener and destroys the overlay.
 */
#include "game/combat/feedback/tutorial/Tutorial2.h"

#include "engine/core/SceneManager.h"
#include "foundation/screens/UIModule.h"
#include "game/combat/feedback/tutorial/ArcherTutorialBehaviour.h"
#include "game/flow/ui/TopBar.h"

namespace Behaviours::Tutorial {
namespace {

// Snaps the rect to the anchor's world position first, then adds the shift in anchored units. The
// result does not depend on where the rect was before; the other order would lose the shift.
void PlaceAt(const engine::Ref<engine::ui::RectTransform>& rect, const engine::Transform& anchor,
             engine::Vector2 shift) {
    if (!rect) return;
    rect->transform().SetPosition(anchor.position());
    rect->SetAnchoredPosition(rect->anchoredPosition() + shift);
}

}  // namespace

void Tutorial2::Update() {
    if (!changeWeaponButton && Bindmere::Core::UIModule::Instance()) {
        if (const auto view = TopBarViewModel::FindView(); view && view->changeWeapon)
            changeWeaponButton = view->changeWeapon->GetComponent<engine::ui::Button>();
    }
    if (!isInitialized && changeWeaponButton &&
        changeWeaponButton->gameObject()->activeInHierarchy()) {
        // The flag stays true after StopListening empties the button, so a later Update may find
        // the button again but never lays out twice.
        isInitialized = true;
        Initialize();
    }
}

void Tutorial2::Initialize() {
    if (!changeWeaponButton) return;
    const auto& button = changeWeaponButton->transform();
    const auto rect = changeWeaponButton->GetComponent<engine::ui::RectTransform>();
    // Without a rect both sizes are 0, so every shift is zero and the pieces sit on the button's
    // position.
    const float w = rect ? rect->rect().width : 0.0f;
    const float h = rect ? rect->rect().height : 0.0f;
    PlaceAt(BlockerTop, button, {0, 0.1f * h});
    PlaceAt(BlockerBottom, button, {0, -1.1f * h});
    PlaceAt(BlockerLeft, button, {-1.1f * w, -0.5f * h});
    PlaceAt(BlockerRight, button, {0.1f * w, -0.5f * h});
    PlaceAt(Particle, button, {-0.8f * w, -0.2f * h});
    PlaceAt(Pointer, button, {-0.8f * w, -0.2f * h});
    if (BlockerLeft) {
        // For h = 50 the top shift is +5 and the bottom shift -55; the side height of 60 spans
        // exactly that gap. The width is the left blocker's own, and the right one copies it.
        const engine::Vector2 side{BlockerLeft->rect().width, 1.2f * h};
        BlockerLeft->SetSizeDelta(side);
        if (BlockerRight) BlockerRight->SetSizeDelta(side);
    }
    ShowHint(InfoText, true);
    for (const auto& shown : {Pointer, BlockerTop, BlockerBottom, BlockerLeft, BlockerRight})
        if (shown) ShowHint(shown->gameObject(), true);
    changeWeaponButton->onClick().AddListener(
        engine::Bind<void()>(this, &Tutorial2::OnButtonClicked));
}

void Tutorial2::StopListening() {
    // Also when the button went first (a scene unload): the listener would keep both alive.
    if (auto* button = changeWeaponButton.get())
        button->onClick().RemoveListener(engine::Bind<void()>(this, &Tutorial2::OnButtonClicked));
    // Dispose runs this before OnDestroy does; the emptied reference makes the second call do
    // nothing.
    changeWeaponButton.Reset();
}

void Tutorial2::Dispose() {
    StopListening();
    engine::Destroy(gameObject());
}

void Tutorial2::OnDestroy() {
    StopListening();
}

void Tutorial2::Describe(engine::Describer& d) {
    TutorialBaseBehaviour::Describe(d);
    d.Field("Pointer", Pointer)
        .Field("Particle", Particle)
        .Field("BlockerTop", BlockerTop)
        .Field("BlockerBottom", BlockerBottom)
        .Field("BlockerLeft", BlockerLeft)
        .Field("BlockerRight", BlockerRight)
        .Field("InfoText", InfoText);
}

}  // namespace Behaviours::Tutorial
