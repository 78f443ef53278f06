#pragma once
// The enumerations every enemy Part shares: the behaviour states, the enemy
// kinds (which fire, which wear armour), the level class that picks the
// health and damage tables, and the cover pose and movement of a spawner.

#include "engine/core/Enum.h"

namespace Controller {

/// `Sprint` is never entered.
enum class EnemyStates { Idle = 0, Walk = 1, OnFire = 2, Sprint = 3, Reloading = 4, Covering = 5 };
constexpr auto EnumNames(EnemyStates) {
    using S = EnemyStates;
    using E = engine::EnumEntry<S>;
    return std::array{E{S::Idle, "Idle"},           E{S::Walk, "Walk"},
                      E{S::OnFire, "OnFire"},       E{S::Sprint, "Sprint"},
                      E{S::Reloading, "Reloading"}, E{S::Covering, "Covering"}};
}

/// `CowardEnemy` never fires; `ArmoredEnemy` wears a helmet and body armour.
enum class EnemyType { RifleEnemy = 0, RocketEnemy = 1, CowardEnemy = 2, ArmoredEnemy = 3 };
constexpr auto EnumNames(EnemyType) {
    using T = EnemyType;
    using E = engine::EnumEntry<T>;
    return std::array{E{T::RifleEnemy, "RifleEnemy"}, E{T::RocketEnemy, "RocketEnemy"},
                      E{T::CowardEnemy, "CowardEnemy"}, E{T::ArmoredEnemy, "ArmoredEnemy"}};
}

/// The class whose level table gives an enemy its health and shot damage.
enum class EnemyLevelType { Basic = 0, Advanced = 1, Armored = 2 };
constexpr auto EnumNames(EnemyLevelType) {
    using T = EnemyLevelType;
    using E = engine::EnumEntry<T>;
    return std::array{E{T::Basic, "Basic"}, E{T::Advanced, "Advanced"}, E{T::Armored, "Armored"}};
}

/// The cover pose, sent to the enemy's animator as the float "CoverState".
enum class TakeCoverType { HighRight = 0, HighLeft = 1, LowRight = 2, LowLeft = 3 };
constexpr auto EnumNames(TakeCoverType) {
    using T = TakeCoverType;
    using E = engine::EnumEntry<T>;
    return std::array{E{T::HighRight, "HighRight"}, E{T::HighLeft, "HighLeft"},
                      E{T::LowRight, "LowRight"}, E{T::LowLeft, "LowLeft"}};
}

enum class CoverMovementType { Run = 0, Crouch = 1 };
constexpr auto EnumNames(CoverMovementType) {
    using T = CoverMovementType;
    using E = engine::EnumEntry<T>;
    return std::array{E{T::Run, "Run"}, E{T::Crouch, "Crouch"}};
}

}  // namespace Controller
