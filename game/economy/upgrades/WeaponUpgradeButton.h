#pragma once
// One weapon of the weapon screen's grids: its picture ("Item Icons/" + the
// weapon's icon name; none when not packaged), its name, the lock of a weapon
// not yet reached by level, and a state label with the first that applies:
// "LVL. {x}" with the weapon's minimum level while locked, the "Equipped"
// text in upper case, "READY" when owned, else "Buy" (all looked up by key).
// The equipped and ready frames follow the same states. Main thread only.

#include <memory>

#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "game/economy/upgrades/SelectionButton.h"
#include "game/player/weapons/WeaponData.h"

class WeaponUpgradeButton : public SelectionButton {
public:
    using Weapon = std::shared_ptr<Models::WeaponData>;

    /// Keeps the weapon and shows its name, picture and lock.
    void InitializeVisuals(const Weapon& weapon);
    /// The base states, then (with a weapon) the state label and the frames.
    void SetButtonState(bool isSelected) override;
    void SetFrames(bool isSelected, bool isEquipped, bool isPurchased);
    [[nodiscard]] const Weapon& GetData() const { return _data; }
    void SetData(Weapon weapon) { _data = std::move(weapon); }

    /// The label of `weapon` by the rules above.
    [[nodiscard]] static std::string StateText(const Models::WeaponData& weapon, bool isEquipped);

    void Describe(engine::Describer& d) override;

    engine::Ref<engine::ui::Image> Icon;
    engine::Ref<engine::ui::Text> Name;
    /// Left to the layout; the code never drives it.
    engine::Ref<engine::GameObject> NotActiveImage;
    engine::Ref<engine::GameObject> Equiped;
    engine::Ref<engine::GameObject> Lock;
    engine::Ref<engine::ui::Text> SelectedText;
    engine::Ref<engine::GameObject> Ready;

private:
    Weapon _data;
};
