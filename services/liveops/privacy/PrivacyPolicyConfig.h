#pragma once
// The privacy popup module's configuration asset ("Config/PrivacyPolicyConfig"):
// the request time-out, the two download addresses, the packaged texts and
// the popup templates. The popup always needs the network.

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "foundation/framework/ModuleConfig.h"

namespace QuorvaleGames::PrivacyPolicyPopup {

class PrivacyPolicyConfig : public Rigwright::StoredModuleConfig<true> {
public:
    void Describe(engine::Describer& d) override;

    /// Use the packaged texts instead of downloading.
    bool workOffline = false;
    /// Seconds of real time the whole download may take.
    float requestTimeout = 2.5F;
    /// Popups (each carries a PrivacyPolicyView); empty: the built-in layout.
    engine::Ref<engine::GameObject> portraitTemplate;
    engine::Ref<engine::GameObject> wideScreenTemplate;
    /// Without the templates above: the prefabs (addressables) they are made from.
    std::string portraitTemplateAddress;
    std::string wideScreenTemplateAddress;
    std::string privacyPolicyUrl;
    std::string termsAndConditionsUrl;
    /// Packaged texts; downloaded texts replace them in memory.
    std::string privacyPolicyText;
    std::string termsAndConditions;
};

}  // namespace QuorvaleGames::PrivacyPolicyPopup
