#pragma once
// Consumable equipment (only the med kit so far): each kind's data asset
// carries its live count, loaded when the manager is created from
// "Equipment_Count_" + kind name (1 when unsaved) and saved after each
// purchase, each use and when the character screen's equipment panel closes.
// A purchase pays through EquipmentPurchased, which the resources manager
// applies; the caller checks that the resources suffice. Main thread only.

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Asset.h"
#include "engine/core/Enum.h"
#include "engine/ui/UiAssets.h"
#include "foundation/runtime/SerializableDictionary.h"
#include "foundation/utilities/SingletonBehaviour.h"
#include "game/economy/items/Resources_Enum.h"

namespace Managers {

enum class Equipments_Enum : std::int32_t { MedKit = 0 };

constexpr auto EnumNames(Equipments_Enum) {
    return std::array{engine::EnumEntry<Equipments_Enum>{Equipments_Enum::MedKit, "MedKit"}};
}

}  // namespace Managers

namespace Equipment {

/// One equipment kind: its limit, price, texts and the live owned count.
class EquipmentData : public engine::Asset {
public:
    [[nodiscard]] bool IsMaxedOut() const { return CurrentCount >= Max; }

    void Describe(engine::Describer& d) override;

    int Max = 3;
    /// Loaded at start and changed at run time; not authored.
    int CurrentCount = 0;
    int MoneyCost = 10;
    int PlasterCost = 0;
    std::shared_ptr<engine::ui::Sprite> Icon;
    /// Localisation keys.
    std::string Name;
    std::string Description;
};

}  // namespace Equipment

namespace Managers {

class EquipmentManager : public Utilities::SingletonBehaviour<EquipmentManager> {
public:
    // ---- counts ----
    /// Loads every listed kind's count (1 when unsaved).
    void GetDatas();
    /// Writes every listed kind's count.
    void SetDatasToPref() const;
    /// When the kind is listed and not maxed out: raises EquipmentPurchased
    /// with (Money, -MoneyCost) then (Plaster, -PlasterCost) and adds one.
    /// Saves every count in every case. Does not check the resources.
    void PurchaseEquipment(Equipments_Enum kind);

    // ---- queries (an unlisted kind logs an error and reads as none) ----
    [[nodiscard]] bool IsMaxedOut(Equipments_Enum kind) const;
    [[nodiscard]] int GetCount(Equipments_Enum kind) const;
    [[nodiscard]] std::shared_ptr<Equipment::EquipmentData> GetData(Equipments_Enum kind) const;
    /// "Equipment_Count_" + member name.
    [[nodiscard]] static std::string KeyOf(Equipments_Enum kind);

    /// The price of a purchase, applied by the resources manager.
    [[nodiscard]] static ResourceEvent& EquipmentPurchased() {
        return StaticResourceEvent<EquipmentManager>();
    }

    void Awake() override { GetDatas(); }
    void Describe(engine::Describer& d) override;

    /// Filled in the scene: each kind's data asset.
    foundation::SerializableDictionary<Equipments_Enum, std::shared_ptr<Equipment::EquipmentData>>
        EquipmentsList;

private:
    /// The listed data, or null (an unlisted kind or an empty entry).
    [[nodiscard]] std::shared_ptr<Equipment::EquipmentData> Listed(Equipments_Enum kind) const;
};

}  // namespace Managers
