#pragma once
// Points at the top bar's change-weapon button and masks the rest of the
// screen with four blockers around it, once the button is first active;
// pressing the button removes the overlay. Main thread only.

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectables.h"
#include "game/combat/feedback/tutorial/TutorialBaseBehaviour.h"

namespace Behaviours::Tutorial {

class Tutorial2 : public TutorialBaseBehaviour {
public:
    /// Places the mask and pointer around the button and listens for its click.
    void Initialize() override;
    /// Stops listening and destroys the overlay.
    void Dispose() override;
    void StartTutorial() override {}

    void Update() override;
    void OnDestroy() override;
    void Describe(engine::Describer& d) override;

    engine::Ref<engine::ui::RectTransform> Pointer;
    engine::Ref<engine::ui::RectTransform> Particle;
    engine::Ref<engine::ui::RectTransform> BlockerTop;
    engine::Ref<engine::ui::RectTransform> BlockerBottom;
    engine::Ref<engine::ui::RectTransform> BlockerLeft;
    engine::Ref<engine::ui::RectTransform> BlockerRight;
    engine::Ref<engine::GameObject> InfoText;
    engine::Ref<engine::ui::Button> changeWeaponButton;
    bool isInitialized = false;

private:
    void OnButtonClicked() { Dispose(); }
    void StopListening();
};

}  // namespace Behaviours::Tutorial
