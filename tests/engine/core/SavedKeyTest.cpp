/*
 * Checks the typed keys that sit in front of Preferences. Values set through a key must reach the
 * store in the expected raw form, and raw values put straight into the store must come back
 * through the key with its rules applied, so the tests cross between the two in both directions.
 * The fixture launches the engine before each test body, and the captured log shows whether a bad
 * value was reported.
 */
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

    // The inverted key stores the opposite of what the caller passes: setting false on "Muted"
    // saves 1, while the plain flag saves 0. The -1 default in the raw reads would expose a key
    // that was never written.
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

    // The default is given in the caller's sense, not the stored one: false here means Get returns
    // false, although a stored 0 reads as true.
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

// A tampered or very old save can hold a count at the top of the int's range;
// the game adds to counts, which must never overflow.
TEST_F(SavedKeyTest, CountsReadWithinTheirRangeAndAdditionsSaturate) {
    constexpr engine::CountKey levels{"Levels", 0};
    struct Case {
        int saved, read;
    };
    // The cases sit on both sides of the range 0 to 1000000000 and at both ends of int. The lowest
    // int is written as -2147483647 - 1 because 2147483648 does not fit an int literal.
    const Case cases[] = {{2147483647, Preferences::kMaxCount},
                          {Preferences::kMaxCount + 1, Preferences::kMaxCount},
                          {-2147483647 - 1, 0},
                          {-1, 0},
                          {41, 41}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.saved);
        Preferences::SetInt("Levels", c.saved);
        EXPECT_EQ(levels.Get(), c.read);
        EXPECT_EQ(Preferences::GetCount("Levels"), c.read);
    }
    // The value is read twice in its case, through the key and through GetCount, yet gives one
    // line.
    EXPECT_EQ(logs.Count("Preferences: '" + (DataDir() / "prefs.json").string() +
                         "' holds \"Levels\" as 2147483647, beyond the counts of 0 to 1000000000; "
                         "reading 1000000000."),
              1)
        << "named once a run";

    Preferences::SetInt("Levels", 2147483647);
    levels.Add(1);
    EXPECT_EQ(Preferences::GetInt("Levels"), Preferences::kMaxCount);
    // The sum 1000000000 - 2147483648 is -1147483648, which is held at 0.
    levels.Add(-2147483647 - 1);
    EXPECT_EQ(Preferences::GetInt("Levels"), 0);
    Preferences::SetInt("Kills", 2147483647);
    Preferences::AddToCount("Kills", 1);
    EXPECT_EQ(Preferences::GetInt("Kills"), Preferences::kMaxCount);
    // A key that was never saved counts from 0, so adding 2 stores 2.
    Preferences::AddToCount("Fresh", 2);
    EXPECT_EQ(Preferences::GetInt("Fresh"), 2);
    EXPECT_EQ(levels.DefaultValue(), 0);
}

TEST_F(SavedKeyTest, DatesRoundTripAndADamagedOneWarnsUnderItsOwner) {
    // The third argument is the owner, and it becomes the prefix of the warning checked below.
    constexpr engine::DateKey date{"When", std::nullopt, "Profile"};
    EXPECT_FALSE(date.Get().has_value());
    EXPECT_FALSE(logs.Contains("not a valid date")) << "unset is not damaged";

    const engine::DateTime local(2026, 5, 6, 7, 8, 9, engine::DateTimeKind::Local);
    date.Set(local);
    ASSERT_TRUE(date.Get().has_value());
    EXPECT_EQ(date.Get()->Ticks(), local.Ticks());
    // The date is stored as the decimal text of a single integer, which is why a word such as
    // "soon" cannot be parsed.
    EXPECT_EQ(Preferences::GetString("When"),
              std::to_string(local.ToBinary(engine::Time::UtcOffset())));

    Preferences::SetString("When", "soon");
    EXPECT_FALSE(date.Get().has_value());
    EXPECT_TRUE(logs.Contains("Profile: Saved date \"When\" is not a valid date: \"soon\""));
    EXPECT_EQ(Preferences::GetString("When"), "soon") << "the saved text is kept";
}

}  // namespace
