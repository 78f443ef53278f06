#pragma once
// Helpers of the weapon tests: a packaged weapon record, the resource
// counters set to exact values, and the custom events a recording back-end
// received by name.

#include <string>
#include <vector>

#include "../../flow/FlowFixture.h"
#include "engine/core/Asset.h"
#include "game/economy/items/ResourcesManager.h"
#include "game/economy/upgrades/WeaponUpgradeManager.h"

namespace weapon_testing {

using Managers::Resources_Enum;
using Weapon = WeaponUpgradeManager::Weapon;

inline Weapon Packaged(const std::string& record) {
    return engine::Resources::Load<Models::WeaponData>("Weapons/" + record);
}

inline int Count(Resources_Enum kind) {
    return Managers::ResourcesManager::Instance()->Get(kind);
}

/// Through the resources manager, as every change goes.
inline void SetCount(Resources_Enum kind, int value) {
    Managers::ResourcesManager::Instance()->GameManager_ResourceGet(kind, value - Count(kind));
}

inline void SetCounts(int money, int parts, int gold) {
    SetCount(Resources_Enum::Money, money);
    SetCount(Resources_Enum::WeaponPart, parts);
    SetCount(Resources_Enum::Gold, gold);
}

/// The parameters of each custom event `name`, in order.
inline std::vector<flow_testing::Params> Sent(const flow_testing::RecordingAnalytics& analytics,
                                              const std::string& name) {
    std::vector<flow_testing::Params> sent;
    for (const auto& event : analytics.cloud)
        if (event.name == name && event.params) sent.push_back(*event.params);
    return sent;
}

/// The parameter names of one event, in order.
inline std::vector<std::string> Names(const flow_testing::Params& parameters) {
    std::vector<std::string> names;
    for (const auto& [name, value] : parameters) names.push_back(name);
    return names;
}

}  // namespace weapon_testing
