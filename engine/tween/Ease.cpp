/*
 * Maps a progress value t to an eased one through a single switch over the curve type. The short
 * overload fills in default parameters and forwards to the full one, which computes simple curves
 * in place and hands elastic, back and bounce to helpers. `param` is the amplitude for elastic
 * curves and the overshoot for back curves; the rest ignore it, and only elastic reads `period`.
 * In general t is not clamped, so callers are expected to pass 0 to 1.
 */
#include "engine/tween/Ease.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kTwoPi = 2.0f * kPi;

float OutBounce(float t) {
    constexpr float n1 = 7.5625f, d1 = 2.75f;
    if (t < 1.0f / d1) return n1 * t * t;
    if (t < 2.0f / d1) {
        t -= 1.5f / d1;
        return n1 * t * t + 0.75f;
    }
    if (t < 2.5f / d1) {
        t -= 2.25f / d1;
        return n1 * t * t + 0.9375f;
    }
    t -= 2.625f / d1;
    return n1 * t * t + 0.984375f;
}

// Elastic oscillation phase shift for amplitude a and period p.
float ElasticShift(float& a, float p) {
    // asin(1 / a) needs a >= 1, so a smaller amplitude is raised in the caller's variable too. The
    // shift makes a * sin(s * 2pi / p) equal 1, which is what lets the curves join their end
    // values without a jump.
    if (a < 1.0f) {
        a = 1.0f;
        return p / 4.0f;
    }
    return p / kTwoPi * std::asin(1.0f / a);
}

float Elastic(Ease ease, float t, float a, float p) {
    // The decaying power never reaches zero, so the ends are returned exactly.
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    if (ease == Ease::InOutElastic) {
        // A period of zero or less selects the default, 0.45 here and 0.3 for the one-sided
        // curves.
        if (p <= 0.0f) p = 0.3f * 1.5f;
        const float s = ElasticShift(a, p);
        const float u = t * 2.0f - 1.0f;
        // u runs from -1 to 1, growing in the first half and decaying in the second. Both give 0.5
        // at u = 0.
        if (u < 0.0f) return -0.5f * a * std::pow(2.0f, 10.0f * u) * std::sin((u - s) * kTwoPi / p);
        return a * std::pow(2.0f, -10.0f * u) * std::sin((u - s) * kTwoPi / p) * 0.5f + 1.0f;
    }
    if (p <= 0.0f) p = 0.3f;
    const float s = ElasticShift(a, p);
    if (ease == Ease::InElastic) {
        const float u = t - 1.0f;
        return -(a * std::pow(2.0f, 10.0f * u) * std::sin((u - s) * kTwoPi / p));
    }
    // Overshoots by design: with a = 1, p = 0.3 and t = 0.15 the sine is 1 and the result is 1 +
    // 2^-1.5, about 1.35.
    return a * std::pow(2.0f, -10.0f * t) * std::sin((t - s) * kTwoPi / p) + 1.0f;
}

float Back(Ease ease, float t, float s) {
    // Dips below 0 before rising: with s = 1, t = 0.25 gives 0.0625 * (0.5 - 1) = -0.031. An s of
    // 0 leaves a plain cubic.
    if (ease == Ease::InBack) return t * t * ((s + 1.0f) * t - s);
    if (ease == Ease::OutBack) {
        const float u = t - 1.0f;
        return u * u * ((s + 1.0f) * u + s) + 1.0f;
    }
    // Each half is drawn at half height, so the overshoot is enlarged for this curve; the halves
    // meet at 0.5 whatever c is.
    const float c = s * 1.525f;
    const float u = t * 2.0f;
    if (u < 1.0f) return 0.5f * (u * u * ((c + 1.0f) * u - c));
    const float v = u - 2.0f;
    return 0.5f * (v * v * ((c + 1.0f) * v + c) + 2.0f);
}

}  // namespace

float EaseEvaluate(Ease ease, float t) {
    const bool elastic =
        ease == Ease::InElastic || ease == Ease::OutElastic || ease == Ease::InOutElastic;
    // The period of 0 makes Elastic() choose its own default.
    return EaseEvaluate(ease, t, elastic ? kDefaultElasticAmplitude : kDefaultOvershoot, 0.0f);
}

float EaseEvaluate(Ease ease, float t, float param, float period) {
    switch (ease) {
        case Ease::Unset:
            // Recurses once with the same parameters, so kDefaultEase must not itself be Unset.
            return EaseEvaluate(kDefaultEase, t, param, period);
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1.0f - std::cos(t * kPi / 2.0f);
        case Ease::OutSine:
            return std::sin(t * kPi / 2.0f);
        case Ease::InOutSine:
            return -0.5f * (std::cos(kPi * t) - 1.0f);
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return t * (2.0f - t);
        case Ease::InOutQuad:
            // The second half mirrors the first, as in the other in-out powers: t = 0.75 gives 1 -
            // 0.5^2 / 2 = 0.875.
            return t < 0.5f ? 2.0f * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 2.0f) / 2.0f;
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic:
            return 1.0f - std::pow(1.0f - t, 3.0f);
        case Ease::InOutCubic:
            return t < 0.5f ? 4.0f * t * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 3.0f) / 2.0f;
        case Ease::InQuart:
            return t * t * t * t;
        case Ease::OutQuart:
            return 1.0f - std::pow(1.0f - t, 4.0f);
        case Ease::InOutQuart:
            return t < 0.5f ? 8.0f * t * t * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 4.0f) / 2.0f;
        case Ease::InQuint:
            return t * t * t * t * t;
        case Ease::OutQuint:
            return 1.0f - std::pow(1.0f - t, 5.0f);
        case Ease::InOutQuint:
            return t < 0.5f ? 16.0f * t * t * t * t * t
                            : 1.0f - std::pow(-2.0f * t + 2.0f, 5.0f) / 2.0f;
        case Ease::InExpo:
            // Without the guard, t = 0 would give 2^-10, about 0.001, instead of 0.
            return t <= 0.0f ? 0.0f : std::pow(2.0f, 10.0f * t - 10.0f);
        case Ease::OutExpo:
            return t >= 1.0f ? 1.0f : 1.0f - std::pow(2.0f, -10.0f * t);
        case Ease::InOutExpo:
            if (t <= 0.0f) return 0.0f;
            if (t >= 1.0f) return 1.0f;
            return t < 0.5f ? std::pow(2.0f, 20.0f * t - 10.0f) / 2.0f
                            : (2.0f - std::pow(2.0f, -20.0f * t + 10.0f)) / 2.0f;
        case Ease::InCirc:
            // Keeps the root's argument from going negative, which would yield NaN when t strays
            // past 1.
            return 1.0f - std::sqrt(std::max(0.0f, 1.0f - t * t));
        case Ease::OutCirc:
            return std::sqrt(std::max(0.0f, 1.0f - (t - 1.0f) * (t - 1.0f)));
        case Ease::InOutCirc:
            return t < 0.5f ? (1.0f - std::sqrt(std::max(0.0f, 1.0f - 4.0f * t * t))) / 2.0f
                            : (std::sqrt(std::max(0.0f, 1.0f - std::pow(-2.0f * t + 2.0f, 2.0f))) +
                               1.0f) /
                                  2.0f;
        case Ease::InElastic:
        case Ease::OutElastic:
        case Ease::InOutElastic:
            return Elastic(ease, t, param, period);
        case Ease::InBack:
        case Ease::OutBack:
        case Ease::InOutBack:
            return Back(ease, t, param);
        case Ease::InBounce:
            // An in-bounce is the out-bounce turned half a turn: time and value both run
            // backwards.
            return 1.0f - OutBounce(1.0f - t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            // Each half squeezes a full bounce into half the time and height: t = 0.25 gives (1 -
            // 0.7656) / 2 = 0.117.
            return t < 0.5f ? (1.0f - OutBounce(1.0f - 2.0f * t)) / 2.0f
                            : (1.0f + OutBounce(2.0f * t - 1.0f)) / 2.0f;
    }
    // Reached only by a value matching no case, which then behaves as linear.
    return t;
}

}  // namespace engine
