#pragma once
// Severity of a log entry and threshold of a logger. A higher value is more
// severe; Off silences a logger, Fatal included.

#include <array>
#include <cstdint>

#include "engine/core/Enum.h"

namespace QuorvaleGames::Utilities {

enum class LogLevel : std::uint8_t { Debug = 0, Info = 1, Warn = 2, Error = 3, Fatal = 4, Off = 5 };

constexpr auto EnumNames(LogLevel) {
    using E = engine::EnumEntry<LogLevel>;
    return std::array{E{LogLevel::Debug, "Debug"}, E{LogLevel::Info, "Info"},
                      E{LogLevel::Warn, "Warn"},   E{LogLevel::Error, "Error"},
                      E{LogLevel::Fatal, "Fatal"}, E{LogLevel::Off, "Off"}};
}

}  // namespace QuorvaleGames::Utilities
