#pragma once
// Settings of the cloud remote-configuration provider
// ("Config/FirebaseRemoteConfigServiceConfig"), a plain data asset.

#include <cstdint>

#include "engine/core/Asset.h"

namespace QuorvaleGames::SkyvaneModule {

class FirebaseRemoteConfigServiceConfig : public engine::Asset {
public:
    void Describe(engine::Describer& d) override {
        d.Field("fetchTimeout", fetchTimeout);
        d.Field("fetchCacheDuration", fetchCacheDuration);
    }

    /// The service takes unsigned milliseconds; a negative value counts as 0.
    [[nodiscard]] static std::uint64_t Milliseconds(std::int64_t value) {
        return value < 0 ? 0 : static_cast<std::uint64_t>(value);
    }

    /// Milliseconds the cloud service may take to fetch.
    std::int64_t fetchTimeout = 5000;
    /// Milliseconds a fetched configuration stays fresh.
    std::int64_t fetchCacheDuration = 5000;
};

}  // namespace QuorvaleGames::SkyvaneModule
