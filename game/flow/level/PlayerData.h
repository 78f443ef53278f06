#pragma once
// The game's saved player profile: one static property per saved value, each
// bound to one flat key of engine::Preferences. There is no cache: every get
// reads the store and every set writes it at once; a missing key reads as the
// property's default and nothing is written until a setter runs.
//
// Encodings: flags are ints, true only when the stored int is exactly 1; the
// sound and music settings are stored inverted ("MutePreference",
// "MusicMutePreference": 0 means on); dates are the decimal text of the
// signed 64-bit binary date form (a local time as its UTC ticks with the top
// bit set, converted with the clock's current UTC offset). Main thread only.

#include <optional>
#include <string>

#include "engine/core/DateTime.h"
#include "engine/core/Event.h"

class PlayerData {
public:
    // ---- level progress and path choice ----
    /// Completed levels; also the 0-based index of the level in play.
    [[nodiscard]] static int LastPlayedLevel();
    static void SetLastPlayedLevel(int value);
    /// 0 none, 1 path A, 2 path B.
    [[nodiscard]] static int LastSelectedPath();
    static void SetLastSelectedPath(int value);
    [[nodiscard]] static int LastLoadedSelectedPath();
    static void SetLastLoadedSelectedPath(int value);
    [[nodiscard]] static int WeaponUnlockedCount();
    static void SetWeaponUnlockedCount(int value);
    [[nodiscard]] static int ArmorUnlockedCount();
    static void SetArmorUnlockedCount(int value);
    [[nodiscard]] static int ArrowUnlockedCount();
    static void SetArrowUnlockedCount(int value);

    // ---- coins ----
    [[nodiscard]] static int Coin();
    /// Raises CoinChanged(stored value, value) before writing.
    static void SetCoin(int value);
    /// (old value, new value).
    [[nodiscard]] static engine::Event<void(int, int)>& CoinChanged();

    // ---- selected items and their stats ----
    [[nodiscard]] static std::string SelectedGun();
    static void SetSelectedGun(const std::string& value);
    [[nodiscard]] static std::string SelectedArmor();
    static void SetSelectedArmor(const std::string& value);
    [[nodiscard]] static std::string SelectedArrow();
    static void SetSelectedArrow(const std::string& value);
    [[nodiscard]] static int GunDamage();
    static void SetGunDamage(int value);
    [[nodiscard]] static float GunStability();
    static void SetGunStability(float value);
    [[nodiscard]] static int GunAmmo();
    static void SetGunAmmo(int value);
    [[nodiscard]] static float BestDistance();
    static void SetBestDistance(float value);

    // ---- missions ----
    [[nodiscard]] static int ArrowHeadShotCount();
    static void SetArrowHeadShotCount(int value);
    [[nodiscard]] static int ArrowExplosionShotCount();
    static void SetArrowExplosionShotCount(int value);
    [[nodiscard]] static int ArrowDeadCount();
    static void SetArrowDeadCount(int value);
    [[nodiscard]] static int ArrowHeadShotCountMax();
    static void SetArrowHeadShotCountMax(int value);
    [[nodiscard]] static int ArrowExplosionShotMax();
    static void SetArrowExplosionShotMax(int value);
    [[nodiscard]] static int ArrowDeadMax();
    static void SetArrowDeadMax(int value);
    [[nodiscard]] static int ArrowHeadRewardCount();
    static void SetArrowHeadRewardCount(int value);
    [[nodiscard]] static int ArrowExplosionRewardCount();
    static void SetArrowExplosionRewardCount(int value);
    [[nodiscard]] static int ArrowDeadRewardCount();
    static void SetArrowDeadRewardCount(int value);

    // ---- flags ----
    [[nodiscard]] static bool DidArcherTutorial();
    static void SetDidArcherTutorial(bool value);
    [[nodiscard]] static bool DidShopOpen();
    static void SetDidShopOpen(bool value);
    [[nodiscard]] static bool ISBulletHitted();
    static void SetISBulletHitted(bool value);
    [[nodiscard]] static bool IsTodayRewardTaken();
    static void SetIsTodayRewardTaken(bool value);
    [[nodiscard]] static bool IsFirstDay();
    static void SetIsFirstDay(bool value);
    [[nodiscard]] static bool RatedUs();
    static void SetRatedUs(bool value);

    // ---- daily-reward dates ----
    /// Local time; none while the key is unset, and none (with a warning)
    /// when the stored text is not a valid binary date.
    [[nodiscard]] static std::optional<engine::DateTime> FirstPlayDate();
    static void SetFirstPlayDate(const engine::DateTime& value);
    [[nodiscard]] static std::optional<engine::DateTime> LastPlayDate();
    static void SetLastPlayDate(const engine::DateTime& value);

    // ---- settings ----
    [[nodiscard]] static bool VibrationEnabled();
    static void SetVibrationEnabled(bool value);
    [[nodiscard]] static bool UnlimitedFPSEnabled();
    static void SetUnlimitedFPSEnabled(bool value);
    /// Stored inverted under "MutePreference".
    [[nodiscard]] static bool SoundEnabled();
    static void SetSoundEnabled(bool value);
    /// Stored inverted under "MusicMutePreference".
    [[nodiscard]] static bool MusicEnabled();
    static void SetMusicEnabled(bool value);
};
