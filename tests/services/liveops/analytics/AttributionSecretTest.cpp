// The attribution app secret comes from the build, never from packaged data:
// a development build carries no secret to sign with.
#include <gtest/gtest.h>

#include "services/liveops/analytics/AttributionSecret.h"

namespace {

using QuorvaleGames::CountwiseModule::AttributionSecret;

TEST(AttributionSecretTest, ADevelopmentBuildCarriesNoSecret) {
    const auto& secret = AttributionSecret::Build();
    EXPECT_FALSE(secret.IsSet());
    EXPECT_EQ(secret.info1 | secret.info2 | secret.info3 | secret.info4, 0);
}

}  // namespace
