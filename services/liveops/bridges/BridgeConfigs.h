#pragma once
// Settings assets of the consent-gated bridges ("Config/FacebookConfig",
// "Config/AdmostConfig"). Plain configuration assets, not module configurations.

#include <string>

#include "engine/core/Asset.h"

namespace QuorvaleGames::Rigwright {

class FacebookConfig : public engine::Asset {
public:
    void Describe(engine::Describer& d) override { d.Field("AutoInitialize", AutoInitialize); }

    /// Start the bridge from its load hook.
    bool AutoInitialize = true;
};

class AdmostConfig : public engine::Asset {
public:
    void Describe(engine::Describer& d) override {
        d.Field("AutoInitialize", AutoInitialize);
        d.Field("AndroidAppId", AndroidAppId);
        d.Field("IosAppId", IosAppId);
        d.Field("IsHuaweiApp", IsHuaweiApp);
        d.Field("IsApiHttps", IsApiHttps);
    }

    bool AutoInitialize = true;
    /// The ad platform's application id on Android; must not be empty.
    std::string AndroidAppId;
    std::string IosAppId;
    bool IsHuaweiApp = false;
    bool IsApiHttps = true;
};

}  // namespace QuorvaleGames::Rigwright
