/*
 * Runs the popup from waking to destruction and can also assemble one in code. Awake hooks Close
 * to the button; Close unhooks it and then either fires the animator's trigger or goes straight to
 * OnClosed, which destroys the game object. The button and the animator are both optional, so a
 * popup lacking either still works through direct calls.
 */
#include "services/liveops/privacy/PrivacyPolicyView.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"

namespace QuorvaleGames::PrivacyPolicyPopup {

void PrivacyPolicyView::Awake() {
    if (closeButton)
        closeButton->onClick().AddListener(
            engine::ui::UiEvent<>::Listener(this, &PrivacyPolicyView::Close));
}

void PrivacyPolicyView::OnDestroy() {
    if (closeButton)
        closeButton->onClick().RemoveListener(
            engine::ui::UiEvent<>::Listener(this, &PrivacyPolicyView::Close));
}

void PrivacyPolicyView::Close() {
    // The listener goes first, so that a second click during the closing animation can't set the
    // trigger again.
    if (closeButton)
        closeButton->onClick().RemoveListener(
            engine::ui::UiEvent<>::Listener(this, &PrivacyPolicyView::Close));
    if (animator) return animator->SetTrigger("close");
    OnClosed();
}

void PrivacyPolicyView::OnClosed() {
    engine::Destroy(gameObject());
}

engine::Ref<engine::GameObject> PrivacyPolicyView::BuildPopup() {
    auto popup = engine::GameObject::Create("PrivacyPolicyPopup");
    popup->SetActive(false);  // wakes once wired
    auto child = [&](const char* name) {
        auto object = engine::GameObject::Create(name);
        object->transform().SetParent(&popup->transform(), false);
        return object;
    };
    auto view = popup->AddComponent<PrivacyPolicyView>();
    view->title = child("Title")->AddComponent<engine::ui::Text>();
    view->markdownRenderer = child("Text")->AddComponent<platform::MarkdownText>();
    view->closeButton = child("CloseButton")->AddComponent<engine::ui::Button>();
    // Awake reads closeButton, so the object must stay inactive until the fields above are set;
    // waking earlier would find no button and leave it unhooked.
    popup->SetActive(true);
    return popup;
}

void PrivacyPolicyView::Describe(engine::Describer& d) {
    d.Field("title", title);
    d.Field("markdownRenderer", markdownRenderer);
    d.Field("closeButton", closeButton);
    d.Field("animator", animator);
    // The closing animation reaches OnClosed through this name.
    d.Receiver("OnClosed", [this] { OnClosed(); });
}

}  // namespace QuorvaleGames::PrivacyPolicyPopup
