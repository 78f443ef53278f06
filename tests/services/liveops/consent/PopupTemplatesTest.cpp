// The consent prompt and the privacy popups made from their packaged
// prefabs: the templates are built before they are needed, the copies carry
// their closing animators, and the closing clip's end is what dismisses them.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "services/ServicesTest.h"
#include "services/liveops/consent/ConsentPromptViews.h"
#include "services/liveops/consent/DataUsageConsentManager.h"
#include "services/liveops/privacy/PrivacyPolicy.h"
#include "services/liveops/privacy/PrivacyPolicyView.h"

namespace services_test {
namespace {

using QuorvaleGames::DataUsageConsent::DataUsageConsentManager;
using QuorvaleGames::DataUsageConsent::DetailedConsentView;
using QuorvaleGames::PrivacyPolicyPopup::PrivacyPolicy;
using QuorvaleGames::PrivacyPolicyPopup::PrivacyPolicyView;

constexpr const char* Tag = "DataUsageConsentManager";

// A button press starts the closing clip and the popup's object goes when the clip ends, so the
// tests step in short slices and look at the state on either side of that moment.
class PopupTemplatesTest : public ServicesTest {
protected:
    /// The packaged assets, where the prefabs and their animators live.
    void LaunchPackaged(const std::string& profile) {
        SetDeviceProfile(profile);
        // The assets path is what lets template addresses such as UI/ConsentPrompt resolve to
        // packaged prefabs.
        LaunchServices(false, std::filesystem::path(SCOPELINE_SOURCE_DIR) / "assets");
    }
};

TEST_F(PopupTemplatesTest, ThePromptComesFromItsPrefabAndClosesWhenItsClipEnds) {
    // The address has to be in the configuration before the launch and the start, because the
    // template is built ahead of the moment the prompt opens.
    consentConfig->promptTemplateAddress = "UI/ConsentPrompt";
    LaunchPackaged(R"({"reachability": 0})");
    const auto answer = Start<DataUsageConsentManager>();
    StepSeconds(0.2);
    EXPECT_TRUE(Has(Tag, "ATT response given. Opening in game prompt..."));
    auto view = engine::FindObjectOfType<DetailedConsentView>();
    ASSERT_TRUE(view);
    // The "(Clone)" suffix tells a copy of the prefab from the built-in prompt, which the next
    // test finds under the plain name "ConsentPrompt".
    EXPECT_EQ(view->gameObject()->name(), "ConsentPrompt(Clone)");
    ASSERT_TRUE(view->popupAnimator) << "the prefab carries its closing animator";
    EXPECT_EQ(view->thanksForDownloadingText->text(), "Thank you for downloading Scopeline!");
    EXPECT_NE(view->consentText->text().find("<link=\""), std::string::npos);

    // The press stores the choice and sets the animator's "close" flag at once, while the start's
    // answer is held back until the clip has ended.
    view->okButton->Press();
    EXPECT_TRUE(Has(Tag, "Set user consent: Yes"));
    EXPECT_TRUE(view->popupAnimator->GetBool("close"));
    // The clip must still run at 0.1 s and be over by 0.1 + 0.4 = 0.5 s; changing its length
    // beyond that window breaks this test.
    StepSeconds(0.1);
    EXPECT_FALSE(answer->has_value()) << "the closing clip is still playing";
    StepSeconds(0.4);
    ASSERT_TRUE(answer->has_value());
    EXPECT_EQ(CountOf(Tag, "Dismissed at prompt instantiated at ContinueWithUserResponse"), 1);
    EXPECT_FALSE(engine::FindObjectOfType<DetailedConsentView>()) << "the prompt is gone";
}

TEST_F(PopupTemplatesTest, AMissingPrefabIsLoggedAndTheBuiltInPromptStandsIn) {
    consentConfig->promptTemplateAddress = "UI/NoSuchPrompt";
    LaunchPackaged(R"({"reachability": 0})");
    Start<DataUsageConsentManager>();
    StepSeconds(0.2);
    EXPECT_TRUE(Has(Tag, "UI/NoSuchPrompt"));
    EXPECT_TRUE(Has(Tag, "The built-in prompt is shown."));
    auto view = engine::FindObjectOfType<DetailedConsentView>();
    ASSERT_TRUE(view);
    EXPECT_EQ(view->gameObject()->name(), "ConsentPrompt");
}

TEST_F(PopupTemplatesTest, PrivacyPopupsComeFromThePrefabForTheScreenAndCloseAfterTheirClip) {
    struct Case {
        const char* profile;
        const char* name;
    };
    const Case cases[] = {
        {R"({"screenWidth": 1080, "screenHeight": 2340})", "PrivacyPolicyPortrait(Clone)"},
        {R"({"screenWidth": 2340, "screenHeight": 1080})", "PrivacyPolicyWide(Clone)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // With a text in the configuration the offline start shows it unchanged, so the popup's
        // content is known in advance.
        privacyConfig->workOffline = true;
        privacyConfig->privacyPolicyText = "# Our policy";
        // Both addresses are set for both screens, so the popup's name proves which was picked:
        // 1080 x 2340 is taller than wide and takes the portrait one.
        privacyConfig->portraitTemplateAddress = "UI/PrivacyPolicyPortrait";
        privacyConfig->wideScreenTemplateAddress = "UI/PrivacyPolicyWide";
        LaunchPackaged(c.profile);
        Start<PrivacyPolicy>();
        StepSeconds(0.2);
        // This handle is kept and not looked up again; it turns false once the engine destroys the
        // object, which the last check relies on.
        const auto popup = PrivacyPolicy::ShowPrivacyPopup();
        ASSERT_TRUE(popup);
        EXPECT_EQ(popup->name(), c.name);
        auto view = popup->GetComponent<PrivacyPolicyView>();
        ASSERT_TRUE(view);
        EXPECT_EQ(view->Title(), "Privacy Policy");
        EXPECT_EQ(view->Text(), "# Our policy");
        ASSERT_TRUE(view->animator);

        view->closeButton->Press();
        StepSeconds(0.1);
        EXPECT_TRUE(popup) << "the closing clip is still playing";
        StepSeconds(0.4);
        EXPECT_FALSE(popup) << "its end destroyed the popup";
        Quit();
    }
}

}  // namespace
}  // namespace services_test
