/*
 * Shows the consent prompt, fills its texts in the active language and turns a click on OK into a
 * stored Yes. BuildPrompt creates the objects and wires both views while the prompt is inactive;
 * Set then has to run to attach the OK listener. After the click, either the animator or a short
 * timed routine leads to OnClose, which reports the dismissal. On the text side, a language change
 * reloads the raw strings, and BuildConsentText formats them into a paragraph whose link ids the
 * click handler recognises.
 */
#include "services/liveops/consent/ConsentPromptViews.h"

#include <utility>

#include "engine/core/Application.h"
#include "engine/core/Exceptions.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "foundation/localisation/BasicLocalizeHelper.h"
#include "foundation/runtime/LogManager.h"
#include "foundation/text/Format.h"
#include "services/liveops/consent/DataUsageConsentManager.h"
#include "services/liveops/privacy/PrivacyPolicy.h"

namespace QuorvaleGames::DataUsageConsent {

using PrivacyPolicyPopup::PrivacyPolicy;

// ---- DetailedConsentView ------------------------------------------------------------

void DetailedConsentView::Set(std::shared_ptr<DataUsageConsentConfig> consentConfig) {
    config = std::move(consentConfig);
    if (thanksForDownloadingText) {
        try {
            // The label's own text is the format pattern. If its placeholders are malformed,
            // Format throws before SetText runs, so the label keeps its text and the error is
            // logged.
            thanksForDownloadingText->SetText(foundation::Format(
                thanksForDownloadingText->text(), engine::Application::productName()));
        } catch (const engine::FormatException& e) {
            Utilities::LogManager::GetLogger(gameObject()->name())
                .Error("Format error in: " + thanksForDownloadingText->text() + "\n" + e.what());
        }
    }
    if (okButton)
        okButton->onClick().AddListener(
            engine::ui::UiEvent<>::Listener(this, &DetailedConsentView::OnOkClick));
}

void DetailedConsentView::OnOkClick() {
    // The button stays clickable while the prompt closes, so further clicks are ignored here;
    // otherwise the dismissal could be reported twice.
    if (closing_) return;
    closing_ = true;
    // Stored before closing begins, so the answer does not depend on the animation finishing.
    DataUsageConsentManager::SetUserConsent(UserResponse::Yes);
    // Nothing in this method calls OnClose on the animator path: the animation has to invoke the
    // "OnClose" receiver registered in Describe.
    if (popupAnimator) return popupAnimator->SetBool("close", true);
    StartRoutine(CloseWithoutAnimator());
}

engine::Routine DetailedConsentView::CloseWithoutAnimator() {
    // Real time keeps running when the time scale is 0, so the prompt also closes while the game
    // is paused.
    co_await engine::WaitRealtime(ClosingSeconds);
    OnClose();
}

void DetailedConsentView::OnClose() {
    NotifyPromptDismissed();
}

void DetailedConsentView::OnPointerClick(engine::ui::PointerEventData& eventData) {
    if (!consentText) return;
    const int index = consentText->FindIntersectingLink(eventData.position);
    // Index 0 is a valid first link; only a negative value means that no link was hit. The test
    // must come before the cast to an unsigned index.
    if (index < 0) return;
    const auto id = consentText->links()[static_cast<std::size_t>(index)].id;
    // These ids must match the ones BuildConsentText passes to LinkMarkup; any other id does
    // nothing.
    if (id == "privacy") DataUsageConsentManager::OpenPrivacyPolicy();
    if (id == "terms") DataUsageConsentManager::OpenTermsAndConditions();
}

// Builds a listener from the same object and method as Set did, which is how the event finds the
// one to remove.
void DetailedConsentView::OnDisable() {
    if (okButton)
        okButton->onClick().RemoveListener(
            engine::ui::UiEvent<>::Listener(this, &DetailedConsentView::OnOkClick));
}

void DetailedConsentView::ShowPrivacyPopup() {
    PrivacyPolicy::ShowPrivacyPopup();
}

void DetailedConsentView::ShowTermsAndConditions() {
    PrivacyPolicy::ShowTermsAndConditions();
}

engine::Ref<engine::GameObject> DetailedConsentView::BuildPrompt(
    std::shared_ptr<Localization::BaseDataStore> texts) {
    auto prompt = engine::GameObject::Create("ConsentPrompt");
    prompt->SetActive(false);  // wakes once wired
    auto child = [&](const char* name) {
        auto object = engine::GameObject::Create(name);
        object->transform().SetParent(&prompt->transform(), false);
        return object;
    };
    auto thanks = child("ThanksForDownloading")->AddComponent<engine::ui::Text>();
    auto consent = child("ConsentText")->AddComponent<engine::ui::RichText>();
    auto buttonObject = child("OkButton");
    auto button = buttonObject->AddComponent<engine::ui::Button>();
    auto label = engine::GameObject::Create("Label");
    label->transform().SetParent(&buttonObject->transform(), false);
    auto labelText = label->AddComponent<engine::ui::Text>();

    auto localized = prompt->AddComponent<DataConsentLocalizedView>();
    // Initialize creates the localizer from this store, so it is assigned while the prompt is
    // still inactive.
    localized->dataStore = std::move(texts);
    localized->ThanksForDownloadingText = thanks;
    localized->DataConsentCheckText = consent;
    localized->ConfirmAndPlayText = labelText;
    // popupAnimator stays unset, so this layout closes through the timed routine. Calling Set and
    // assigning OnPromptDismissed are left to the caller.
    auto view = prompt->AddComponent<DetailedConsentView>();
    view->thanksForDownloadingText = thanks;
    view->consentText = consent;
    view->okButton = button;
    prompt->SetActive(true);
    return prompt;
}

void DetailedConsentView::Describe(engine::Describer& d) {
    d.Field("popupAnimator", popupAnimator);
    d.Field("thanksForDownloadingText", thanksForDownloadingText);
    d.Field("consentText", consentText);
    d.Field("okButton", okButton);
    d.Receiver("OnClose", [this] { OnClose(); });
}

// ---- DataConsentLocalizedView -------------------------------------------------------

std::string DataConsentLocalizedView::LinkMarkup(const std::string& id, const std::string& label) {
    // Both arguments are inserted as they are, so a quote inside the id would end the attribute
    // early.
    return "<link=\"" + id + "\"><color=#00C000><b>" + label + "</b></color></link>";
}

void DataConsentLocalizedView::Initialize() {
    auto helper = std::make_shared<Localization::BasicLocalizeHelper>(dataStore);
    helper->InitializeDefault();
    // Assigned only after the helper is set up, so Text() finds either no localizer or an
    // initialized one.
    localizer = std::move(helper);
}

// Empty means "not available", whether the localizer or the key is missing; BuildConsentText
// relies on this to hold back an incomplete paragraph.
std::string DataConsentLocalizedView::Text(const char* key) const {
    return localizer ? localizer->Get(key, "") : std::string();
}

void DataConsentLocalizedView::OnLanguageChange() {
    // The prompt's own store follows the game's language.
    if (localizer && !activeLanguage.empty()) localizer->Change(activeLanguage);
    const auto config = DataUsageConsentManager::Config();
    // Without a config the native texts are used, as in BuildConsentText; the two must agree or
    // the button and the paragraph would come from different sets.
    const bool native = !config || config->UseNativeTexts;
    if (ThanksForDownloadingText)
        ThanksForDownloadingText->SetText(Text(Keys::ThanksForDownloading));
    if (ConfirmAndPlayText)
        ConfirmAndPlayText->SetText(Text(native ? Keys::OK : Keys::ConfirmAndPlay));
    dataConsentCheckMainText = Text(Keys::DataConsentCheck);
    dataConsentCheckPpPart = Text(Keys::DataConsentCheckPP);
    dataConsentCheckTosPart = Text(Keys::DataConsentCheckToS);
    dataConsentParagraph = Text(Keys::DataConsentParagraph);
    // Reloaded on each language change because BuildConsentText overwrites this field with its
    // formatted form, which no longer has placeholders to fill.
    dataConsentParagraphNew = Text(Keys::NativeConsentParagraph);
    BuildConsentText();
}

void DataConsentLocalizedView::BuildConsentText() {
    // One missing part leaves the label with its current text, so no paragraph appears with a
    // blank link or a gap.
    if (dataConsentCheckMainText.empty() || dataConsentCheckPpPart.empty() ||
        dataConsentCheckTosPart.empty() || dataConsentParagraph.empty())
        return;
    const auto privacy = LinkMarkup("privacy", dataConsentCheckPpPart);
    const auto terms = LinkMarkup("terms", dataConsentCheckTosPart);
    const auto config = DataUsageConsentManager::Config();
    const std::string company = config ? config->CompanyName : "Quorvale Games";
    const int age = config ? config->AgeRestriction : 16;
    const bool native = !config || config->UseNativeTexts;
    try {
        // The argument order differs between the two variants: here 0 is the product, 1 the
        // privacy link and 2 the terms link, while the longer text below has privacy, terms,
        // company and age as 0 to 3. Translations must number their placeholders accordingly.
        dataConsentParagraphNew = foundation::Format(
            dataConsentParagraphNew, engine::Application::productName(), privacy, terms);
        std::string shown =
            native ? dataConsentParagraphNew
                   : foundation::Format(dataConsentParagraph + "\n\n" + dataConsentCheckMainText,
                                        privacy, terms, company, age);
        if (DataConsentCheckText) DataConsentCheckText->SetText(std::move(shown));
        if (ConfirmAndPlayText)
            ConfirmAndPlayText->SetText(Text(native ? Keys::OK : Keys::ConfirmAndPlay));
    } catch (const engine::FormatException& e) {
        Utilities::LogManager::GetLogger(gameObject()->name())
            .Error("Format error in: " + dataConsentCheckMainText + "\n" + e.what());
    }
}

void DataConsentLocalizedView::OnFontChange(const engine::Ref<engine::ui::Font>& font) {
    if (ThanksForDownloadingText) ThanksForDownloadingText->SetFont(font);
    if (ConfirmAndPlayText) ConfirmAndPlayText->SetFont(font);
    if (DataConsentCheckText) DataConsentCheckText->SetFont(font);
}

void DataConsentLocalizedView::Describe(engine::Describer& d) {
    d.Field("dataStore", dataStore);
    d.Field("ThanksForDownloadingText", ThanksForDownloadingText);
    d.Field("DataConsentCheckText", DataConsentCheckText);
    d.Field("ConfirmAndPlayText", ConfirmAndPlayText);
}

}  // namespace QuorvaleGames::DataUsageConsent
