#include "game/flow/level/PlayerData.h"

#include <charconv>
#include <cstdint>
#include <string_view>

#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "engine/core/StaticRegistry.h"
#include "engine/core/Time.h"

using engine::Preferences;

namespace {

int Int(std::string_view key, int defaultValue) {
    return Preferences::GetInt(key, defaultValue);
}
void SetIntKey(std::string_view key, int value) {
    Preferences::SetInt(key, value);
}

bool Flag(std::string_view key, bool defaultValue) {
    return Preferences::GetInt(key, defaultValue ? 1 : 0) == 1;
}
void SetFlag(std::string_view key, bool value) {
    Preferences::SetInt(key, value ? 1 : 0);
}

// The sound and music settings store "muted": 0 is on.
bool InvertedFlag(std::string_view key) {
    return Preferences::GetInt(key, 0) == 0;
}
void SetInvertedFlag(std::string_view key, bool value) {
    Preferences::SetInt(key, value ? 0 : 1);
}

std::optional<engine::DateTime> Date(std::string_view key) {
    const std::string text = Preferences::GetString(key, "");
    if (text.empty()) return std::nullopt;
    std::int64_t binary = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), binary);
    if (error == std::errc() && end == text.data() + text.size()) {
        try {
            return engine::DateTime::FromBinary(binary, engine::Time::UtcOffset());
        } catch (const engine::Exception&) {
            // Falls through to the warning: a number, but no date.
        }
    }
    engine::Log(engine::LogType::Warning,
                "Saved date \"" + std::string(key) + "\" is not a valid date: \"" + text + "\"",
                "PlayerData");
    return std::nullopt;
}
void SetDate(std::string_view key, const engine::DateTime& value) {
    Preferences::SetString(key, std::to_string(value.ToBinary(engine::Time::UtcOffset())));
}

}  // namespace

// ---- level progress and path choice ----
int PlayerData::LastPlayedLevel() {
    return Int("LastPlayedLevel", 0);
}
void PlayerData::SetLastPlayedLevel(int value) {
    SetIntKey("LastPlayedLevel", value);
}
int PlayerData::LastSelectedPath() {
    return Int("LastSelectedPath", 0);
}
void PlayerData::SetLastSelectedPath(int value) {
    SetIntKey("LastSelectedPath", value);
}
int PlayerData::LastLoadedSelectedPath() {
    return Int("LastLoadedSelectedPath", 0);
}
void PlayerData::SetLastLoadedSelectedPath(int value) {
    SetIntKey("LastLoadedSelectedPath", value);
}
int PlayerData::WeaponUnlockedCount() {
    return Int("WeaponUnlockedCount", 0);
}
void PlayerData::SetWeaponUnlockedCount(int value) {
    SetIntKey("WeaponUnlockedCount", value);
}
int PlayerData::ArmorUnlockedCount() {
    return Int("ArmorUnlockedCount", 0);
}
void PlayerData::SetArmorUnlockedCount(int value) {
    SetIntKey("ArmorUnlockedCount", value);
}
int PlayerData::ArrowUnlockedCount() {
    return Int("ArrowUnlockedCount", 0);
}
void PlayerData::SetArrowUnlockedCount(int value) {
    SetIntKey("ArrowUnlockedCount", value);
}

// ---- coins ----
int PlayerData::Coin() {
    return Int("Coin", 1000);
}
void PlayerData::SetCoin(int value) {
    CoinChanged().Invoke(Coin(), value);
    SetIntKey("Coin", value);
}
engine::Event<void(int, int)>& PlayerData::CoinChanged() {
    static engine::Event<void(int, int)> coinChanged;
    static engine::ResetOnce reset([] { coinChanged.Clear(); });
    return coinChanged;
}

// ---- selected items and their stats ----
std::string PlayerData::SelectedGun() {
    return Preferences::GetString("SelectedGun", "tq_Weapon_Default");
}
void PlayerData::SetSelectedGun(const std::string& value) {
    Preferences::SetString("SelectedGun", value);
}
std::string PlayerData::SelectedArmor() {
    return Preferences::GetString("SelectedArmor", "tq_Armor_Default");
}
void PlayerData::SetSelectedArmor(const std::string& value) {
    Preferences::SetString("SelectedArmor", value);
}
std::string PlayerData::SelectedArrow() {
    return Preferences::GetString("SelectedArrow", "tq_Arrow_Default");
}
void PlayerData::SetSelectedArrow(const std::string& value) {
    Preferences::SetString("SelectedArrow", value);
}
int PlayerData::GunDamage() {
    return Int("GunDamage", 70);
}
void PlayerData::SetGunDamage(int value) {
    SetIntKey("GunDamage", value);
}
float PlayerData::GunStability() {
    return Preferences::GetFloat("GunStability", 2.0f);
}
void PlayerData::SetGunStability(float value) {
    Preferences::SetFloat("GunStability", value);
}
int PlayerData::GunAmmo() {
    return Int("GunAmmo", 8);
}
void PlayerData::SetGunAmmo(int value) {
    SetIntKey("GunAmmo", value);
}
float PlayerData::BestDistance() {
    return Preferences::GetFloat("BestDistance", 0.0f);
}
void PlayerData::SetBestDistance(float value) {
    Preferences::SetFloat("BestDistance", value);
}

// ---- missions ----
int PlayerData::ArrowHeadShotCount() {
    return Int("ArrowHeadShotCount", 0);
}
void PlayerData::SetArrowHeadShotCount(int value) {
    SetIntKey("ArrowHeadShotCount", value);
}
int PlayerData::ArrowExplosionShotCount() {
    return Int("ArrowExplosionShotCount", 0);
}
void PlayerData::SetArrowExplosionShotCount(int value) {
    SetIntKey("ArrowExplosionShotCount", value);
}
int PlayerData::ArrowDeadCount() {
    return Int("ArrowDeadCount", 0);
}
void PlayerData::SetArrowDeadCount(int value) {
    SetIntKey("ArrowDeadCount", value);
}
int PlayerData::ArrowHeadShotCountMax() {
    return Int("ArrowHeadShotCountMax", 5);
}
void PlayerData::SetArrowHeadShotCountMax(int value) {
    SetIntKey("ArrowHeadShotCountMax", value);
}
int PlayerData::ArrowExplosionShotMax() {
    return Int("ArrowExplosionShotMax", 3);
}
void PlayerData::SetArrowExplosionShotMax(int value) {
    SetIntKey("ArrowExplosionShotMax", value);
}
int PlayerData::ArrowDeadMax() {
    return Int("ArrowDeadMax", 10);
}
void PlayerData::SetArrowDeadMax(int value) {
    SetIntKey("ArrowDeadMax", value);
}
int PlayerData::ArrowHeadRewardCount() {
    return Int("ArrowHeadRewardCount", 0);
}
void PlayerData::SetArrowHeadRewardCount(int value) {
    SetIntKey("ArrowHeadRewardCount", value);
}
int PlayerData::ArrowExplosionRewardCount() {
    return Int("ArrowExplosionRewardCount", 0);
}
void PlayerData::SetArrowExplosionRewardCount(int value) {
    SetIntKey("ArrowExplosionRewardCount", value);
}
int PlayerData::ArrowDeadRewardCount() {
    return Int("ArrowDeadRewardCount", 0);
}
void PlayerData::SetArrowDeadRewardCount(int value) {
    SetIntKey("ArrowDeadRewardCount", value);
}

// ---- flags ----
bool PlayerData::DidArcherTutorial() {
    return Flag("DidArcherTutorial", false);
}
void PlayerData::SetDidArcherTutorial(bool value) {
    SetFlag("DidArcherTutorial", value);
}
bool PlayerData::DidShopOpen() {
    return Flag("DidShopOpen", false);
}
void PlayerData::SetDidShopOpen(bool value) {
    SetFlag("DidShopOpen", value);
}
bool PlayerData::ISBulletHitted() {
    return Flag("ISBulletHitted", false);
}
void PlayerData::SetISBulletHitted(bool value) {
    SetFlag("ISBulletHitted", value);
}
bool PlayerData::IsTodayRewardTaken() {
    return Flag("IsTodayRewardTaken", false);
}
void PlayerData::SetIsTodayRewardTaken(bool value) {
    SetFlag("IsTodayRewardTaken", value);
}
bool PlayerData::IsFirstDay() {
    return Flag("IsFirstDay", true);
}
void PlayerData::SetIsFirstDay(bool value) {
    SetFlag("IsFirstDay", value);
}
bool PlayerData::RatedUs() {
    return Flag("RatedUs", false);
}
void PlayerData::SetRatedUs(bool value) {
    SetFlag("RatedUs", value);
}

// ---- daily-reward dates ----
std::optional<engine::DateTime> PlayerData::FirstPlayDate() {
    return Date("FirstPlayDate");
}
void PlayerData::SetFirstPlayDate(const engine::DateTime& value) {
    SetDate("FirstPlayDate", value);
}
std::optional<engine::DateTime> PlayerData::LastPlayDate() {
    return Date("LastPlayDate");
}
void PlayerData::SetLastPlayDate(const engine::DateTime& value) {
    SetDate("LastPlayDate", value);
}

// ---- settings ----
bool PlayerData::VibrationEnabled() {
    return Flag("VbrtnPreference", true);
}
void PlayerData::SetVibrationEnabled(bool value) {
    SetFlag("VbrtnPreference", value);
}
bool PlayerData::UnlimitedFPSEnabled() {
    return Flag("UnlimitedFPSEnabled", false);
}
void PlayerData::SetUnlimitedFPSEnabled(bool value) {
    SetFlag("UnlimitedFPSEnabled", value);
}
bool PlayerData::SoundEnabled() {
    return InvertedFlag("MutePreference");
}
void PlayerData::SetSoundEnabled(bool value) {
    SetInvertedFlag("MutePreference", value);
}
bool PlayerData::MusicEnabled() {
    return InvertedFlag("MusicMutePreference");
}
void PlayerData::SetMusicEnabled(bool value) {
    SetInvertedFlag("MusicMutePreference", value);
}
