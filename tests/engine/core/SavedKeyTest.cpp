#include "engine/core/SavedKey.h"

#include <gtest/gtest.h>

#include "engine/core/Preferences.h"
#include "engine/core/Time.h"
#include "support/EngineTest.h"

namespace {

using engine::Preferences;

class SavedKeyTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Launch();
    }
};

TEST_F(SavedKeyTest, FlagsStoreOneOrZeroInEitherSense) {
    constexpr engine::FlagKey onByDefault{"On", true};
    constexpr engine::InvertedFlagKey muted{"Muted", true};
    EXPECT_TRUE(onByDefault.Get());
    EXPECT_TRUE(muted.Get());
    EXPECT_FALSE(onByDefault.IsSet() || muted.IsSet()) << "a get writes nothing";

    onByDefault.Set(false);
    muted.Set(false);
    EXPECT_EQ(Preferences::GetInt("On", -1), 0);
    EXPECT_EQ(Preferences::GetInt("Muted", -1), 1);
    EXPECT_FALSE(onByDefault.Get());
    EXPECT_FALSE(muted.Get());

    // Only 1 is true for a flag; anything but 0 is false for an inverted one.
    Preferences::SetInt("On", 2);
    Preferences::SetInt("Muted", -3);
    EXPECT_FALSE(onByDefault.Get());
    EXPECT_FALSE(muted.Get());

    constexpr engine::InvertedFlagKey offByDefault{"Off", false};
    EXPECT_FALSE(offByDefault.Get());
    offByDefault.Set(true);
    EXPECT_EQ(Preferences::GetInt("Off", -1), 0);
}

TEST_F(SavedKeyTest, NumbersAndTextsReadTheirDefaultUntilSetAndAfterDelete) {
    constexpr engine::IntKey count{"Count", 8};
    constexpr engine::FloatKey ratio{"Ratio", 2.5f};
    constexpr engine::TextKey name{"Name", "tq_Default"};
    EXPECT_EQ(count.Get(), 8);
    EXPECT_FLOAT_EQ(ratio.Get(), 2.5f);
    EXPECT_EQ(name.Get(), "tq_Default");
    EXPECT_EQ(count.Name(), "Count");
    EXPECT_EQ(name.DefaultValue(), "tq_Default");

    count.Set(-4);
    ratio.Set(0.125f);
    name.Set("tq-Gun");
    EXPECT_EQ(Preferences::GetInt("Count"), -4);
    EXPECT_FLOAT_EQ(Preferences::GetFloat("Ratio"), 0.125f);
    EXPECT_EQ(Preferences::GetString("Name"), "tq-Gun");
    EXPECT_EQ(count.Get(), -4);
    EXPECT_EQ(name.Get(), "tq-Gun");

    count.Delete();
    EXPECT_FALSE(count.IsSet());
    EXPECT_EQ(count.Get(), 8);
}

TEST_F(SavedKeyTest, DatesRoundTripAndADamagedOneWarnsUnderItsOwner) {
    constexpr engine::DateKey date{"When", std::nullopt, "Profile"};
    EXPECT_FALSE(date.Get().has_value());
    EXPECT_FALSE(logs.Contains("not a valid date")) << "unset is not damaged";

    const engine::DateTime local(2026, 5, 6, 7, 8, 9, engine::DateTimeKind::Local);
    date.Set(local);
    ASSERT_TRUE(date.Get().has_value());
    EXPECT_EQ(date.Get()->Ticks(), local.Ticks());
    EXPECT_EQ(Preferences::GetString("When"),
              std::to_string(local.ToBinary(engine::Time::UtcOffset())));

    Preferences::SetString("When", "soon");
    EXPECT_FALSE(date.Get().has_value());
    EXPECT_TRUE(logs.Contains("Profile: Saved date \"When\" is not a valid date: \"soon\""));
    EXPECT_EQ(Preferences::GetString("When"), "soon") << "the saved text is kept";
}

}  // namespace
