/*
 * Looks up a character's stats and costs by level and keeps its level and purchase flag in the
 * preferences. CharacterSettings is the level table; CharacterData holds the current level, limits
 * it to that table and saves after each change made through SetLevel or Purchase. Lookups that
 * fail give an all-zero row instead of an error, so callers can use the result directly.
 */
#include "game/economy/CharacterData.h"

#include <algorithm>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "game/flow/level/PlayerData.h"

namespace Models {

namespace {

// Static because callers get a reference, which has to stay valid after the return.
const CharacterUpgradeData& ZeroRow() {
    static const CharacterUpgradeData zero{};
    return zero;
}

}  // namespace

void CharacterUpgradeData::Describe(engine::Describer& d) {
    d.Field("level", level)
        .Field("health", health)
        .Field("MoneyCost", MoneyCost)
        .Field("FighterBadgeCost", FighterBadgeCost)
        .Field("color", color);
}

// ---- CharacterSettings ----

const CharacterUpgradeData& CharacterSettings::Row(int level) const {
    if (const auto* row = CharacterData.Find(level)) return *row;
    engine::Log(engine::LogType::Warning,
                "Character table " + name() + " has no level " + std::to_string(level));
    return ZeroRow();
}

int CharacterSettings::MaxLevel() const {
    // Starting at 0 gives an empty table a maximum of 0, which keeps the bounds in Clamped valid.
    int max = 0;
    for (const auto& entry : CharacterData.Entries()) max = std::max(max, entry.key);
    return max;
}

void CharacterSettings::Describe(engine::Describer& d) {
    d.Field("CharacterData", CharacterData);
}

// ---- CharacterData ----

const CharacterUpgradeData& CharacterData::TakeCurrentUpgradeData() const {
    if (!CharacterSettings) {
        // The flag limits this warning to one per object, however often the stats are asked for.
        if (!std::exchange(warnedNoTable_, true))
            engine::Log(engine::LogType::Warning, "Character " + SaveKey + " has no level table");
        return ZeroRow();
    }
    return CharacterSettings->Row(_level);
}

int CharacterData::MaxLevel() const {
    return CharacterSettings ? CharacterSettings->MaxLevel() : 0;
}

// With a highest level of 5, a request for 8 becomes 5 and -1 becomes 0. Without a table every
// level becomes 0.
int CharacterData::Clamped(int level) const {
    const int clamped = std::clamp(level, 0, MaxLevel());
    if (clamped != level)
        engine::Log(engine::LogType::Warning, "Character " + SaveKey + " level " +
                                                  std::to_string(level) + " held to " +
                                                  std::to_string(clamped));
    return clamped;
}

void CharacterData::SetLevel(int level) {
    _level = Clamped(level);
    Save();
}

// Reloads first, so the answer follows the stored level. Without a table it is true, as level and
// maximum are both 0.
bool CharacterData::IsMax() {
    Load();
    return _level >= MaxLevel();
}

bool CharacterData::IsReachedLevel() const {
    // One level earlier than a weapon with the same minimum.
    return PlayerData::LastPlayedLevel() >= AvailableMinLevel - 1;
}

void CharacterData::Purchase() {
    _isPurchased = true;
    Save();
}

// Writes both values from memory, so Load should have run before a change to one of them, or the
// other's stored value may be overwritten.
void CharacterData::Save() const {
    engine::Preferences::SetInt(SAVE_CONST + SaveKey, _level);
    engine::Preferences::SetInt(kPurchasedKeyPrefix + SaveKey, _isPurchased ? 1 : 0);
}

void CharacterData::Load() {
    // A stored level above the table is lowered in memory only; the preference keeps it until the
    // next Save.
    _level = Clamped(engine::Preferences::GetInt(SAVE_CONST + SaveKey, 0));
    _isPurchased = engine::Preferences::GetInt(kPurchasedKeyPrefix + SaveKey, 0) == 1;
}

void CharacterData::Describe(engine::Describer& d) {
    // The current level and purchase flag are not described here, as they live in the preferences
    // under SaveKey.
    StoreItem::Describe(d);
    d.Field("CharacterSettings", CharacterSettings)
        .Field("SaveKey", SaveKey)
        .Field("CharacterType", CharacterType)
        .Field("BuyMoney", BuyMoney)
        .Field("AvailableMinLevel", AvailableMinLevel);
}

}  // namespace Models
