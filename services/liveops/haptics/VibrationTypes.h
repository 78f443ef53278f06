#pragma once
// The haptic kinds the haptics module plays (six tap strengths, three named
// patterns, timed sequences of taps) and the platform constants it maps them
// to. The Android values are the platform's published constants and pass to
// it unchanged.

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

/// One step of a sequence: a tap, `Delay` seconds after the previous step
/// (the first step's delay counts from the call).
struct VibrationSequence {
    ::QuorvaleGames::VibrationModule::VibrationType VibrationType =
        ::QuorvaleGames::VibrationModule::VibrationType::Soft;
    float Delay = 0;
};

/// iOS impact feedback styles.
enum class ImpactFeedback { Soft = 0, Selection = 1, Light = 2, Medium = 3, Rigid = 4, Heavy = 5 };
/// iOS notification feedback styles.
enum class NotificationFeedback { Warning = 0, Error = 1, Success = 2 };

/// Android predefined effects.
enum class VibrationEffectConstants {
    EFFECT_CLICK = 0,
    EFFECT_DOUBLE_CLICK = 1,
    EFFECT_TICK = 2,
    EFFECT_HEAVY_CLICK = 5
};

/// Android view haptic feedback keys.
enum class HapticFeedbackConstants {
    LONG_PRESS = 0,
    VIRTUAL_KEY = 1,
    CONTEXT_CLICK = 2,
    KEYBOARD_PRESS = 3,
    KEYBOARD_TAP = 3,
    CLOCK_TICK = 4,
    KEYBOARD_RELEASE = 7,
    VIRTUAL_KEY_RELEASE = 8,
    TEXT_HANDLE_MOVE = 9,
    GESTURE_START = 12,
    GESTURE_END = 13,
    CONFIRM = 16,
    REJECT = 17
};

}  // namespace QuorvaleGames::VibrationModule
