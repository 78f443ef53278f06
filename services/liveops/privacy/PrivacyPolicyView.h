#pragma once
// The privacy popup's view: a title, the markdown text and a close button.
// Close plays the closing animation (trigger "close"), whose end calls
// OnClosed, which destroys the popup; without an animator the popup is
// destroyed at once. Main thread only.

#include <string>

#include "engine/animation/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Selectables.h"
#include "engine/ui/Text.h"
#include "platform/markdown/MarkdownText.h"

namespace QuorvaleGames::PrivacyPolicyPopup {

class PrivacyPolicyView : public engine::Component {
public:
    [[nodiscard]] std::string Title() const { return title ? title->text() : std::string(); }
    void SetTitle(std::string text) {
        if (title) title->SetText(std::move(text));
    }
    [[nodiscard]] std::string Text() const {
        return markdownRenderer ? markdownRenderer->source() : std::string();
    }
    void SetText(std::string text) {
        if (markdownRenderer) markdownRenderer->SetSource(std::move(text));
    }

    void Awake() override;
    /// A popup destroyed without closing lets go of its button too.
    void OnDestroy() override;
    void Close();
    void OnClosed();

    /// The built-in layout (live object, not a template).
    static engine::Ref<engine::GameObject> BuildPopup();

    void Describe(engine::Describer& d) override;

    // ---- template data ----
    engine::Ref<engine::ui::Text> title;
    engine::Ref<platform::MarkdownText> markdownRenderer;
    engine::Ref<engine::ui::Button> closeButton;
    engine::Ref<engine::Animator> animator;
};

}  // namespace QuorvaleGames::PrivacyPolicyPopup
