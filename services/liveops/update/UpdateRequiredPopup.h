#pragma once
// The required-update popup. A forced update shows only the update button;
// an optional one shows the soft update button and the skip button. Update
// opens the store page and leaves the popup up; skip raises Closed, plays the
// closing animation and destroys the popup 0.15 s of game time later.
// Main thread only.

#include "engine/animation/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/Selectables.h"

namespace QuorvaleGames::GatewardenModule {

class UpdateRequiredPopup : public engine::Component {
public:
    /// Raised when the player skips the optional update.
    [[nodiscard]] static engine::Event<void()>& Closed();

    void OnEnable() override;
    void OnDisable() override;

    virtual void OnUpdateClick();
    virtual void OnSkipVersionButton();
    virtual engine::Routine CloseRoutine();
    virtual void RaiseCloseEvent();

    /// The built-in layout (live object, not a template).
    static engine::Ref<engine::GameObject> BuildPopup();

    void Describe(engine::Describer& d) override;

    // ---- template data ----
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::ui::Button> updateButton;
    engine::Ref<engine::ui::Button> updateSoftButton;
    engine::Ref<engine::ui::Button> skipVersionButton;

    [[nodiscard]] bool Forced() const { return forced_; }

private:
    bool forced_ = false;
};

}  // namespace QuorvaleGames::GatewardenModule
