/*
 * Shows the update prompt, wires its buttons while it is enabled, and signals the gate when the
 * player skips. OnEnable picks the visible buttons from the configuration, OnDisable undoes the
 * wiring, and a skip runs CloseRoutine, which raises the static Closed event before the object
 * goes away. BuildPopup makes the same component in code for when no template is configured.
 */
#include "services/liveops/update/UpdateRequiredPopup.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/StaticRegistry.h"
#include "engine/core/Transform.h"
#include "services/liveops/update/Gatewarden.h"

namespace QuorvaleGames::GatewardenModule {

namespace {
using Listener = engine::ui::UiEvent<>::Listener;
}

engine::Event<void()>& UpdateRequiredPopup::Closed() {
    static engine::Event<void()> closed;
    // The event outlives any single popup, so a reset clears its listeners; otherwise a delegate
    // from an earlier launch could still be called.
    static const engine::ResetOnce reset([] { closed.Clear(); });
    return closed;
}

void UpdateRequiredPopup::OnEnable() {
    const auto config = Gatewarden::Config();
    // Sampled on each enable: a later change of forceUpdate leaves the shown buttons as they are.
    // A missing configuration counts as optional.
    forced_ = config && config->forceUpdate;
    if (updateButton) {
        updateButton->gameObject()->SetActive(forced_);
        updateButton->onClick().AddListener(Listener(this, &UpdateRequiredPopup::OnUpdateClick));
    }
    if (updateSoftButton) {
        updateSoftButton->gameObject()->SetActive(!forced_);
        updateSoftButton->onClick().AddListener(
            Listener(this, &UpdateRequiredPopup::OnUpdateClick));
    }
    if (skipVersionButton) {
        skipVersionButton->gameObject()->SetActive(!forced_);
        skipVersionButton->onClick().AddListener(
            Listener(this, &UpdateRequiredPopup::OnSkipVersionButton));
    }
}

void UpdateRequiredPopup::OnDisable() {
    // Mirrors OnEnable; without it, disabling and enabling again could leave a handler registered
    // twice, and one click would act twice.
    if (updateButton)
        updateButton->onClick().RemoveListener(Listener(this, &UpdateRequiredPopup::OnUpdateClick));
    if (updateSoftButton)
        updateSoftButton->onClick().RemoveListener(
            Listener(this, &UpdateRequiredPopup::OnUpdateClick));
    if (skipVersionButton)
        skipVersionButton->onClick().RemoveListener(
            Listener(this, &UpdateRequiredPopup::OnSkipVersionButton));
}

void UpdateRequiredPopup::OnUpdateClick() {
    if (const auto config = Gatewarden::Config())
        engine::Application::OpenURL(config->playStoreLink);
}

void UpdateRequiredPopup::OnSkipVersionButton() {
    if (animator) animator->SetTrigger("close");
    StartRoutine(CloseRoutine());
}

engine::Routine UpdateRequiredPopup::CloseRoutine() {
    // Raised before the wait, so the gate can report without waiting for the closing animation.
    RaiseCloseEvent();
    co_await engine::WaitSeconds(0.15F);
    engine::Destroy(gameObject());
}

void UpdateRequiredPopup::RaiseCloseEvent() {
    Closed().Invoke();
}

engine::Ref<engine::GameObject> UpdateRequiredPopup::BuildPopup() {
    auto popup = engine::GameObject::Create("UpdateRequiredPopup");
    popup->SetActive(false);  // wakes once wired
    auto button = [&](const char* name) {
        auto object = engine::GameObject::Create(name);
        object->transform().SetParent(&popup->transform(), false);
        return object->AddComponent<engine::ui::Button>();
    };
    // OnEnable must find the three buttons already assigned, since it skips empty ones and would
    // leave them without listeners. The animator stays empty here, so a skip plays no animation
    // but still destroys the popup after the wait.
    auto view = popup->AddComponent<UpdateRequiredPopup>();
    view->updateButton = button("UpdateButton");
    view->updateSoftButton = button("UpdateSoftButton");
    view->skipVersionButton = button("SkipVersionButton");
    popup->SetActive(true);
    return popup;
}

void UpdateRequiredPopup::Describe(engine::Describer& d) {
    d.Field("animator", animator);
    d.Field("updateButton", updateButton);
    d.Field("updateSoftButton", updateSoftButton);
    d.Field("skipVersionButton", skipVersionButton);
}

}  // namespace QuorvaleGames::GatewardenModule
