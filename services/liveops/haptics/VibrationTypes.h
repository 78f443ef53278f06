#pragma once
// The haptic kinds the haptics module plays: six tap strengths and three
// named patterns. The game names them when it asks VibrationManager for one.

#include <array>

#include "engine/core/Enum.h"

namespace QuorvaleGames::VibrationModule {

enum class VibrationType { Soft = 0, Selection = 1, Light = 2, Medium = 3, Rigid = 4, Heavy = 5 };
constexpr auto EnumNames(VibrationType) {
    using E = engine::EnumEntry<VibrationType>;
    return std::array{E{VibrationType::Soft, "Soft"},   E{VibrationType::Selection, "Selection"},
                      E{VibrationType::Light, "Light"}, E{VibrationType::Medium, "Medium"},
                      E{VibrationType::Rigid, "Rigid"}, E{VibrationType::Heavy, "Heavy"}};
}

enum class VibrationPreset { Warning = 0, Error = 1, Success = 2 };
constexpr auto EnumNames(VibrationPreset) {
    using E = engine::EnumEntry<VibrationPreset>;
    return std::array{E{VibrationPreset::Warning, "Warning"}, E{VibrationPreset::Error, "Error"},
                      E{VibrationPreset::Success, "Success"}};
}

}  // namespace QuorvaleGames::VibrationModule
