#pragma once
// The start-up configuration asset ("Config/GameConfig"). Only the fields
// the player-data manager reads are here so far: where its record is kept and
// whether every change saves at once.

#include <array>
#include <cstdint>

#include "engine/core/Asset.h"
#include "engine/core/Enum.h"

namespace QuorvaleGames::GameUtilities {

/// Where the start-up player record is kept.
enum class DataType : std::int32_t { Preferences = 0, PersistentData = 1 };
constexpr auto EnumNames(DataType) {
    using E = engine::EnumEntry<DataType>;
    return std::array{E{DataType::Preferences, "Preferences"},
                      E{DataType::PersistentData, "PersistentData"}};
}

class GameConfig : public engine::Asset {
public:
    DataType dataType = DataType::Preferences;
    /// Save the player record on every change (else on the global save event).
    bool AutoSave = false;

    void Describe(engine::Describer& d) override {
        d.Field("DataType", dataType).Field("AutoSave", AutoSave);
    }
};

}  // namespace QuorvaleGames::GameUtilities
