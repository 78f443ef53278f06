// The wall clock a launch starts on: the profile's date-time, moved by the
// profile's later hours either way, so a second launch on the same data can
// run a day or more on from the first (or back before it).

#include <gtest/gtest.h>

#include "engine/core/DateTime.h"
#include "engine/core/Time.h"
#include "support/EngineTest.h"

namespace {

using engine::DateTime;
using engine::DateTimeKind;

class WallClockStartTest : public testing_support::EngineTest {};

TEST_F(WallClockStartTest, LaterHoursMoveTheStartEitherWay) {
    struct Case {
        const char* profile;
        DateTime expected;
    };
    const Case cases[] = {
        {R"({"wallClockUtc": "2026-05-01T08:00:00Z"})",
         DateTime(2026, 5, 1, 8, 0, 0, DateTimeKind::Utc)},
        {R"({"wallClockUtc": "2026-05-01T08:00:00Z", "wallClockLaterHours": 25})",
         DateTime(2026, 5, 2, 9, 0, 0, DateTimeKind::Utc)},
        {R"({"wallClockUtc": "2026-05-01T08:00:00Z", "wallClockLaterHours": -30.5})",
         DateTime(2026, 4, 30, 1, 30, 0, DateTimeKind::Utc)},
        // Without a date-time the later hours move the clock the run would use.
        {R"({"wallClockLaterHours": 168})", DateTime(2026, 1, 8, 12, 0, 0, DateTimeKind::Utc)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.profile);
        SetDeviceProfile(c.profile);
        Launch();
        EXPECT_EQ(engine::Time::UtcNow().Ticks(), c.expected.Ticks());
        Quit();
    }
}

}  // namespace
