#pragma once
// The consent manager's configuration asset ("Config/DataUsageConsentConfig").
// Consent starts offline too.

#include "foundation/framework/ModuleConfig.h"

namespace QuorvaleGames::DataUsageConsent {

class DataUsageConsentConfig : public Rigwright::StoredModuleConfig<false> {
public:
    void Describe(engine::Describer& d) override;

    /// Start the privacy popup module first and open the policy and terms inside the game.
    bool InGamePopUp = false;
};

}  // namespace QuorvaleGames::DataUsageConsent
