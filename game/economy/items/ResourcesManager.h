#pragma once
// The six resource counters (money, gold, fighter badges, weapon parts,
// plaster, tickets): plain signed 32-bit counts owned by this one component
// and saved under "Resource_" + member name. Nobody else writes them: a
// screen or manager raises its own static change event (kind, signed amount),
// this manager applies it, saves all six at once and raises ResourceUpgraded,
// whose listeners read the counters again. Counters are not clamped at 0;
// callers check what is owned before spending. Changes saturate at the 32-bit
// bounds instead of wrapping.
//
// Lifecycle: created (Awake) fills the counters with 0 and the start values;
// enabled subscribes to the thirteen change events, disabled unsubscribes;
// the first frame (Start) loads the saved counts and raises ResourceUpgraded
// once per counter with the loaded count. Until then every counter reads 0.
// Counters iterate in insertion order: Money, Gold, FighterBagde, WeaponPart,
// Ticket, Plaster. Main thread only.

#include <memory>

#include "engine/core/OrderedMap.h"
#include "engine/ui/UiAssets.h"
#include "foundation/runtime/SerializableDictionary.h"
#include "foundation/utilities/SingletonBehaviour.h"
#include "game/economy/items/Resources_Enum.h"

namespace Managers {

class ResourcesManager : public Utilities::SingletonBehaviour<ResourcesManager> {
public:
    // ---- changes ----
    /// Adds `amount` (negative to spend) to the counter, stores every counter,
    /// then raises ResourceUpgraded(type, amount). The handler of the drops
    /// picked up in play (saved by the level's end, as a replay gives them again).
    void GameManager_ResourceGet(Resources_Enum type, int amount);
    /// As above, then a preferences checkpoint: the handler of every other change
    /// event, each a purchase or a reward the player must not lose.
    void OnPurchaseOrReward(Resources_Enum type, int amount);
    /// Loads every counter (start value when unsaved) and raises
    /// ResourceUpgraded(kind, loaded count) for each.
    void GetDatas();
    /// Writes every counter under its key.
    void SetDatasToPref() const;

    // ---- queries ----
    /// The counter of `type`; 0 before the first frame.
    [[nodiscard]] int Get(Resources_Enum type) const;
    /// The icon of `type`, or null when the scene lists none.
    [[nodiscard]] std::shared_ptr<engine::ui::Sprite> GetSprite(Resources_Enum type) const;
    /// The saved key of a counter: "Resource_" + member name.
    [[nodiscard]] static std::string KeyOf(Resources_Enum type);

    /// (kind, signed change), or (kind, loaded count) at load.
    [[nodiscard]] static ResourceEvent& ResourceUpgraded() {
        return StaticResourceEvent<ResourcesManager>();
    }

    // ---- lifecycle ----
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void Describe(engine::Describer& d) override;

    /// The live counters; read by other managers and screens, written only here.
    engine::OrderedMap<Resources_Enum, int> ResourcesList;
    /// The count of each kind when nothing is saved.
    engine::OrderedMap<Resources_Enum, int> StartValues;
    /// One icon per kind, from the scene.
    foundation::SerializableDictionary<Resources_Enum, std::shared_ptr<engine::ui::Sprite>>
        ResourcesIcons;

private:
    void Subscribe(bool subscribe);

    bool subscribed_ = false;
};

}  // namespace Managers
