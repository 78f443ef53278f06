#pragma once
// The game's own consent prompt. The consent manager creates it from its
// template while no answer is stored and the consent platform's screen is not
// used: a prompt view (ConsentPromptViewBase; here DetailedConsentView) with a
// thank-you line, a consent paragraph linking to the privacy policy and the
// terms, and an OK button, and a localised view (DataConsentLocalizedView)
// filling those texts in the active language. OK stores Yes; the prompt
// reports its dismissal once its closing animation has run. DUCMNativeDialog
// holds the texts of a native alert that nothing shows. Main thread only.

#include <functional>
#include <memory>
#include <string>

#include "engine/animation/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Selectables.h"
#include "engine/ui/Text.h"
#include "foundation/localisation/DataStores.h"
#include "foundation/localisation/LocalizedViewBase.h"
#include "services/liveops/consent/DataUsageConsentConfig.h"

namespace QuorvaleGames::DataUsageConsent {

class ConsentPromptViewBase : public engine::Component {
public:
    /// Set by the consent manager; raised once the prompt has closed.
    std::function<void()> OnPromptDismissed;

    virtual void Set(std::shared_ptr<DataUsageConsentConfig> config) = 0;
    void NotifyPromptDismissed() {
        if (OnPromptDismissed) OnPromptDismissed();
    }
};

class DetailedConsentView : public ConsentPromptViewBase, public engine::ui::IPointerClickHandler {
public:
    /// Without an animator the prompt closes after this many seconds of real time.
    static constexpr double ClosingSeconds = 0.25;

    /// Keeps `config`, formats the thank-you line with the product name and listens to OK.
    void Set(std::shared_ptr<DataUsageConsentConfig> config) override;
    /// Stores Yes, then plays the closing animation ("close" set on the animator).
    void OnOkClick();
    /// The closing animation's end: reports the dismissal.
    void OnClose();
    /// A click on the "privacy" or "terms" link opens the policy or the terms.
    void OnPointerClick(engine::ui::PointerEventData& eventData) override;
    void OnDisable() override;
    /// For buttons bound in a template.
    static void ShowPrivacyPopup();
    static void ShowTermsAndConditions();

    /// Builds the built-in prompt layout, its texts taken from `texts`. The
    /// object is live (not a template); the caller owns its lifetime.
    static engine::Ref<engine::GameObject> BuildPrompt(
        std::shared_ptr<Localization::BaseDataStore> texts);

    void Describe(engine::Describer& d) override;

    // ---- template data ----
    engine::Ref<engine::Animator> popupAnimator;
    engine::Ref<engine::ui::Text> thanksForDownloadingText;
    engine::Ref<engine::ui::RichText> consentText;
    engine::Ref<engine::ui::Button> okButton;
    std::shared_ptr<DataUsageConsentConfig> config;

private:
    engine::Routine CloseWithoutAnimator();
    bool closing_ = false;
};

class DataConsentLocalizedView : public Localization::LocalizedViewBase {
public:
    /// The text keys; each key equals its name.
    struct Keys {
        static constexpr const char* ThanksForDownloading = "ThanksForDownloading";
        static constexpr const char* NativeConsentParagraph = "NativeConsentParagraph";
        static constexpr const char* DataConsentParagraph = "DataConsentParagraph";
        static constexpr const char* DataConsentCheck = "DataConsentCheck";
        static constexpr const char* DataConsentCheckPP = "DataConsentCheckPP";
        static constexpr const char* DataConsentCheckToS = "DataConsentCheckToS";
        static constexpr const char* ConfirmAndPlay = "ConfirmAndPlay";
        static constexpr const char* OK = "OK";
    };

    /// `<link="id"><color=#00C000><b>label</b></color></link>`.
    [[nodiscard]] static std::string LinkMarkup(const std::string& id, const std::string& label);

    void Describe(engine::Describer& d) override;

    // ---- template data ----
    std::shared_ptr<Localization::BaseDataStore> dataStore;
    engine::Ref<engine::ui::Text> ThanksForDownloadingText;
    engine::Ref<engine::ui::RichText> DataConsentCheckText;
    engine::Ref<engine::ui::Text> ConfirmAndPlayText;

protected:
    void Initialize() override;
    void OnLanguageChange() override;
    void OnFontChange(const engine::Ref<engine::ui::Font>& font) override;

private:
    void BuildConsentText();
    [[nodiscard]] std::string Text(const char* key) const;

    std::string dataConsentCheckMainText;
    std::string dataConsentParagraph;
    std::string dataConsentParagraphNew;
    std::string dataConsentCheckPpPart = "Privacy Policy";
    std::string dataConsentCheckTosPart = "Terms of Service";
};

/// The texts of a native consent alert; nothing on this platform shows it.
class DUCMNativeDialog {
public:
    DUCMNativeDialog& SetP1(const char* text) { return Keep(paragraph1, text); }
    DUCMNativeDialog& SetPPText(const char* text) { return Keep(ppText, text); }
    DUCMNativeDialog& SetTCText(const char* text) { return Keep(tcText, text); }
    DUCMNativeDialog& SetPPLink(const char* text) { return Keep(ppLink, text); }
    DUCMNativeDialog& SetTCLink(const char* text) { return Keep(tcLink, text); }
    DUCMNativeDialog& SetPressOkText(const char* text) { return Keep(pressOkText, text); }
    DUCMNativeDialog& SetOkText(const char* text) { return Keep(okText, text); }
    void AlertDialog() const {}

    std::string paragraph1, ppText, tcText, ppLink, tcLink, pressOkText, okText;

private:
    /// A null text keeps the current one.
    DUCMNativeDialog& Keep(std::string& field, const char* text) {
        if (text != nullptr) field = text;
        return *this;
    }
};

}  // namespace QuorvaleGames::DataUsageConsent
