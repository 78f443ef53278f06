// The privacy popup module's downloads against a local server (success,
// partial failure, blank addresses, a time-out with a late reply) and the
// popups it shows.
#include <string>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/StepHolds.h"
#include "services/ServicesTest.h"
#include "services/liveops/privacy/PrivacyPolicy.h"
#include "services/liveops/privacy/PrivacyPolicyView.h"
#include "support/TinyServer.h"

namespace services_test {
namespace {

using QuorvaleGames::PrivacyPolicyPopup::PrivacyPolicy;
using QuorvaleGames::PrivacyPolicyPopup::PrivacyPolicyView;
using testing_support::HttpRequest;
using testing_support::Reply;
using testing_support::TinyServer;

constexpr const char* Tag = "PrivacyPolicy";

// The fixture points both document addresses at a local server and gives the packaged texts
// different wording, so a check on the text alone tells which source won. Tests set the server's
// flags or change the addresses before the launch, run the start for a fixed time, and then read
// the texts directly or through the popup.
class PrivacyPolicyTest : public ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        privacyConfig->privacyPolicyUrl = server.Url("/pp.md");
        privacyConfig->termsAndConditionsUrl = server.Url("/tc.md");
        privacyConfig->privacyPolicyText = "packaged policy";
        privacyConfig->termsAndConditions = "packaged terms";
    }
    // Runs for a fixed time and does not insist on an answer; the time-out test depends on getting
    // one back that is still empty.
    Answer StartAndWait(double seconds = 1) {
        auto answer = Start<PrivacyPolicy>();
        StepSeconds(seconds);
        return answer;
    }

    // Both flags are declared before the server, whose handler reads them. Members are destroyed
    // in reverse order, so the flags outlive the server.
    bool policyFails = false;
    bool holdTerms = false;
    // Any path other than /pp.md is answered as the terms. Only the policy can fail with a 404,
    // and only the terms can be held back at the gate.
    TinyServer server{[this](const HttpRequest& r, TinyServer& s) {
        if (r.path == "/pp.md")
            return policyFails ? Reply(404, "Not Found", "")
                               : Reply(200, "OK", "# Policy\nfetched");
        if (holdTerms) s.WaitForGate(20);
        return Reply(200, "OK", "# Terms\nfetched");
    }};
};

TEST_F(PrivacyPolicyTest, DownloadsReplaceThePackagedTexts) {
    LaunchServices(false);
    EXPECT_EQ(*StartAndWait(), InitializationResult::Initialized);
    EXPECT_EQ(PrivacyPolicy::PrivacyPolicyText(), "# Policy\nfetched");
    EXPECT_EQ(PrivacyPolicy::TermsAndConditionsText(), "# Terms\nfetched");

    auto popup = PrivacyPolicy::ShowTermsAndConditions();
    ASSERT_TRUE(popup);
    auto view = popup->GetComponent<PrivacyPolicyView>();
    EXPECT_EQ(view->Title(), "Terms & Conditions");
    EXPECT_EQ(view->Text(), "# Terms\nfetched");
    // Text keeps the raw markdown while the renderer's plain text drops the heading mark, so "#
    // Terms" becomes "Terms".
    EXPECT_EQ(view->markdownRenderer->PlainText(), "Terms\nfetched");
    view->closeButton->Press();
    // The popup is looked up one step after the press, which gives the close time to take effect.
    Step();
    EXPECT_FALSE(engine::FindObjectOfType<PrivacyPolicyView>());
}

// The two downloads are independent: a 404 for the policy leaves the fetched terms in place, and
// the module still reports a successful start.
TEST_F(PrivacyPolicyTest, AFailedOrMissingDownloadKeepsThePackagedText) {
    policyFails = true;
    LaunchServices(false);
    EXPECT_EQ(*StartAndWait(), InitializationResult::Initialized);
    EXPECT_TRUE(Has(Tag, "Privacy Policy couldn't be fetched"));
    EXPECT_EQ(PrivacyPolicy::PrivacyPolicyText(), "packaged policy");
    EXPECT_EQ(PrivacyPolicy::TermsAndConditionsText(), "# Terms\nfetched");
    Quit();

    // An address of only spaces is treated like an empty one. The packaged terms are empty too,
    // which shows that the start succeeds even with no terms text at all.
    privacyConfig->privacyPolicyUrl = " ";
    privacyConfig->termsAndConditionsUrl = "";
    privacyConfig->termsAndConditions = "";
    LaunchServices(false);
    EXPECT_EQ(*StartAndWait(), InitializationResult::Initialized);
    EXPECT_TRUE(Has(Tag, "Privacy Policy URL is invalid, using default text"));
    EXPECT_TRUE(Has(Tag, "Terms and conditions URL is invalid"));
}

TEST_F(PrivacyPolicyTest, ASlowDownloadTimesTheStartOutAndItsReplyIsIgnored) {
    holdTerms = true;
    privacyConfig->privacyPolicyUrl = "";  // the server answers one request at a time
    // The cap is shared state that outlives the test, so it is set to 10 again at the end.
    engine::StepHolds::SetStallCap(0.05);
    LaunchServices(false);
    // After two seconds the start is still undecided and after three it has failed, so the
    // time-out falls between them.
    const auto answer = StartAndWait(2);
    EXPECT_FALSE(answer->has_value());
    StepSeconds(1);
    ASSERT_TRUE(answer->has_value());
    EXPECT_EQ(**answer, InitializationResult::FailedToInitialize);
    EXPECT_TRUE(Has(Tag, "Privacy Policy URL is invalid, using default text"));
    // The held reply is a valid 200, but it is released only after the start has failed; the terms
    // must stay at the packaged text.
    server.OpenGate();
    StepSeconds(1);
    EXPECT_EQ(PrivacyPolicy::TermsAndConditionsText(), "packaged terms");
    engine::StepHolds::SetStallCap(10);
}

TEST_F(PrivacyPolicyTest, TheScreenShapeChoosesTheTemplate) {
    // A square screen of 1080 by 1080 takes the portrait template; 2340 by 1080 takes the wide
    // one.
    for (const bool wide : {false, true}) {
        SetDeviceProfile(wide ? R"({"screenWidth": 2340, "screenHeight": 1080})"
                              : R"({"screenWidth": 1080, "screenHeight": 1080})");
        LaunchServices(false);
        for (const char* name : {"Portrait", "Wide"}) {
            auto object = PrivacyPolicyView::BuildPopup();
            object->SetName(name);
            (std::string(name) == "Wide" ? privacyConfig->wideScreenTemplate
                                         : privacyConfig->portraitTemplate) = object;
        }
        // The module is never started here, so the popup shows the packaged policy.
        auto popup = PrivacyPolicy::ShowPrivacyPopup();
        ASSERT_TRUE(popup);
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test that allows the shown copy's name to have something after the template's name.
        EXPECT_EQ(popup->name().rfind(wide ? "Wide" : "Portrait", 0), 0u) << popup->name();
        EXPECT_EQ(popup->GetComponent<PrivacyPolicyView>()->Title(), "Privacy Policy");
        EXPECT_EQ(popup->GetComponent<PrivacyPolicyView>()->Text(), "packaged policy");
        // The configuration is used again by the next launch in the loop, so its references to
        // this launch's objects are dropped before Quit.
        privacyConfig->wideScreenTemplate.Reset();
        privacyConfig->portraitTemplate.Reset();
        Quit();
    }
}

}  // namespace
}  // namespace services_test
