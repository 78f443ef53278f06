#pragma once
// Easing curves: the standard set by enum (numbered as the engine's tween
// data stores them: 0 unset, 1 linear, ...), with a name table so scene data
// may name them, plus custom curves given as a function. Every curve maps
// normalised time 0..1 to a progress that is 0 at 0 and 1 at 1; back and
// elastic curves leave 0..1 in between.

#include <array>
#include <functional>

#include "engine/core/Enum.h"

namespace engine {

enum class Ease {
    Unset = 0,  // the default ease (OutQuad)
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
};

/// A custom curve: normalised time in, progress out.
using EaseFunction = std::function<float(float)>;

inline constexpr Ease kDefaultEase = Ease::OutQuad;
/// Overshoot of the back curves.
inline constexpr float kDefaultOvershoot = 1.70158f;
/// Amplitude of the elastic curves.
inline constexpr float kDefaultElasticAmplitude = 1.0f;

/// Progress of `ease` at normalised time `t` with the standard parameters.
[[nodiscard]] float EaseEvaluate(Ease ease, float t);
/// With explicit parameters: `overshootOrAmplitude` is the back curves'
/// overshoot or the elastic curves' amplitude (below 1 reads as 1); `period`
/// is the elastic period (0 or less: the standard 0.3, 0.45 for InOutElastic).
[[nodiscard]] float EaseEvaluate(Ease ease, float t, float overshootOrAmplitude, float period);

constexpr auto EnumNames(Ease) {
    using E = Ease;
    return std::array{
        EnumEntry<E>{E::Unset, "Unset"},           EnumEntry<E>{E::Linear, "Linear"},
        EnumEntry<E>{E::InSine, "InSine"},         EnumEntry<E>{E::OutSine, "OutSine"},
        EnumEntry<E>{E::InOutSine, "InOutSine"},   EnumEntry<E>{E::InQuad, "InQuad"},
        EnumEntry<E>{E::OutQuad, "OutQuad"},       EnumEntry<E>{E::InOutQuad, "InOutQuad"},
        EnumEntry<E>{E::InCubic, "InCubic"},       EnumEntry<E>{E::OutCubic, "OutCubic"},
        EnumEntry<E>{E::InOutCubic, "InOutCubic"}, EnumEntry<E>{E::InQuart, "InQuart"},
        EnumEntry<E>{E::OutQuart, "OutQuart"},     EnumEntry<E>{E::InOutQuart, "InOutQuart"},
        EnumEntry<E>{E::InQuint, "InQuint"},       EnumEntry<E>{E::OutQuint, "OutQuint"},
        EnumEntry<E>{E::InOutQuint, "InOutQuint"}, EnumEntry<E>{E::InExpo, "InExpo"},
        EnumEntry<E>{E::OutExpo, "OutExpo"},       EnumEntry<E>{E::InOutExpo, "InOutExpo"},
        EnumEntry<E>{E::InCirc, "InCirc"},         EnumEntry<E>{E::OutCirc, "OutCirc"},
        EnumEntry<E>{E::InOutCirc, "InOutCirc"},   EnumEntry<E>{E::InElastic, "InElastic"},
        EnumEntry<E>{E::OutElastic, "OutElastic"}, EnumEntry<E>{E::InOutElastic, "InOutElastic"},
        EnumEntry<E>{E::InBack, "InBack"},         EnumEntry<E>{E::OutBack, "OutBack"},
        EnumEntry<E>{E::InOutBack, "InOutBack"},   EnumEntry<E>{E::InBounce, "InBounce"},
        EnumEntry<E>{E::OutBounce, "OutBounce"},   EnumEntry<E>{E::InOutBounce, "InOutBounce"},
    };
}

}  // namespace engine
