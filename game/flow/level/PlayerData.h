#pragma once
// The game's saved player profile: one typed key (engine::SavedKey) per saved
// value, each bound to one flat key of engine::Preferences, and a named get
// and set per key for the game's code. There is no cache: every get reads the
// store and every set writes it at once; a missing key reads as the key's
// default and nothing is written until a setter runs. A new saved value is one
// line in Keys.
//
// Encodings: counts are ints read within 0..Preferences::kMaxCount, so a
// tampered save cannot make the game's additions overflow, and their AddTo...
// setters saturate there; flags are ints, true only when the stored int is
// exactly 1; the sound and music settings are stored inverted
// ("MutePreference", "MusicMutePreference": 0 means on); dates are the decimal
// text of the signed 64-bit binary date form (engine/core/SavedKey.h). Main
// thread only.

#include <optional>
#include <string>

#include "engine/core/DateTime.h"
#include "engine/core/Event.h"
#include "engine/core/SavedKey.h"

class PlayerData {
public:
    // ---- level progress and path choice ----
    /// Completed levels; also the 0-based index of the level in play.
    [[nodiscard]] static int LastPlayedLevel() { return Keys::LastPlayedLevel.Get(); }
    static void SetLastPlayedLevel(int value) { Keys::LastPlayedLevel.Set(value); }
    static void AddToLastPlayedLevel(int amount) { Keys::LastPlayedLevel.Add(amount); }
    /// 0 none, 1 path A, 2 path B.
    [[nodiscard]] static int LastSelectedPath() { return Keys::LastSelectedPath.Get(); }
    static void SetLastSelectedPath(int value) { Keys::LastSelectedPath.Set(value); }
    [[nodiscard]] static int LastLoadedSelectedPath() { return Keys::LastLoadedSelectedPath.Get(); }
    static void SetLastLoadedSelectedPath(int value) { Keys::LastLoadedSelectedPath.Set(value); }
    [[nodiscard]] static int WeaponUnlockedCount() { return Keys::WeaponUnlockedCount.Get(); }
    static void SetWeaponUnlockedCount(int value) { Keys::WeaponUnlockedCount.Set(value); }
    static void AddToWeaponUnlockedCount(int amount) { Keys::WeaponUnlockedCount.Add(amount); }
    [[nodiscard]] static int ArmorUnlockedCount() { return Keys::ArmorUnlockedCount.Get(); }
    static void SetArmorUnlockedCount(int value) { Keys::ArmorUnlockedCount.Set(value); }
    static void AddToArmorUnlockedCount(int amount) { Keys::ArmorUnlockedCount.Add(amount); }
    [[nodiscard]] static int ArrowUnlockedCount() { return Keys::ArrowUnlockedCount.Get(); }
    static void SetArrowUnlockedCount(int value) { Keys::ArrowUnlockedCount.Set(value); }

    // ---- coins ----
    [[nodiscard]] static int Coin() { return Keys::Coin.Get(); }
    /// Raises CoinChanged(stored value, value) before writing.
    static void SetCoin(int value);
    /// (old value, new value).
    [[nodiscard]] static engine::Event<void(int, int)>& CoinChanged();
    /// Coin has been moved into the inventory once; it is never moved again.
    [[nodiscard]] static bool LegacyCoinsMigrated() { return Keys::LegacyCoinsMigrated.Get(); }
    static void SetLegacyCoinsMigrated(bool value) { Keys::LegacyCoinsMigrated.Set(value); }

    // ---- selected items and their stats ----
    [[nodiscard]] static std::string SelectedGun() { return Keys::SelectedGun.Get(); }
    static void SetSelectedGun(const std::string& value) { Keys::SelectedGun.Set(value); }
    [[nodiscard]] static std::string SelectedArmor() { return Keys::SelectedArmor.Get(); }
    static void SetSelectedArmor(const std::string& value) { Keys::SelectedArmor.Set(value); }
    [[nodiscard]] static std::string SelectedArrow() { return Keys::SelectedArrow.Get(); }
    static void SetSelectedArrow(const std::string& value) { Keys::SelectedArrow.Set(value); }
    [[nodiscard]] static int GunDamage() { return Keys::GunDamage.Get(); }
    static void SetGunDamage(int value) { Keys::GunDamage.Set(value); }
    [[nodiscard]] static float GunStability() { return Keys::GunStability.Get(); }
    static void SetGunStability(float value) { Keys::GunStability.Set(value); }
    [[nodiscard]] static int GunAmmo() { return Keys::GunAmmo.Get(); }
    static void SetGunAmmo(int value) { Keys::GunAmmo.Set(value); }
    [[nodiscard]] static float BestDistance() { return Keys::BestDistance.Get(); }
    static void SetBestDistance(float value) { Keys::BestDistance.Set(value); }

    // ---- missions ----
    [[nodiscard]] static int ArrowHeadShotCount() { return Keys::ArrowHeadShotCount.Get(); }
    static void SetArrowHeadShotCount(int value) { Keys::ArrowHeadShotCount.Set(value); }
    static void AddToArrowHeadShotCount(int amount) { Keys::ArrowHeadShotCount.Add(amount); }
    [[nodiscard]] static int ArrowExplosionShotCount() {
        return Keys::ArrowExplosionShotCount.Get();
    }
    static void SetArrowExplosionShotCount(int value) { Keys::ArrowExplosionShotCount.Set(value); }
    static void AddToArrowExplosionShotCount(int amount) {
        Keys::ArrowExplosionShotCount.Add(amount);
    }
    [[nodiscard]] static int ArrowDeadCount() { return Keys::ArrowDeadCount.Get(); }
    static void SetArrowDeadCount(int value) { Keys::ArrowDeadCount.Set(value); }
    static void AddToArrowDeadCount(int amount) { Keys::ArrowDeadCount.Add(amount); }
    [[nodiscard]] static int ArrowHeadShotCountMax() { return Keys::ArrowHeadShotCountMax.Get(); }
    static void SetArrowHeadShotCountMax(int value) { Keys::ArrowHeadShotCountMax.Set(value); }
    [[nodiscard]] static int ArrowExplosionShotMax() { return Keys::ArrowExplosionShotMax.Get(); }
    static void SetArrowExplosionShotMax(int value) { Keys::ArrowExplosionShotMax.Set(value); }
    [[nodiscard]] static int ArrowDeadMax() { return Keys::ArrowDeadMax.Get(); }
    static void SetArrowDeadMax(int value) { Keys::ArrowDeadMax.Set(value); }
    [[nodiscard]] static int ArrowHeadRewardCount() { return Keys::ArrowHeadRewardCount.Get(); }
    static void SetArrowHeadRewardCount(int value) { Keys::ArrowHeadRewardCount.Set(value); }
    [[nodiscard]] static int ArrowExplosionRewardCount() {
        return Keys::ArrowExplosionRewardCount.Get();
    }
    static void SetArrowExplosionRewardCount(int value) {
        Keys::ArrowExplosionRewardCount.Set(value);
    }
    [[nodiscard]] static int ArrowDeadRewardCount() { return Keys::ArrowDeadRewardCount.Get(); }
    static void SetArrowDeadRewardCount(int value) { Keys::ArrowDeadRewardCount.Set(value); }

    // ---- flags ----
    [[nodiscard]] static bool DidArcherTutorial() { return Keys::DidArcherTutorial.Get(); }
    static void SetDidArcherTutorial(bool value) { Keys::DidArcherTutorial.Set(value); }
    [[nodiscard]] static bool DidShopOpen() { return Keys::DidShopOpen.Get(); }
    static void SetDidShopOpen(bool value) { Keys::DidShopOpen.Set(value); }
    [[nodiscard]] static bool ISBulletHitted() { return Keys::ISBulletHitted.Get(); }
    static void SetISBulletHitted(bool value) { Keys::ISBulletHitted.Set(value); }
    [[nodiscard]] static bool IsTodayRewardTaken() { return Keys::IsTodayRewardTaken.Get(); }
    static void SetIsTodayRewardTaken(bool value) { Keys::IsTodayRewardTaken.Set(value); }
    [[nodiscard]] static bool IsFirstDay() { return Keys::IsFirstDay.Get(); }
    static void SetIsFirstDay(bool value) { Keys::IsFirstDay.Set(value); }
    [[nodiscard]] static bool RatedUs() { return Keys::RatedUs.Get(); }
    static void SetRatedUs(bool value) { Keys::RatedUs.Set(value); }

    // ---- daily-reward dates ----
    /// Local time; none while the key is unset, and none (with a warning)
    /// when the stored text is not a valid binary date.
    [[nodiscard]] static std::optional<engine::DateTime> FirstPlayDate() {
        return Keys::FirstPlayDate.Get();
    }
    static void SetFirstPlayDate(const engine::DateTime& value) { Keys::FirstPlayDate.Set(value); }
    [[nodiscard]] static std::optional<engine::DateTime> LastPlayDate() {
        return Keys::LastPlayDate.Get();
    }
    static void SetLastPlayDate(const engine::DateTime& value) { Keys::LastPlayDate.Set(value); }

    // ---- settings ----
    [[nodiscard]] static bool VibrationEnabled() { return Keys::VibrationEnabled.Get(); }
    static void SetVibrationEnabled(bool value) { Keys::VibrationEnabled.Set(value); }
    [[nodiscard]] static bool UnlimitedFPSEnabled() { return Keys::UnlimitedFPSEnabled.Get(); }
    static void SetUnlimitedFPSEnabled(bool value) { Keys::UnlimitedFPSEnabled.Set(value); }
    /// Stored inverted under "MutePreference".
    [[nodiscard]] static bool SoundEnabled() { return Keys::SoundEnabled.Get(); }
    static void SetSoundEnabled(bool value) { Keys::SoundEnabled.Set(value); }
    /// Stored inverted under "MusicMutePreference".
    [[nodiscard]] static bool MusicEnabled() { return Keys::MusicEnabled.Get(); }
    static void SetMusicEnabled(bool value) { Keys::MusicEnabled.Set(value); }

    /// Every saved key: name, default and encoding. The names and defaults are
    /// what saved files hold; never change one.
    struct Keys {
        // level progress and path choice
        static constexpr engine::CountKey LastPlayedLevel{"LastPlayedLevel", 0};
        static constexpr engine::IntKey LastSelectedPath{"LastSelectedPath", 0};
        static constexpr engine::IntKey LastLoadedSelectedPath{"LastLoadedSelectedPath", 0};
        static constexpr engine::CountKey WeaponUnlockedCount{"WeaponUnlockedCount", 0};
        static constexpr engine::CountKey ArmorUnlockedCount{"ArmorUnlockedCount", 0};
        static constexpr engine::CountKey ArrowUnlockedCount{"ArrowUnlockedCount", 0};
        // coins
        static constexpr engine::IntKey Coin{"Coin", 1000};
        static constexpr engine::FlagKey LegacyCoinsMigrated{"LegacyCoinsMigrated", false};
        // selected items and their stats
        static constexpr engine::TextKey SelectedGun{"SelectedGun", "tq_Weapon_Default"};
        static constexpr engine::TextKey SelectedArmor{"SelectedArmor", "tq_Armor_Default"};
        static constexpr engine::TextKey SelectedArrow{"SelectedArrow", "tq_Arrow_Default"};
        static constexpr engine::IntKey GunDamage{"GunDamage", 70};
        static constexpr engine::FloatKey GunStability{"GunStability", 2.0f};
        static constexpr engine::IntKey GunAmmo{"GunAmmo", 8};
        static constexpr engine::FloatKey BestDistance{"BestDistance", 0.0f};
        // missions
        static constexpr engine::CountKey ArrowHeadShotCount{"ArrowHeadShotCount", 0};
        static constexpr engine::CountKey ArrowExplosionShotCount{"ArrowExplosionShotCount", 0};
        static constexpr engine::CountKey ArrowDeadCount{"ArrowDeadCount", 0};
        static constexpr engine::CountKey ArrowHeadShotCountMax{"ArrowHeadShotCountMax", 5};
        static constexpr engine::CountKey ArrowExplosionShotMax{"ArrowExplosionShotMax", 3};
        static constexpr engine::CountKey ArrowDeadMax{"ArrowDeadMax", 10};
        static constexpr engine::CountKey ArrowHeadRewardCount{"ArrowHeadRewardCount", 0};
        static constexpr engine::CountKey ArrowExplosionRewardCount{"ArrowExplosionRewardCount", 0};
        static constexpr engine::CountKey ArrowDeadRewardCount{"ArrowDeadRewardCount", 0};
        // flags
        static constexpr engine::FlagKey DidArcherTutorial{"DidArcherTutorial", false};
        static constexpr engine::FlagKey DidShopOpen{"DidShopOpen", false};
        static constexpr engine::FlagKey ISBulletHitted{"ISBulletHitted", false};
        static constexpr engine::FlagKey IsTodayRewardTaken{"IsTodayRewardTaken", false};
        static constexpr engine::FlagKey IsFirstDay{"IsFirstDay", true};
        static constexpr engine::FlagKey RatedUs{"RatedUs", false};
        // daily-reward dates
        static constexpr engine::DateKey FirstPlayDate{"FirstPlayDate", std::nullopt, "PlayerData"};
        static constexpr engine::DateKey LastPlayDate{"LastPlayDate", std::nullopt, "PlayerData"};
        // settings
        static constexpr engine::FlagKey VibrationEnabled{"VbrtnPreference", true};
        static constexpr engine::FlagKey UnlimitedFPSEnabled{"UnlimitedFPSEnabled", false};
        static constexpr engine::InvertedFlagKey SoundEnabled{"MutePreference", true};
        static constexpr engine::InvertedFlagKey MusicEnabled{"MusicMutePreference", true};
    };
};
