#pragma once
// An older mission list kept in the scene: missions keyed by the kind of hit
// object they count, each with its targets and rewards, and the step and
// amount saved for it ("<kind>_currentStep", "<kind>_currentAmount"), read
// when the manager wakes. Nothing advances or shows these missions; the
// missions popup (MissionViewModel) is what the player meets. Main thread only.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/UiAssets.h"
#include "foundation/runtime/SerializableDictionary.h"
#include "game/combat/feedback/HitObjectType.h"
#include "game/economy/items/ItemData.h"

class MissionManager : public engine::Component {
public:
    struct Reward {
        enum class RewardType { Gold = 0, Weapon = 1, Armor = 2, Bullet = 3, Bundle = 4 };
        RewardType type = RewardType::Gold;
        int amount = 0;
        std::shared_ptr<Models::ItemData> item;
        void Describe(engine::Describer& d);
    };
    struct Mission {
        std::string name;
        std::shared_ptr<engine::ui::Sprite> icon;
        std::vector<int> targets;
        std::vector<Reward> rewards;
        int currentStep = 0;
        int currentAmount = 0;
        void Describe(engine::Describer& d);
    };

    /// The saved step and amount of every mission whose step key exists.
    void Awake() override;
    void Describe(engine::Describer& d) override { d.Field("missions", missions); }

    [[nodiscard]] static std::string StepKey(Managers::HitObjectType kind);
    [[nodiscard]] static std::string AmountKey(Managers::HitObjectType kind);

    foundation::SerializableDictionary<Managers::HitObjectType, Mission> missions;
};

constexpr auto EnumNames(MissionManager::Reward::RewardType) {
    using T = MissionManager::Reward::RewardType;
    using E = engine::EnumEntry<T>;
    return std::array{E{T::Gold, "Gold"}, E{T::Weapon, "Weapon"}, E{T::Armor, "Armor"},
                      E{T::Bullet, "Bullet"}, E{T::Bundle, "Bundle"}};
}
