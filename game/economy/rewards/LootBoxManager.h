#pragma once
// The loot-box milestones: an editor list of completed-level counts at which
// an item is granted. The win that makes the count equal a milestone's level
// grants it (the game manager asks), the victory screen shows the way toward
// the next milestone as a fill, and the level map marks the pins that carry
// one. Three kinds grant differently: armour and weapons only while their item
// is not owned, selecting it in the shop; coins only while none of the reward
// item is owned. Nothing records that a milestone was granted: the ownership
// checks keep a repeated grant from adding a second unique item.
//
// The list is expected ascending by level, each at least 1, without
// duplicates; the manager holds no other state. Main thread only.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Enum.h"
#include "foundation/utilities/SingletonBehaviour.h"

/// One milestone; the kinds below say how it grants.
class LootBoxData {
public:
    virtual ~LootBoxData() = default;

    /// Grants `rewardId` by the kind's rules.
    virtual void Collect() = 0;
    /// The same grant with `adRewardId`.
    virtual void CollectWithAd() = 0;

    void Describe(engine::Describer& d);

    std::string adRewardId;
    std::string rewardId;
    /// The completed-level count at which the milestone is reached.
    int rewardedAt = 0;
    int quantity = 1;
};

/// Armour: nothing for an empty id (on Collect) or an owned item; else added and selected.
class ArmorLootBox final : public LootBoxData {
public:
    void Collect() override;
    void CollectWithAd() override { ClaimArmor(adRewardId); }

private:
    void ClaimArmor(const std::string& id) const;
};

/// Coins: added only while none of the item is owned; never selected.
class CoinLootBox final : public LootBoxData {
public:
    void Collect() override { ClaimArmor(rewardId); }
    void CollectWithAd() override { ClaimArmor(adRewardId); }

private:
    void ClaimArmor(const std::string& id) const;
};

/// A weapon: nothing for an owned item; else added and, when the shop sells it, selected.
class WeaponLootBox final : public LootBoxData {
public:
    void Collect() override { ClaimWeapon(rewardId); }
    void CollectWithAd() override { ClaimWeapon(adRewardId); }

private:
    void ClaimWeapon(const std::string& id) const;
};

/// How a list entry is stored: its kind, then the milestone's own fields.
struct LootBoxEntry {
    enum class Kind { ArmorLootBox, CoinLootBox, WeaponLootBox };

    /// An entry of `kind` with the given fields (tests and code-built lists).
    [[nodiscard]] static LootBoxEntry Make(Kind kind, int rewardedAt, std::string rewardId,
                                           int quantity = 1);

    void Describe(engine::Describer& d);

    Kind kind = Kind::ArmorLootBox;
    std::shared_ptr<LootBoxData> box;
};

constexpr auto EnumNames(LootBoxEntry::Kind) {
    using K = LootBoxEntry::Kind;
    using E = engine::EnumEntry<K>;
    return std::array{E{K::ArmorLootBox, "ArmorLootBox"}, E{K::CoinLootBox, "CoinLootBox"},
                      E{K::WeaponLootBox, "WeaponLootBox"}};
}

/// The way toward the milestone a completed-level count is heading for.
struct LootBoxProgress {
    float before = 0.0f;
    float after = 0.0f;
    std::shared_ptr<LootBoxData> box;
};

class LootBoxManager : public Utilities::SingletonBehaviour<LootBoxManager> {
public:
    /// At `level` completed levels: the share of the way from the previous
    /// milestone (0 before the first) to the first milestone at or after
    /// `level`, one level before and at `level`; (0, 0, none) past the last.
    [[nodiscard]] LootBoxProgress GetLootBoxProgress(int level) const;
    /// True when some milestone is reached at exactly `level` completed levels.
    [[nodiscard]] bool HasLootBox(int level) const;
    /// The game manager's win: collects the box that falls due at `level`
    /// (its after-value within 0.01 of 1). True when one did.
    bool CollectDue(int level) const;

    void Describe(engine::Describer& d) override { d.Field("lootBoxes", lootBoxes); }

    std::vector<LootBoxEntry> lootBoxes;
};
