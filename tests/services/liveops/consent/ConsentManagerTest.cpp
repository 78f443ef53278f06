// The consent manager over launches on one data folder: the region lookup
// against a local server (answers, failures, a reply after the time-out),
// the consent platform's first layer answered on a worker thread, the game's
// own prompt offline, and the stored answer the SDKs read.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/Preferences.h"
#include "engine/core/SceneManager.h"
#include "engine/core/StepHolds.h"
#include "foundation/localisation/Linguara.h"
#include "platform/consent/ConsentPlatform.h"
#include "services/ServicesTest.h"
#include "services/liveops/consent/ConsentPromptViews.h"
#include "services/liveops/consent/DataUsageConsentManager.h"
#include "services/liveops/privacy/PrivacyPolicy.h"
#include "services/liveops/privacy/PrivacyPolicyView.h"
#include "support/TinyServer.h"

namespace services_test {
namespace {

using QuorvaleGames::DataUsageConsent::DataConsentLocalizedView;
using QuorvaleGames::DataUsageConsent::DataUsageConsentConfig;
using QuorvaleGames::DataUsageConsent::DataUsageConsentManager;
using QuorvaleGames::DataUsageConsent::DetailedConsentView;
using QuorvaleGames::DataUsageConsent::UserResponse;
using testing_support::HttpRequest;
using testing_support::Reply;
using testing_support::TinyServer;
using Area = DataUsageConsentConfig::Area;

constexpr const char* Tag = "DataUsageConsentManager";

// Runs the manager against a local server whose reply each test can change. Quit() followed by
// LaunchConsent() acts as the next launch with the saved preferences kept.
class ConsentManagerTest : public ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        // Both lookup sources point to the same server, so a test may switch EEADetection without
        // reaching the web.
        consentConfig->GoogleLookupHost = server.Url("");
        consentConfig->EngineVendorLookupHost = server.Url("");
    }
    void LaunchConsent() { LaunchServices(true, TestData("consent")); }
    /// The platform asks (or not) and dismisses its first layer with `answer` after 1 s.
    void UsePlatform(bool mustCollect, const std::string& answer = R"("interaction": "AcceptAll")",
                     const std::string& extra = "") {
        // `answer` is a bare JSON fragment inside the consent object; `extra` goes in after the
        // sdk object, so it has to begin with a comma. UsePlatform(false) gives {"sdk":
        // {"consent": {"mustCollect": false, "dismissDelaySeconds": 1, "interaction":
        // "AcceptAll"}}}.
        SetDeviceProfile(R"({"sdk": {"consent": {"mustCollect": )" +
                         std::string(mustCollect ? "true" : "false") +
                         R"(, "dismissDelaySeconds": 1, )" + answer + "}}" + extra + "}");
    }

    // By default the reply places the player inside the consent region.
    std::string lookupReply = R"({"is_request_in_eea_or_unknown": true})";
    int lookupStatus = 200;
    bool holdLookup = false;
    // The handler reads the three fields above at each request, so a test can change the reply
    // between launches. The server is declared after them because members are destroyed in reverse
    // order: it goes first, while the fields it reads still exist.
    TinyServer server{[this](const HttpRequest&, TinyServer& s) {
        if (holdLookup) s.WaitForGate(20);
        return Reply(lookupStatus, lookupStatus == 200 ? "OK" : "Error", lookupReply);
    }};
};

TEST_F(ConsentManagerTest, OfflineFirstLaunchShowsTheGamesPromptAndOkStoresTheAnswer) {
    // Reachability 0 makes the lookup fail inside Start, before any step, which is why the failure
    // line is checked straight away.
    SetDeviceProfile(R"({"reachability": 0})");
    LaunchConsent();
    const auto answer = Start<DataUsageConsentManager>();
    EXPECT_TRUE(Has(Tag, "GDPR fetching failed. Reason: No internet"));
    EXPECT_TRUE(DataUsageConsentManager::GDPRFailure());
    // Offline counts as the consent region: the SDKs are never told otherwise.
    EXPECT_TRUE(DataUsageConsentManager::IsGDPRRequired());
    // The prompt comes up on the step after the start, not within it.
    Step();
    EXPECT_TRUE(Has(Tag, "Waiting for user response to ATT Request"));
    EXPECT_TRUE(Has(Tag, "ATT response given. Opening in game prompt..."));
    auto view = engine::FindObjectOfType<DetailedConsentView>();
    ASSERT_TRUE(view);
    EXPECT_EQ(view->thanksForDownloadingText->text(), "Thank you for downloading Scopeline!");

    view->okButton->Press();
    EXPECT_TRUE(Has(Tag, "Set user consent: Yes"));
    // 1 is the stored form of Yes. It is saved on the press itself, before the prompt has finished
    // closing.
    EXPECT_EQ(engine::Preferences::GetInt("userConsent"), 1);
    EXPECT_FALSE(answer->has_value()) << "dismissal waits for the closing animation";
    StepSeconds(0.5);
    ASSERT_TRUE(answer->has_value());
    // The result reports the failed lookup, not the player's choice: the start counts as failed
    // although Yes has been stored.
    EXPECT_EQ(**answer, InitializationResult::FailedToInitialize);
    EXPECT_TRUE(Has(Tag, "Dismissed at prompt instantiated at ContinueWithUserResponse"));
    EXPECT_FALSE(engine::FindObjectOfType<DetailedConsentView>()) << "the prompt is gone";

    // The next launch finds the answer and asks nothing.
    Quit();
    // The profile is still offline, so this start fails too, but it finishes inside Start because
    // the saved answer leaves nothing to wait for.
    LaunchConsent();
    EXPECT_EQ(*Start<DataUsageConsentManager>(), InitializationResult::FailedToInitialize);
    EXPECT_TRUE(Has(Tag, "UserConsent is already given: Yes. Dismissed."));
    // Gives a wrongly opened prompt the step it would need to appear.
    Step();
    EXPECT_FALSE(engine::FindObjectOfType<DetailedConsentView>());
}

TEST_F(ConsentManagerTest, OnlineInTheRegionThePlatformAsksAndTheSettingsButtonShows) {
    UsePlatform(true, R"("interaction": "AcceptAll", "consents": [
        {"templateId": "S1", "status": true}, {"templateId": "S2", "status": true}])");
    LaunchConsent();
    const auto answer = Start<DataUsageConsentManager>();
    // Long enough for the lookup but short of the one-second dismissal delay, so the first layer
    // is up and the start is still open.
    StepSeconds(0.5);
    EXPECT_TRUE(Has(Tag, "Current Area is EEA"));
    // Saved as a preference, so it lasts into later launches; the second half of this test depends
    // on that.
    EXPECT_EQ(engine::Preferences::GetInt("isCmpRequired"), 1);
    ASSERT_NE(platform::ConsentPlatform::Instance(), nullptr);
    EXPECT_EQ(platform::ConsentPlatform::Instance()->FirstLayerShows(), 1);
    EXPECT_EQ(platform::ConsentPlatform::Instance()->LastLayout(), 4);
    EXPECT_FALSE(answer->has_value());

    StepSeconds(1.5);  // the dismissal comes from a worker and is handled on the main thread
    ASSERT_TRUE(answer->has_value());
    EXPECT_EQ(**answer, InitializationResult::Initialized);
    EXPECT_TRUE(
        logs.Contains("[DATAUSAGECONSENTMANAGER] First Callback: userInteraction: AcceptAll"));
    EXPECT_EQ(DataUsageConsentManager::UserConsent(), UserResponse::Yes);
    // The analytics map holds the interaction under "Result" and each service's choice under its
    // template id.
    const auto& analytics = DataUsageConsentManager::CmpAnalytics();
    ASSERT_TRUE(analytics.has_value());
    EXPECT_EQ(analytics->at("Result"), engine::Value("AcceptAll"));
    EXPECT_EQ(analytics->at("S2"), engine::Value(true));
    EXPECT_FALSE(engine::FindObjectOfType<DetailedConsentView>()) << "no game prompt";

    EXPECT_TRUE(DataUsageConsentManager::IsCmpEverRequired());
    EXPECT_TRUE(DataUsageConsentManager::ShowConsentFormInSettings());
    // Outlasts the one-second dismissal delay of the second layer, whose callback is logged but
    // leaves the stored answer alone.
    StepSeconds(1.5);
    EXPECT_TRUE(logs.Contains("[DATAUSAGECONSENTMANAGER] Second Callback: "));
    EXPECT_EQ(DataUsageConsentManager::UserConsent(), UserResponse::Yes) << "second layer keeps it";

    // Outside the region the earlier request no longer shows the button.
    Quit();
    // Only the region and the platform's demand change. The saved isCmpRequired is still there
    // from the first launch, so the false results below come from the region.
    lookupReply = R"({"is_request_in_eea_or_unknown": false})";
    UsePlatform(false);
    LaunchConsent();
    const auto second = Start<DataUsageConsentManager>();
    StepSeconds(0.5);
    EXPECT_EQ(*second, InitializationResult::Initialized);
    EXPECT_TRUE(Has(Tag, "Current Area is Safe"));
    EXPECT_TRUE(Has(Tag, "Consent is not to be collected: DID NOT NEED EVER"))
        << "outside the region the earlier request does not count";
    EXPECT_TRUE(Has(Tag, "UserConsent is already given: Yes. Dismissed."));
    EXPECT_FALSE(DataUsageConsentManager::IsCmpEverRequired());
    EXPECT_FALSE(DataUsageConsentManager::ShowConsentFormInSettings());
}

TEST_F(ConsentManagerTest, TheFirstLayerStoresWhatThePlayerChose) {
    struct Case {
        std::string answer;
        UserResponse before;
        UserResponse after;
    };
    // Yes needs every listed service accepted: S1 true with S2 false turns a stored Yes into No.
    // DenyAll gives No without a list.
    const std::vector<Case> cases = {
        {R"("interaction": "AcceptAll", "consents": [{"templateId": "S1", "status": true}])",
         UserResponse::Unknown, UserResponse::Yes},
        {R"("interaction": "Granular", "consents": [{"templateId": "S1", "status": true},
            {"templateId": "S2", "status": false}])",
         UserResponse::Yes, UserResponse::No},
        {R"("interaction": "DenyAll")", UserResponse::Unknown, UserResponse::No},
        // No answer: the stored value stays, so an undecided player is asked again.
        {R"("noAnswer": true)", UserResponse::Unknown, UserResponse::Unknown},
        {R"("noAnswer": true)", UserResponse::No, UserResponse::No},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        UsePlatform(true, c.answer);
        LaunchConsent();
        // Written after the launch and before the start, so each case begins from its own answer
        // and not from the one the previous case saved.
        engine::Preferences::SetInt("userConsent", static_cast<int>(c.before));
        const auto answer = Start<DataUsageConsentManager>();
        // Covers the lookup and the one-second dismissal delay.
        StepSeconds(2);
        // The start has to end in the unanswered cases too; a missing response must not leave its
        // callers waiting.
        ASSERT_TRUE(answer->has_value());
        EXPECT_EQ(DataUsageConsentManager::UserConsent(), c.after);
        Quit();
    }
    // Checked after the loop, which does not clear the log, so the lines of the unanswered cases
    // are still there.
    EXPECT_TRUE(logs.Contains("[DATAUSAGECONSENTMANAGER] First Callback: null response"));
}

TEST_F(ConsentManagerTest, LookupRepliesAndFailures) {
    struct Case {
        DataUsageConsentConfig::EEAUrl source;
        int status;
        std::string reply;
        Area area;
        bool failure;
        std::string line;
    };
    using U = DataUsageConsentConfig::EEAUrl;
    // The vendor's identifier is matched whatever its case, "gdpr" giving EEA and "CCPA"
    // California. Both failures fall back to EEA with the failure flag set. The 500 reply carries
    // a valid "{}" body, so it is the status that fails it.
    const std::vector<Case> cases = {
        {U::Google, 200, R"({"is_request_in_eea_or_unknown": false})", Area::Safe, false,
         "Current Area is Safe"},
        {U::EngineVendor, 200, R"({"identifier": "gdpr", "country": "DE"})",
         Area::EuropeEconomicArea, false, "Current Area is EEA"},
        {U::EngineVendor, 200, R"({"identifier": "CCPA"})", Area::California, false,
         "Current Area is California"},
        {U::EngineVendor, 200, R"({"identifier": "none"})", Area::Safe, false,
         "Current Area is Safe"},
        {U::Google, 200, "not json", Area::EuropeEconomicArea, true,
         "GDPR fetching failed. Reason: "},
        {U::Google, 500, "{}", Area::EuropeEconomicArea, true,
         "GDPR fetching failed. Reason: Request error - "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply);
        // Source and server reply are chosen before the launch, so the lookup made by this start
        // sees both.
        consentConfig->EEADetection = c.source;
        lookupStatus = c.status;
        lookupReply = c.reply;
        UsePlatform(false);
        LaunchConsent();
        // A saved Yes keeps the game's prompt away, leaving the lookup as the only thing under
        // test.
        engine::Preferences::SetInt("userConsent", 1);
        Start<DataUsageConsentManager>();
        StepSeconds(0.5);
        EXPECT_EQ(DataUsageConsentManager::CurrentArea(), c.area);
        EXPECT_EQ(DataUsageConsentManager::GDPRFailure(), c.failure);
        EXPECT_TRUE(Has(Tag, c.line));
        Quit();
        // Several cases expect the same line, so an earlier launch's log would otherwise satisfy a
        // later case.
        logs.Clear();
    }
}

TEST_F(ConsentManagerTest, ASimulatedDeviceAnswersTheLookupFromItsRegionWithoutTheWeb) {
    struct Case {
        DataUsageConsentConfig::EEAUrl source;
        std::string region;
        Area area;
        std::string reply;
    };
    using U = DataUsageConsentConfig::EEAUrl;
    // The vendor form splits the region at the dash and raises its case: "us-ca" gives country US,
    // region CA and so CCPA, while "US-NY" gives NONE. The Google form only says yes or no, so the
    // same California region counts as Safe there. An empty region is Safe.
    const std::vector<Case> cases = {
        {U::Google, "US", Area::Safe, R"({"is_request_in_eea_or_unknown":false})"},
        {U::Google, "de", Area::EuropeEconomicArea, R"({"is_request_in_eea_or_unknown":true})"},
        {U::Google, "US-CA", Area::Safe, R"({"is_request_in_eea_or_unknown":false})"},
        {U::EngineVendor, "NO", Area::EuropeEconomicArea,
         R"({"country":"NO","identifier":"GDPR","region":""})"},
        {U::EngineVendor, "us-ca", Area::California,
         R"({"country":"US","identifier":"CCPA","region":"CA"})"},
        {U::EngineVendor, "US-NY", Area::Safe,
         R"({"country":"US","identifier":"NONE","region":"NY"})"},
        {U::EngineVendor, "", Area::Safe, R"({"country":"","identifier":"NONE","region":""})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.region);
        consentConfig->EEADetection = c.source;
        SetDeviceProfile(R"({"region": ")" + c.region +
                         R"(", "sdk": {"consent": {"mustCollect": false}}})");
        LaunchConsent();
        // Has to be switched on after the launch and before the start, since the start is what
        // makes the lookup.
        DataUsageConsentManager::AnswerLookupFromDevice();
        engine::Preferences::SetInt("userConsent", 1);
        const auto answer = Start<DataUsageConsentManager>();
        StepSeconds(0.5);
        EXPECT_EQ(*answer, InitializationResult::Initialized);
        EXPECT_EQ(DataUsageConsentManager::CurrentArea(), c.area);
        EXPECT_FALSE(DataUsageConsentManager::GDPRFailure());
        // The whole reply is compared as logged, so the compact form and the alphabetical order of
        // its keys matter.
        EXPECT_TRUE(Has(Tag, "Request Finished (" + c.reply + ")"));
        EXPECT_FALSE(Has(Tag, "GDPR fetching failed"));
        Quit();
        logs.Clear();
    }
    // The server counts what it has served over all the cases, so a single lookup that slipped
    // past the device's answer would show.
    EXPECT_EQ(server.Served(), 0) << "no lookup went to the web";

    // Offline the device answers nothing: the lookup fails at once, as it does from the web.
    SetDeviceProfile(R"({"reachability": 0, "region": "US"})");
    LaunchConsent();
    DataUsageConsentManager::AnswerLookupFromDevice();
    Start<DataUsageConsentManager>();
    // Exactly one failure line, written within Start. The region "US" is ignored, and the area
    // falls back to EEA.
    EXPECT_EQ(CountOf(Tag, "GDPR fetching failed. Reason: No internet"), 1);
    EXPECT_FALSE(Has(Tag, "Request Finished"));
    EXPECT_TRUE(DataUsageConsentManager::GDPRFailure());
    EXPECT_EQ(DataUsageConsentManager::CurrentArea(), Area::EuropeEconomicArea);
}

TEST_F(ConsentManagerTest, AReplyAfterTheTimeOutIsIgnored) {
    // The server accepts the request but keeps its reply back until OpenGate().
    holdLookup = true;
    engine::StepHolds::SetStallCap(0.05);
    // The late reply says "outside the region", the opposite of the fallback, so acting on it
    // would turn the area to Safe and be noticed.
    lookupReply = R"({"is_request_in_eea_or_unknown": false})";
    UsePlatform(false);
    LaunchConsent();
    const auto answer = Start<DataUsageConsentManager>();
    // The two waits bracket the time-out: nothing at 6.5 seconds, the failure line by 7.5.
    StepSeconds(6.5);
    EXPECT_FALSE(Has(Tag, "request time out"));
    StepSeconds(1);
    EXPECT_TRUE(Has(Tag, "GDPR fetching failed. Reason: request time out"));
    // The reply is released only after the time-out has been logged, then given a second to
    // arrive; neither the area nor the failure flag may move.
    server.OpenGate();
    StepSeconds(1);
    EXPECT_FALSE(Has(Tag, "Request Finished"));
    EXPECT_EQ(DataUsageConsentManager::CurrentArea(), Area::EuropeEconomicArea);
    EXPECT_TRUE(DataUsageConsentManager::GDPRFailure());
    // The prompt was up all along; OK now ends the start as failed.
    auto view = engine::FindObjectOfType<DetailedConsentView>();
    ASSERT_TRUE(view);
    view->okButton->Press();
    StepSeconds(0.5);
    ASSERT_TRUE(answer->has_value());
    EXPECT_EQ(**answer, InitializationResult::FailedToInitialize);
    // Puts the cap back so that later tests in the same process do not run with 0.05.
    engine::StepHolds::SetStallCap(10);
}

TEST_F(ConsentManagerTest, ThePromptTextCarriesTheLinksInTheActiveLanguage) {
    struct Case {
        bool native;
        std::string paragraph;
        std::string button;
    };
    // The link ids, colour and bold tags are part of the expected text, since the paragraph is
    // compared as a whole.
    const std::string pp = R"(<link="privacy"><color=#00C000><b>Privacy Policy</b></color></link>)";
    const std::string tos =
        R"(<link="terms"><color=#00C000><b>Terms of Service</b></color></link>)";
    const std::vector<Case> cases = {
        {true,
         "Scopeline uses your data to show you personalised ads and content. Please read our " +
             pp + " and " + tos + ". Press OK to accept.",
         "OK"},
        {false,
         "We use your data to deliver personalised ads and content to you. Please read our " + pp +
             " and " + tos +
             ".\n\nBy playing you confirm that you are at least 18 years old and accept the terms "
             "of Studio.",
         "Confirm and Play"},
    };
    for (const auto& c : cases) {
        // All three settings are given in both cases, but only the longer text uses the age and
        // company name: 18 and "Studio" appear there and not in the native paragraph.
        consentConfig->UseNativeTexts = c.native;
        consentConfig->AgeRestriction = 18;
        consentConfig->CompanyName = "Studio";
        LaunchConsent();
        // The prompt is built directly from the text store, so its wording is tested without
        // starting the manager or making a lookup.
        auto prompt = DetailedConsentView::BuildPrompt(
            engine::Resources::Load<QuorvaleGames::Localization::BaseDataStore>(
                "Data/ConsentPromptTexts"));
        auto view = prompt->GetComponent<DetailedConsentView>();
        EXPECT_EQ(view->consentText->text(), c.paragraph);
        auto localized = prompt->GetComponent<DataConsentLocalizedView>();
        EXPECT_EQ(localized->ConfirmAndPlayText->text(), c.button);

        // A link opens the configured address (no in-game popup configured).
        const auto links = view->consentText->links();
        // The size is asserted before indexing. The links come in reading order, privacy at 0 and
        // terms at 1.
        ASSERT_EQ(links.size(), 2u);
        EXPECT_EQ(links[1].id, "terms");
        DataUsageConsentManager::OpenTermsAndConditions();
        EXPECT_EQ(engine::Application::lastOpenedURL(), consentConfig->TermsAndConditionsURL);
        Quit();
    }
}

TEST_F(ConsentManagerTest, ThePromptFollowsTheLanguageAndKeepsItsTextWhenOneIsMissing) {
    LaunchConsent();
    auto texts = engine::Resources::Load<QuorvaleGames::Localization::BaseDataStore>(
        "Data/ConsentPromptTexts");
    auto prompt = DetailedConsentView::BuildPrompt(texts);
    auto view = prompt->GetComponent<DetailedConsentView>();
    auto localized = prompt->GetComponent<DataConsentLocalizedView>();
    // The prompt already exists when the language changes, so its texts must be refreshed in
    // place.
    QuorvaleGames::Localization::Linguara::InvokeLanguageChange("tr");
    EXPECT_EQ(localized->ConfirmAndPlayText->text(), "Tamam");
    EXPECT_NE(view->consentText->text().find(
                  R"(<link="privacy"><color=#00C000><b>Gizlilik Politikası</b></color></link>)"),
              std::string::npos)
        << view->consentText->text();
    const auto turkish = view->consentText->text();

    // A language without the check text leaves the paragraph as it was.
    const auto* check = texts->Data.Find("DataConsentCheck");
    ASSERT_NE(check, nullptr);
    // Find gives a read-only entry, so a copy is emptied for English and stored under the same
    // key; the other languages keep their texts.
    auto emptied = *check;
    emptied.Set("en", "");
    texts->Data.Set("DataConsentCheck", emptied);
    QuorvaleGames::Localization::Linguara::InvokeLanguageChange("en");
    // With no English check text the paragraph keeps its Turkish wording, while the button has a
    // text of its own and still changes to "OK". A missing text holds back only the part that
    // needs it.
    EXPECT_EQ(view->consentText->text(), turkish);
    EXPECT_EQ(localized->ConfirmAndPlayText->text(), "OK");
}

TEST_F(ConsentManagerTest, WithTheInGamePopupTheLinksOpenThePrivacyPopups) {
    consentConfig->InGamePopUp = true;
    // Working offline with a configured text lets the popup show its content without fetching
    // anything.
    privacyConfig->workOffline = true;
    privacyConfig->privacyPolicyText = "# Our policy";
    UsePlatform(false);
    LaunchConsent();
    // The saved answer means no consent prompt opens, so the policy popup is the only view the
    // test has to deal with.
    engine::Preferences::SetInt("userConsent", 1);
    Start<DataUsageConsentManager>();
    StepSeconds(0.5);
    // The privacy module must have started by now, since the popup opened next belongs to it.
    ASSERT_TRUE(QuorvaleGames::PrivacyPolicyPopup::PrivacyPolicy::Instance().Ready());
    DataUsageConsentManager::OpenPrivacyPolicy();
    auto popup = engine::FindObjectOfType<QuorvaleGames::PrivacyPolicyPopup::PrivacyPolicyView>();
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->Title(), "Privacy Policy");
    EXPECT_EQ(popup->Text(), "# Our policy");
    // An empty last address proves that the popup replaced the browser and did not merely open
    // beside it.
    EXPECT_TRUE(engine::Application::lastOpenedURL().empty()) << "no browser";
}

}  // namespace
}  // namespace services_test
