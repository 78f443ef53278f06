#pragma once
// The attribution service's app secret: its id and four parts. It signs the
// SDK's requests, so it is a build setting (SCOPELINE_ATTRIBUTION_SECRET, as
// the store pass phrase is), never a value in a packaged asset; development
// builds carry zeros, which the service rejects. Its fields are bound to
// remote settings as secret fields: never logged, never shown.

#include <cstdint>

namespace QuorvaleGames::CountwiseModule {

struct AttributionSecret {
    std::int64_t secretId = 0;
    std::int64_t info1 = 0;
    std::int64_t info2 = 0;
    std::int64_t info3 = 0;
    std::int64_t info4 = 0;

    /// The secret this build was made with.
    [[nodiscard]] static const AttributionSecret& Build();
    /// The development build's zeros: no secret to sign with.
    [[nodiscard]] bool IsSet() const { return secretId != 0; }
};

}  // namespace QuorvaleGames::CountwiseModule
