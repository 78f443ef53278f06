#pragma once
// The player's movement state and shot readiness, and the two enumerations
// every cover and weapon shares: weapon class and cover kind.

#include "engine/core/Enum.h"

namespace Controller {

/// Idle: stopped at a cover, aiming allowed. Walk: on the path or leaving a cover.
enum class PlayerState { Idle = 0, Walk = 1 };
constexpr auto EnumNames(PlayerState) {
    using E = engine::EnumEntry<PlayerState>;
    return std::array{E{PlayerState::Idle, "Idle"}, E{PlayerState::Walk, "Walk"}};
}

/// Two readiness bits: the scope camera has arrived (1), the aim animation
/// has reached its firing pose (2). The gun fires only with both.
enum class ShotState { ShotisNotReady = 0, FpsisReady = 1, ShotAnimisReady = 2, ShotisReady = 3 };
constexpr auto EnumNames(ShotState) {
    using E = engine::EnumEntry<ShotState>;
    return std::array{
        E{ShotState::ShotisNotReady, "ShotisNotReady"}, E{ShotState::FpsisReady, "FpsisReady"},
        E{ShotState::ShotAnimisReady, "ShotAnimisReady"}, E{ShotState::ShotisReady, "ShotisReady"}};
}
constexpr ShotState operator|(ShotState a, ShotState b) {
    return static_cast<ShotState>(static_cast<int>(a) | static_cast<int>(b));
}
[[nodiscard]] constexpr bool HasBits(ShotState value, ShotState bits) {
    return (static_cast<int>(value) & static_cast<int>(bits)) == static_cast<int>(bits);
}

}  // namespace Controller

namespace Enumerations {

enum class CoverWeapon { Sniper = 0, Pistol = 1, Rocket = 2 };
constexpr auto EnumNames(CoverWeapon) {
    using E = engine::EnumEntry<CoverWeapon>;
    return std::array{E{CoverWeapon::Sniper, "Sniper"}, E{CoverWeapon::Pistol, "Pistol"},
                      E{CoverWeapon::Rocket, "Rocket"}};
}

enum class CoverEnums { NonStop = 0, Stop = 1, Selection = 2, StopAndMove = 3 };
constexpr auto EnumNames(CoverEnums) {
    using E = engine::EnumEntry<CoverEnums>;
    return std::array{E{CoverEnums::NonStop, "NonStop"}, E{CoverEnums::Stop, "Stop"},
                      E{CoverEnums::Selection, "Selection"},
                      E{CoverEnums::StopAndMove, "StopAndMove"}};
}

}  // namespace Enumerations
