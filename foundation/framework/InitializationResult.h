#pragma once
// The result of starting a module, service or asynchronous single instance,
// printed by member name in log lines and analytics.

#include <array>
#include <cstdint>

#include "engine/core/Enum.h"

namespace QuorvaleGames::Rigwright {

enum class InitializationResult : std::int32_t { Initialized = 0, FailedToInitialize = 1 };

constexpr auto EnumNames(InitializationResult) {
    using E = engine::EnumEntry<InitializationResult>;
    return std::array{E{InitializationResult::Initialized, "Initialized"},
                      E{InitializationResult::FailedToInitialize, "FailedToInitialize"}};
}

}  // namespace QuorvaleGames::Rigwright
