/*
 * Grants milestone items and works out how far a completed-level count has come toward the next
 * milestone. CollectDue asks GetLootBoxProgress for the first milestone at or after the level and,
 * when that one is reached exactly, calls the box's Collect, which applies the rules of its
 * concrete class. Those rules share the helpers at the top, which go through the inventory and
 * shop singletons and do without them when they are absent. A list entry pairs a kind with a
 * polymorphic box, and Describe keeps the two matched.
 */
#include "game/economy/rewards/LootBoxManager.h"

#include <cmath>

#include "engine/core/Log.h"
#include "game/economy/items/InventoryManager.h"
#include "game/economy/items/ShopManager.h"

namespace {

using Managers::InventoryManager;
using Managers::ShopManager;

[[nodiscard]] bool Owned(const std::string& id) {
    // Without an inventory nothing counts as owned, and Add below then does nothing.
    const auto& inventory = InventoryManager::Instance();
    return inventory && inventory->GetQuantity(id) > 0;
}

void Add(const std::string& id, int quantity) {
    if (const auto& inventory = InventoryManager::Instance()) inventory->AddItem(id, quantity);
}

/// The shop's entry of `id`, or none (no shop, or not a shop item).
[[nodiscard]] Models::ShopEntry ShopEntryOf(const std::string& id) {
    const auto& shop = ShopManager::Instance();
    return shop ? shop->Find(id) : Models::ShopEntry{};
}

void Select(const Models::ShopEntry& entry, const std::string& id) {
    // entry is dereferenced here, so it must not be empty; both callers test it first.
    if (const auto& shop = ShopManager::Instance()) shop->SetSelected(entry->Category(), id);
}

}  // namespace

void LootBoxData::Describe(engine::Describer& d) {
    d.Field("adRewardId", adRewardId)
        .Field("rewardId", rewardId)
        .Field("rewardedAt", rewardedAt)
        .Field("quantity", quantity);
}

// ---- kinds ---------------------------------------------------------------------------------

void ArmorLootBox::Collect() {
    if (rewardId.empty()) return;
    ClaimArmor(rewardId);
}

void ArmorLootBox::ClaimArmor(const std::string& id) const {
    if (Owned(id)) return;
    // The item is added before the shop is consulted, so armour the shop does not list is still
    // granted; only its selection is skipped, with a logged error.
    Add(id, quantity);
    const auto entry = ShopEntryOf(id);
    if (!entry) {
        engine::LogError("Item with id \"" + id +
                         "\" cannot be selected because it is not a shop item!");
        return;
    }
    Select(entry, id);
}

void CoinLootBox::ClaimArmor(const std::string& id) const {
    if (Owned(id)) return;
    Add(id, quantity);
}

void WeaponLootBox::ClaimWeapon(const std::string& id) const {
    if (Owned(id)) return;
    Add(id, quantity);
    if (const auto entry = ShopEntryOf(id)) Select(entry, id);
}

// ---- list entries --------------------------------------------------------------------------

namespace {
[[nodiscard]] std::shared_ptr<LootBoxData> MakeBox(LootBoxEntry::Kind kind) {
    switch (kind) {
        case LootBoxEntry::Kind::CoinLootBox:
            return std::make_shared<CoinLootBox>();
        case LootBoxEntry::Kind::WeaponLootBox:
            return std::make_shared<WeaponLootBox>();
        case LootBoxEntry::Kind::ArmorLootBox:
            break;
    }
    // Armour leaves the switch by break, so a kind value outside the enum also yields an armour
    // box.
    return std::make_shared<ArmorLootBox>();
}

[[nodiscard]] bool IsKind(const LootBoxData* box, LootBoxEntry::Kind kind) {
    switch (kind) {
        case LootBoxEntry::Kind::CoinLootBox:
            return dynamic_cast<const CoinLootBox*>(box) != nullptr;
        case LootBoxEntry::Kind::WeaponLootBox:
            return dynamic_cast<const WeaponLootBox*>(box) != nullptr;
        case LootBoxEntry::Kind::ArmorLootBox:
            break;
    }
    // A null box fails each of these casts, which makes Describe build one.
    return dynamic_cast<const ArmorLootBox*>(box) != nullptr;
}
}  // namespace

LootBoxEntry LootBoxEntry::Make(Kind kind, int rewardedAt, std::string rewardId, int quantity) {
    LootBoxEntry entry;
    entry.kind = kind;
    entry.box = MakeBox(kind);
    entry.box->rewardedAt = rewardedAt;
    entry.box->rewardId = std::move(rewardId);
    entry.box->quantity = quantity;
    return entry;
}

void LootBoxEntry::Describe(engine::Describer& d) {
    // The kind is read first, so the fields that follow land in a box of that kind.
    d.Field("kind", kind);
    if (!IsKind(box.get(), kind)) {
        auto made = MakeBox(kind);
        // The four shared fields are carried over, so a change of kind keeps values set earlier.
        if (box) {
            made->adRewardId = box->adRewardId;
            made->rewardId = box->rewardId;
            made->rewardedAt = box->rewardedAt;
            made->quantity = box->quantity;
        }
        box = std::move(made);
    }
    box->Describe(d);
}

// ---- manager -------------------------------------------------------------------------------

LootBoxProgress LootBoxManager::GetLootBoxProgress(int level) const {
    int prev = 0;
    for (const auto& entry : lootBoxes) {
        if (!entry.box) continue;
        const int next = entry.box->rewardedAt;
        // The first match wins, hence the ascending list. With milestones 5 and 10, level 7 gives
        // span 5, before (7-5-1)/5 = 0.2 and after 2/5 = 0.4.
        if (next >= level) {
            const auto span = static_cast<float>(next - prev);
            return {static_cast<float>(level - prev - 1) / span,
                    static_cast<float>(level - prev) / span, entry.box};
        }
        prev = next;
    }
    return {};
}

bool LootBoxManager::HasLootBox(int level) const {
    for (const auto& entry : lootBoxes)
        if (entry.box && entry.box->rewardedAt == level) return true;
    return false;
}

bool LootBoxManager::CollectDue(int level) const {
    const auto progress = GetLootBoxProgress(level);
    // after is 1 when level equals the milestone: with milestones 5 and 10, level 9 gives 0.8 and
    // collects nothing, level 10 gives 1.0 and collects.
    if (!progress.box || std::abs(progress.after - 1.0f) >= 0.01f) return false;
    engine::LogInfo("Loot box collected at " + std::to_string(level) +
                    " levels: " + progress.box->rewardId);
    progress.box->Collect();
    return true;
}
