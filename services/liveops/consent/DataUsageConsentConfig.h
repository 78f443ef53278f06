#pragma once
// The consent manager's configuration asset ("Config/DataUsageConsentConfig"):
// where the region is looked up, whether the policy and terms open inside the
// game, the prompt template and the texts the prompt shows. Consent starts
// offline too.

#include <string>

#include "engine/core/Enum.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "foundation/framework/ModuleConfig.h"

namespace QuorvaleGames::DataUsageConsent {

class DataUsageConsentConfig : public Rigwright::StoredModuleConfig<false> {
public:
    /// Which data-protection rules the region lookup found.
    enum class Area { Safe = 0, EuropeEconomicArea = 1, California = 2 };
    /// Where the region is looked up.
    enum class EEAUrl { Google = 0, EngineVendor = 1 };

    void Describe(engine::Describer& d) override;

    /// The game's own prompt; it carries a ConsentPromptViewBase. Empty: the
    /// built-in prompt layout.
    engine::Ref<engine::GameObject> promptTemplate;
    /// Without promptTemplate: the prefab (an addressable) the prompt is made from.
    std::string promptTemplateAddress;
    EEAUrl EEADetection = EEAUrl::Google;
    /// Start the privacy popup module first and open the policy and terms inside the game.
    bool InGamePopUp = false;
    /// The prompt shows the native paragraph and an OK button.
    bool UseNativeTexts = true;
    int AgeRestriction = 16;
    std::string CompanyName = "Quorvale Games";
    std::string PrivacyPolicyURL = "https://quorvalegames.com/games/pp.md";
    std::string TermsAndConditionsURL = "https://quorvalegames.com/games/tc.md";
    /// Layout of the consent platform's first layer (4: its centred pop-up).
    int CmpLayout = 4;
    std::string UsageDescription =
        "Your data will only be used to deliver personalized ads and content to you";
    /// Hosts of the two lookup sources; the paths are fixed by the sources.
    std::string GoogleLookupHost = "https://adservice.google.com";
    std::string EngineVendorLookupHost = "https://user-lookup.enginevendor.example";
};

constexpr auto EnumNames(DataUsageConsentConfig::Area) {
    using A = DataUsageConsentConfig::Area;
    using E = engine::EnumEntry<A>;
    return std::array{E{A::Safe, "Safe"}, E{A::EuropeEconomicArea, "EuropeEconomicArea"},
                      E{A::California, "California"}};
}
constexpr auto EnumNames(DataUsageConsentConfig::EEAUrl) {
    using U = DataUsageConsentConfig::EEAUrl;
    using E = engine::EnumEntry<U>;
    return std::array{E{U::Google, "Google"}, E{U::EngineVendor, "EngineVendor"}};
}

}  // namespace QuorvaleGames::DataUsageConsent
