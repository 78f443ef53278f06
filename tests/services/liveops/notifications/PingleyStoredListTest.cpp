// The stored list of scheduled notifications read back at launch: found by
// the notifications fuzzer, a number beyond its field's range was converted
// with undefined behaviour, and one unreadable entry dropped the whole list.
// Now each entry is read by kind and range; a bad one is logged and dropped
// alone. The inputs are kept under tests/data/fuzz/notifications/.
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "foundation/storage/Hoardly.h"
#include "services/ServicesTest.h"
#include "services/liveops/notifications/Pingley.h"

namespace services_test {
namespace {

using QuorvaleGames::PingleyModule::Pingley;

class PingleyStoredListTest : public ServicesTest {
protected:
    /// Launches with `text` as the stored list and reads it.
    const std::vector<QuorvaleGames::PingleyModule::Notification>& Read(const std::string& text) {
        LaunchServices(false);
        QuorvaleGames::HoardlyModule::Hoardly::Preferences("Pingley", {}, true)
            ->Set<std::string>("ScheduledNotifications", text);
        return Pingley::ScheduledNotifications();
    }
    static std::string Finding(const std::string& name) {
        std::ifstream in(TestData("fuzz/notifications/" + name));
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

TEST_F(PingleyStoredListTest, AnEntryOfTheWrongKindOrRangeIsDroppedAloneAndNamed) {
    struct Case {
        const char* text;
        const char* named;
        std::size_t kept;
    };
    const Case cases[] = {
        {"id-beyond-int.json", "Id is not a whole number", 0},
        {"interval-beyond-long.json", "RepeatInterval is not a whole number", 0},
        {"date-out-of-range.json", "DeliveryDate is out of range", 1},
        {"", R"([{"Id": 3, "Title": 5}, {"Id": 4, "Title": "kept"}])", 1},
        {"", R"([7, {"Id": 4, "ShowInForeground": "yes"}, {"Id": 5}])", 1},
    };
    for (const auto& c : cases) {
        const std::string text = *c.text ? Finding(c.text) : c.named;
        SCOPED_TRACE(text);
        ASSERT_FALSE(text.empty());
        const auto& list = Read(text);
        EXPECT_EQ(list.size(), c.kept);
        EXPECT_TRUE(Has("Pingley", "is unreadable")) << "each dropped entry is logged";
        if (*c.text) {
            EXPECT_TRUE(Has("Pingley", c.named));
        }
        if (!list.empty()) {
            EXPECT_GE(list.back().Id, 2);
        }
        Quit();
        logs.Clear();
    }
}

TEST_F(PingleyStoredListTest, AWellFormedListReadsWhole) {
    const auto& list =
        Read(R"([{"Id": 4, "Title": "Come back", "ShowInForeground": true, "DeliveryDate": 5,)"
             R"( "RepeatInterval": 864000000000, "DeliveryInterval": null, "ExtraData": "x"}])");
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].Title, "Come back");
    EXPECT_TRUE(list[0].ShowInForeground);
    ASSERT_TRUE(list[0].RepeatInterval.has_value());
    EXPECT_EQ(list[0].RepeatInterval->Ticks(), 864000000000);
    EXPECT_FALSE(list[0].DeliveryInterval.has_value());
    EXPECT_FALSE(Has("Pingley", "unreadable"));
}

}  // namespace
}  // namespace services_test
