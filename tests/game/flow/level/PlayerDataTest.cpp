/*
 * Checks PlayerData against the key-value store behind it, mostly by writing through one of the
 * two and reading through the other. Two tables of key, getter, setter and default drive the
 * integer and flag tests, and the test that clears the store walks both again. The other tests
 * take the values with rules of their own: texts, floats, the inverted sound switches, dates kept
 * as text and the coin event. The engine is launched before each test. Defaults have to be read
 * before the first write, because a stored value hides them.
 */
#include "game/flow/level/PlayerData.h"

#include <cstdint>
#include <functional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Preferences.h"
#include "engine/core/Time.h"
#include "support/EngineTest.h"

namespace {

using engine::Preferences;

class PlayerDataTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Launch();
    }
};

// One row per integer setting. The functions are wrapped in std::function so that one loop can run
// the same steps on every row.
struct IntCase {
    // The literal text the store must use. It is spelled out here and not taken from PlayerData,
    // so a changed key fails the test; under a new key, values already saved would no longer be
    // found.
    const char* key;
    std::function<int()> get;
    std::function<void(int)> set;
    int defaultValue;
};

// A new integer setting needs a row here to be covered by both the per-key test and the clearing
// test. Keep its default different from 4321 and 99, the numbers those tests write, or a getter
// that ignores the store could pass.
std::vector<IntCase> IntCases() {
    return {
        {"LastPlayedLevel", PlayerData::LastPlayedLevel, PlayerData::SetLastPlayedLevel, 0},
        {"LastSelectedPath", PlayerData::LastSelectedPath, PlayerData::SetLastSelectedPath, 0},
        {"LastLoadedSelectedPath", PlayerData::LastLoadedSelectedPath,
         PlayerData::SetLastLoadedSelectedPath, 0},
        {"WeaponUnlockedCount", PlayerData::WeaponUnlockedCount, PlayerData::SetWeaponUnlockedCount,
         0},
        {"ArmorUnlockedCount", PlayerData::ArmorUnlockedCount, PlayerData::SetArmorUnlockedCount,
         0},
        {"ArrowUnlockedCount", PlayerData::ArrowUnlockedCount, PlayerData::SetArrowUnlockedCount,
         0},
        {"Coin", PlayerData::Coin, PlayerData::SetCoin, 1000},
        {"GunDamage", PlayerData::GunDamage, PlayerData::SetGunDamage, 70},
        {"GunAmmo", PlayerData::GunAmmo, PlayerData::SetGunAmmo, 8},
        {"ArrowHeadShotCount", PlayerData::ArrowHeadShotCount, PlayerData::SetArrowHeadShotCount,
         0},
        {"ArrowExplosionShotCount", PlayerData::ArrowExplosionShotCount,
         PlayerData::SetArrowExplosionShotCount, 0},
        {"ArrowDeadCount", PlayerData::ArrowDeadCount, PlayerData::SetArrowDeadCount, 0},
        {"ArrowHeadShotCountMax", PlayerData::ArrowHeadShotCountMax,
         PlayerData::SetArrowHeadShotCountMax, 5},
        {"ArrowExplosionShotMax", PlayerData::ArrowExplosionShotMax,
         PlayerData::SetArrowExplosionShotMax, 3},
        {"ArrowDeadMax", PlayerData::ArrowDeadMax, PlayerData::SetArrowDeadMax, 10},
        {"ArrowHeadRewardCount", PlayerData::ArrowHeadRewardCount,
         PlayerData::SetArrowHeadRewardCount, 0},
        {"ArrowExplosionRewardCount", PlayerData::ArrowExplosionRewardCount,
         PlayerData::SetArrowExplosionRewardCount, 0},
        {"ArrowDeadRewardCount", PlayerData::ArrowDeadRewardCount,
         PlayerData::SetArrowDeadRewardCount, 0},
    };
}

// A flag is typed as bool at the accessors but is an integer in the store, which is why the tests
// look at it with GetInt.
struct FlagCase {
    const char* key;
    std::function<bool()> get;
    std::function<void(bool)> set;
    bool defaultValue;
};

// A key need not match its accessor: VibrationEnabled lives under "VbrtnPreference". That flag and
// IsFirstDay start as true, so the table covers both kinds of default.
std::vector<FlagCase> FlagCases() {
    return {
        {"DidArcherTutorial", PlayerData::DidArcherTutorial, PlayerData::SetDidArcherTutorial,
         false},
        {"DidShopOpen", PlayerData::DidShopOpen, PlayerData::SetDidShopOpen, false},
        {"ISBulletHitted", PlayerData::ISBulletHitted, PlayerData::SetISBulletHitted, false},
        {"IsTodayRewardTaken", PlayerData::IsTodayRewardTaken, PlayerData::SetIsTodayRewardTaken,
         false},
        {"IsFirstDay", PlayerData::IsFirstDay, PlayerData::SetIsFirstDay, true},
        {"VbrtnPreference", PlayerData::VibrationEnabled, PlayerData::SetVibrationEnabled, true},
        {"UnlimitedFPSEnabled", PlayerData::UnlimitedFPSEnabled, PlayerData::SetUnlimitedFPSEnabled,
         false},
        {"RatedUs", PlayerData::RatedUs, PlayerData::SetRatedUs, false},
    };
}

TEST_F(PlayerDataTest, IntegersReadTheirDefaultThenTheirOwnKey) {
    for (const auto& c : IntCases()) {
        EXPECT_EQ(c.get(), c.defaultValue) << c.key;
        EXPECT_FALSE(Preferences::HasKey(c.key)) << c.key << ": a get writes nothing";
        c.set(4321);
        // The fallback of -1 differs from the written number, so a setter that used another key
        // would show up as -1 here.
        EXPECT_EQ(Preferences::GetInt(c.key, -1), 4321) << c.key;
        EXPECT_EQ(c.get(), 4321) << c.key;
    }
}

TEST_F(PlayerDataTest, FlagsAreOneOrZeroAndOnlyOneReadsTrue) {
    for (const auto& c : FlagCases()) {
        EXPECT_EQ(c.get(), c.defaultValue) << c.key;
        EXPECT_FALSE(Preferences::HasKey(c.key)) << c.key;
        c.set(true);
        EXPECT_EQ(Preferences::GetInt(c.key, -1), 1) << c.key;
        EXPECT_TRUE(c.get()) << c.key;
        c.set(false);
        EXPECT_EQ(Preferences::GetInt(c.key, -1), 0) << c.key;
        EXPECT_FALSE(c.get()) << c.key;
        // Written past the setter, which stores just 1 or 0. A getter that tested for non-zero
        // would return true for 2, and one that fell back to the default would return true for
        // IsFirstDay, so this pins the comparison to exactly 1.
        Preferences::SetInt(c.key, 2);
        EXPECT_FALSE(c.get()) << c.key << ": 2 is not true";
    }
}

TEST_F(PlayerDataTest, TextsAndFloatsReadTheirDefaultThenTheirOwnKey) {
    // The selection defaults use underscores and so match no catalogue id.
    const std::vector<std::tuple<const char*, std::function<std::string()>,
                                 std::function<void(const std::string&)>, const char*>>
        texts = {
            {"SelectedGun", PlayerData::SelectedGun, PlayerData::SetSelectedGun,
             "tq_Weapon_Default"},
            {"SelectedArmor", PlayerData::SelectedArmor, PlayerData::SetSelectedArmor,
             "tq_Armor_Default"},
            {"SelectedArrow", PlayerData::SelectedArrow, PlayerData::SetSelectedArrow,
             "tq_Arrow_Default"},
        };
    for (const auto& [key, get, set, defaultValue] : texts) {
        // The getter returns a std::string, so this compares characters and not pointers, although
        // the expected side is a const char*.
        EXPECT_EQ(get(), defaultValue) << key;
        set("tq-Item");
        EXPECT_EQ(Preferences::GetString(key), "tq-Item") << key;
        EXPECT_EQ(get(), "tq-Item") << key;
    }
    // Both float defaults are read before either setter runs. The written numbers, 3.5 and 120.25,
    // have exact binary forms, so the store adds no rounding of its own to the comparison.
    EXPECT_FLOAT_EQ(PlayerData::GunStability(), 2.0f);
    EXPECT_FLOAT_EQ(PlayerData::BestDistance(), 0.0f);
    PlayerData::SetGunStability(3.5f);
    PlayerData::SetBestDistance(120.25f);
    EXPECT_FLOAT_EQ(Preferences::GetFloat("GunStability"), 3.5f);
    EXPECT_FLOAT_EQ(Preferences::GetFloat("BestDistance"), 120.25f);
}

// The keys hold "muted" while the accessors speak of "enabled", so SetSoundEnabled(false) stores 1
// and SetSoundEnabled(true) stores 0. Swapping the two would turn the sound off for players who
// have it on.
TEST_F(PlayerDataTest, SoundAndMusicAreStoredInverted) {
    const std::vector<std::tuple<const char*, std::function<bool()>, std::function<void(bool)>>>
        cases = {{"MutePreference", PlayerData::SoundEnabled, PlayerData::SetSoundEnabled},
                 {"MusicMutePreference", PlayerData::MusicEnabled, PlayerData::SetMusicEnabled}};
    for (const auto& [key, get, set] : cases) {
        EXPECT_TRUE(get()) << key << ": a missing key is on";
        set(false);
        EXPECT_EQ(Preferences::GetInt(key, -1), 1) << key;
        EXPECT_FALSE(get()) << key;
        set(true);
        EXPECT_EQ(Preferences::GetInt(key, -1), 0) << key;
        EXPECT_TRUE(get()) << key;
        // The rule is "on when the number is 0", the reverse of the plain flags, where a setting
        // is on when the number is 1. So 7 reads as off here.
        Preferences::SetInt(key, 7);
        EXPECT_FALSE(get()) << key << ": any number but 0 is off";
    }
}

TEST_F(PlayerDataTest, DatesAreTheSigned64BitLocalBinaryText) {
    // The offset has to be set before the dates are saved, since saving turns local time into UTC
    // with it: 15:09:26 at three hours ahead is stored as 12:09:26.
    engine::Time::SetUtcOffset(engine::TimeSpan(3, 0, 0));
    const engine::DateTime local(2026, 3, 14, 15, 9, 26, engine::DateTimeKind::Local);
    const std::int64_t utcTicks = local.Ticks() - engine::TimeSpan(3, 0, 0).Ticks();
    // The expected number is the UTC ticks with the top bit set as the mark of a local date. The
    // OR is done on unsigned values, and the cast back to signed makes the number negative, hence
    // the leading minus sign checked below.
    const std::int64_t expected =
        static_cast<std::int64_t>(static_cast<std::uint64_t>(utcTicks) | (1ULL << 63));

    PlayerData::SetFirstPlayDate(local);
    PlayerData::SetLastPlayDate(local.AddDays(1));

    const std::string text = Preferences::GetString("FirstPlayDate");
    EXPECT_EQ(text, std::to_string(expected));
    EXPECT_EQ(text.front(), '-');
    ASSERT_TRUE(PlayerData::FirstPlayDate().has_value());
    EXPECT_EQ(PlayerData::FirstPlayDate()->Ticks(), local.Ticks());
    EXPECT_EQ(PlayerData::FirstPlayDate()->Kind(), engine::DateTimeKind::Local);
    EXPECT_EQ(PlayerData::LastPlayDate()->Ticks(), local.AddDays(1).Ticks());

    // Read back with the device's current offset, as the value was meant.
    engine::Time::SetUtcOffset(engine::TimeSpan(1, 0, 0));
    // The stored moment is 12:09:26 UTC. With an offset of one hour it reads as 13:09:26, two
    // hours before the 15:09:26 that was saved.
    EXPECT_EQ(PlayerData::FirstPlayDate()->Ticks(), local.AddHours(-2).Ticks());
}

TEST_F(PlayerDataTest, MissingOrDamagedDatesReadAsNone) {
    // Getting the fallback text back proves that the key is absent, so the next two checks are
    // about a missing date and not a damaged one. A missing date is normal and logs nothing.
    EXPECT_EQ(Preferences::GetString("FirstPlayDate", "unset"), "unset");
    EXPECT_FALSE(PlayerData::FirstPlayDate().has_value());
    EXPECT_FALSE(logs.Contains("not a valid date"));

    // Four ways to fail: no number at all, digits followed by letters, a number too large for 64
    // signed bits, and the largest signed 64-bit number, which parses but is still refused as a
    // date.
    for (const char* damaged :
         {"yesterday", "12abc", "99999999999999999999", "9223372036854775807"}) {
        // Cleared for each text, so that a message left by the one before cannot satisfy the
        // check.
        logs.Clear();
        Preferences::SetString("LastPlayDate", damaged);
        EXPECT_FALSE(PlayerData::LastPlayDate().has_value()) << damaged;
        EXPECT_TRUE(logs.Contains("PlayerData: Saved date \"LastPlayDate\" is not a valid date"))
            << damaged;
        EXPECT_EQ(Preferences::GetString("LastPlayDate"), damaged) << "the save is kept";
    }
}

TEST_F(PlayerDataTest, CoinChangedGetsTheStoredValueBeforeTheWrite) {
    std::vector<std::pair<int, int>> seen;
    std::vector<int> storedDuringEvent;
    auto handler = [&](int oldValue, int newValue) {
        seen.emplace_back(oldValue, newValue);
        storedDuringEvent.push_back(Preferences::GetInt("Coin", -1));
    };
    PlayerData::CoinChanged() += handler;
    PlayerData::SetCoin(1250);
    PlayerData::SetCoin(40);
    EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{1000, 1250}, {1250, 40}}));
    // The handler runs before the store changes. In the first event the key does not exist yet, so
    // the store gives -1 although the old value is reported as the default 1000; in the second it
    // still holds 1250 while 40 is on its way. A handler must use its newValue argument, not read
    // the coins again.
    EXPECT_EQ(storedDuringEvent, (std::vector<int>{-1, 1250}));
    EXPECT_EQ(PlayerData::Coin(), 40);
}

TEST_F(PlayerDataTest, ClearingTheStoreBringsEveryDefaultBack) {
    for (const auto& c : IntCases()) c.set(99);
    // Each flag is moved to the opposite of its default, so a clear that missed one would be seen.
    for (const auto& c : FlagCases()) c.set(!c.defaultValue);
    PlayerData::SetSoundEnabled(false);
    PlayerData::SetFirstPlayDate(engine::DateTime(2026, 1, 1, engine::DateTimeKind::Local));
    // The clear bypasses PlayerData. The defaults come back only if the getters read the store
    // each time and hold no copy of their own.
    Preferences::DeleteAll();
    for (const auto& c : IntCases()) EXPECT_EQ(c.get(), c.defaultValue) << c.key;
    for (const auto& c : FlagCases()) EXPECT_EQ(c.get(), c.defaultValue) << c.key;
    EXPECT_TRUE(PlayerData::SoundEnabled());
    EXPECT_FALSE(PlayerData::FirstPlayDate().has_value());
}

TEST_F(PlayerDataTest, ValuesSurviveARelaunch) {
    PlayerData::SetLastPlayedLevel(12);
    // Both saved values differ from their defaults, 0 and on, so a store lost in the relaunch
    // could not pass.
    PlayerData::SetMusicEnabled(false);
    Relaunch();
    EXPECT_EQ(PlayerData::LastPlayedLevel(), 12);
    EXPECT_FALSE(PlayerData::MusicEnabled());
}

}  // namespace
