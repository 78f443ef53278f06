#include "game/economy/rewards/LootboxItemManager.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "game/economy/ItemIcon.h"
#include "game/economy/rewards/LootboxItemViewModel.h"
#include "game/economy/upgrades/WeaponUpgradeManager.h"
#include "game/flow/level/PlayerData.h"

void LootboxItemManager::Initialize() {
    const auto& weapons = WeaponUpgradeManager::Instance();
    orderedWeaponList =
        weapons ? weapons->GetAllWeapons() : std::vector<WeaponUpgradeManager::Weapon>{};
    std::erase(orderedWeaponList, nullptr);
    std::stable_sort(
        orderedWeaponList.begin(), orderedWeaponList.end(),
        [](const auto& a, const auto& b) { return a->AvailableMinLevel < b->AvailableMinLevel; });
    const int played = PlayerData::LastPlayedLevel();
    for (const auto& weapon : orderedWeaponList) {
        if (weapon->AvailableMinLevel > played) break;
        lastRewardUnlockLevel = weapon->AvailableMinLevel;
    }
}

void LootboxItemManager::ResetView() {
    nextRewardIndex = -1;
    nextRewardUnlockLevel = -1;
    progress = 100;
    Initialize();
}

bool LootboxItemManager::IsRewardsFinished() const {
    return orderedWeaponList.empty() ||
           orderedWeaponList.back()->AvailableMinLevel < PlayerData::LastPlayedLevel();
}

LootboxItemManager::Weapon LootboxItemManager::RewardWeapon() const {
    const auto index = static_cast<std::size_t>(nextRewardIndex);
    return nextRewardIndex >= 0 && index < orderedWeaponList.size() ? orderedWeaponList[index]
                                                                    : Weapon{};
}

int LootboxItemManager::PercentOfSpan(int played, int last, int next) {
    // 0 / 0 made into an integer is undefined; an empty span is reached.
    if (next == last) return 100;
    const double share =
        static_cast<double>(played - last) / static_cast<double>(next - last) * 100.0;
    return static_cast<int>(share);
}

void LootboxItemManager::CalculateProgress() {
    if (!viewModel) viewModel = LootboxItemViewModel::Registered();
    if (progress == 100) SetNextItem();
    if (orderedWeaponList.empty() ||
        nextRewardIndex >= static_cast<int>(orderedWeaponList.size())) {
        if (viewModel) viewModel->Close({});
        return;
    }
    const int played = PlayerData::LastPlayedLevel();
    progress = PercentOfSpan(played, lastRewardUnlockLevel, nextRewardUnlockLevel);
    if (progress == 100) lastRewardUnlockLevel = played;
    engine::LogInfo("Weapon progress: " + std::to_string(progress) + "% toward " +
                    (RewardWeapon() ? RewardWeapon()->Name : std::string("none")));
    if (viewModel && viewModel->Initialized()) viewModel->UpdateRewardProgress(progress);
}

void LootboxItemManager::SetNextItem() {
    progress = 0;
    nextRewardIndex = -1;
    const int played = PlayerData::LastPlayedLevel();
    for (const auto& weapon : orderedWeaponList) {
        ++nextRewardIndex;
        if (weapon->AvailableMinLevel >= played) {
            nextRewardUnlockLevel = weapon->AvailableMinLevel;
            if (viewModel && viewModel->Initialized()) viewModel->Model().rewardWeapon = weapon;
            break;
        }
    }
    SetLootboxItem();
    if (viewModel && viewModel->Initialized()) viewModel->Model().ShowNextWeaponText();
}

void LootboxItemManager::SetLootboxItem() {
    const auto weapon = RewardWeapon();
    if (!weapon || !viewModel || !viewModel->Initialized()) return;
    viewModel->Model().SetReward(Models::ItemIconSprite(weapon->ItemIcon), weapon->Name);
}
