/*
 * Keeps the owned count of each equipment kind inside its data asset and mirrors it in the
 * preferences. GetDatas fills the counts when the manager awakes, purchases change them in memory,
 * and SetDatasToPref writes them all back. Queries go through Listed, which reports a kind without
 * data, so GetDatas has to run before any count is read.
 */
#include "game/economy/items/EquipmentManager.h"

#include "engine/core/Log.h"
#include "engine/core/Preferences.h"

namespace Equipment {

void EquipmentData::Describe(engine::Describer& d) {
    d.Field("Max", Max)
        .Field("MoneyCost", MoneyCost)
        .Field("PlasterCost", PlasterCost)
        .Field("Icon", Icon)
        .Field("Name", Name)
        .Field("Description", Description);
}

}  // namespace Equipment

namespace Managers {

namespace {
constexpr int kUnsavedCount = 1;
}

void EquipmentManager::GetDatas() {
    for (const auto& [kind, data] : EquipmentsList.Entries()) {
        // The saved count is taken as it is, even above Max; IsMaxedOut compares with >=, so such
        // a kind still reads as full.
        if (data) data->CurrentCount = engine::Preferences::GetInt(KeyOf(kind), kUnsavedCount);
    }
}

void EquipmentManager::SetDatasToPref() const {
    for (const auto& [kind, data] : EquipmentsList.Entries()) {
        if (data) engine::Preferences::SetInt(KeyOf(kind), data->CurrentCount);
    }
}

void EquipmentManager::PurchaseEquipment(Equipments_Enum kind) {
    // Looked up directly and not through Listed, so buying an unlisted kind logs no error.
    const auto* entry = EquipmentsList.Find(kind);
    const auto data = entry ? *entry : nullptr;
    if (data && !data->IsMaxedOut()) {
        // Both price events go out before the count rises, so listeners still see the old count.
        // With Max 3, MoneyCost 10 and 2 owned, they receive -10 money, then the plaster price,
        // and the count becomes 3; a further call raises nothing.
        EquipmentPurchased().Invoke(Resources_Enum::Money, -data->MoneyCost);
        EquipmentPurchased().Invoke(Resources_Enum::Plaster, -data->PlasterCost);
        ++data->CurrentCount;
    }
    SetDatasToPref();
}

bool EquipmentManager::IsMaxedOut(Equipments_Enum kind) const {
    const auto data = Listed(kind);
    return data && data->IsMaxedOut();
}

int EquipmentManager::GetCount(Equipments_Enum kind) const {
    const auto data = Listed(kind);
    return data ? data->CurrentCount : 0;
}

std::shared_ptr<Equipment::EquipmentData> EquipmentManager::GetData(Equipments_Enum kind) const {
    return Listed(kind);
}

std::shared_ptr<Equipment::EquipmentData> EquipmentManager::Listed(Equipments_Enum kind) const {
    const auto* data = EquipmentsList.Find(kind);
    // Two cases give null: the kind has no entry, or its entry holds no asset.
    if (data && *data) return *data;
    engine::Log(engine::LogType::Error, "No equipment data for " + engine::EnumToString(kind),
                "EquipmentManager");
    return nullptr;
}

std::string EquipmentManager::KeyOf(Equipments_Enum kind) {
    // The member's name is part of the key, as in "Equipment_Count_MedKit", so renaming it in
    // EnumNames would lose the saved count.
    return "Equipment_Count_" + engine::EnumToString(kind);
}

void EquipmentManager::Describe(engine::Describer& d) {
    d.Field("EquipmentsList", EquipmentsList);
}

}  // namespace Managers
