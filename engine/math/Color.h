#pragma once
// Colours. Color holds float channels r, g, b, a that are NOT clamped: values above 1
// are valid (HDR, tints that brighten) and arithmetic may leave 0..1; only the
// conversion to Color32 and the non-HDR HSV conversion clamp. Color32 holds 8-bit
// channels. Equality of Color is approximate, as for Vector4; Color32's is exact.

#include <cstdint>
#include <string>

#include "engine/math/Mathf.h"
#include "engine/math/Vector4.h"

namespace engine {

struct Color32;

struct Color {
    float r;
    float g;
    float b;
    float a = 1.0f;  // Color{r, g, b} is opaque

    // --- Named colours -------------------------------------------------------------
    [[nodiscard]] static constexpr Color white() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
    [[nodiscard]] static constexpr Color black() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
    [[nodiscard]] static constexpr Color red() { return {1.0f, 0.0f, 0.0f, 1.0f}; }
    [[nodiscard]] static constexpr Color green() { return {0.0f, 1.0f, 0.0f, 1.0f}; }
    [[nodiscard]] static constexpr Color blue() { return {0.0f, 0.0f, 1.0f, 1.0f}; }
    /// The engine's yellow is slightly warm, not pure (1, 1, 0).
    [[nodiscard]] static constexpr Color yellow() {
        return {1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f};
    }
    [[nodiscard]] static constexpr Color cyan() { return {0.0f, 1.0f, 1.0f, 1.0f}; }
    [[nodiscard]] static constexpr Color magenta() { return {1.0f, 0.0f, 1.0f, 1.0f}; }
    [[nodiscard]] static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1.0f}; }
    [[nodiscard]] static constexpr Color grey() { return gray(); }
    [[nodiscard]] static constexpr Color clear() { return {0.0f, 0.0f, 0.0f, 0.0f}; }

    // --- Queries ---------------------------------------------------------------------
    /// Perceived brightness (0.299 r + 0.587 g + 0.114 b).
    [[nodiscard]] constexpr float grayscale() const { return 0.299f * r + 0.587f * g + 0.114f * b; }
    [[nodiscard]] constexpr float maxColorComponent() const {
        return Mathf::Max(Mathf::Max(r, g), b);
    }
    /// The same colour with another alpha.
    [[nodiscard]] constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    [[nodiscard]] explicit constexpr operator Vector4() const { return {r, g, b, a}; }
    [[nodiscard]] static constexpr Color FromVector4(Vector4 v) { return {v.x, v.y, v.z, v.w}; }
    /// Channels clamped to 0..1, scaled to 0..255 and rounded half to even.
    [[nodiscard]] Color32 ToColor32() const;
    [[nodiscard]] explicit operator Color32() const;
    /// "RGBA(r.rrr, g.ggg, b.bbb, a.aaa)", invariant culture.
    [[nodiscard]] std::string ToString() const;

    // --- Statics -----------------------------------------------------------------------
    /// t clamped to 0..1; the channels themselves are not clamped.
    [[nodiscard]] static constexpr Color Lerp(Color a, Color b, float t) {
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    [[nodiscard]] static constexpr Color LerpUnclamped(Color a, Color b, float t) {
        return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
                a.a + (b.a - a.a) * t};
    }
    /// Hue, saturation and value, each 0..1 (hue 0 is red; grey has hue and saturation 0).
    static void RGBToHSV(Color rgb, float& h, float& s, float& v);
    /// Opaque colour from hue, saturation and value; hue wraps. With hdr false the result
    /// is clamped to 0..1, otherwise a value above 1 gives channels above 1.
    [[nodiscard]] static Color HSVToRGB(float h, float s, float v, bool hdr = true);
};

// Component-wise arithmetic, alpha included.
[[nodiscard]] constexpr Color operator+(Color x, Color y) {
    return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a};
}
[[nodiscard]] constexpr Color operator-(Color x, Color y) {
    return {x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a};
}
[[nodiscard]] constexpr Color operator*(Color x, Color y) {
    return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a};
}
[[nodiscard]] constexpr Color operator*(Color c, float f) {
    return {c.r * f, c.g * f, c.b * f, c.a * f};
}
[[nodiscard]] constexpr Color operator*(float f, Color c) {
    return c * f;
}
[[nodiscard]] constexpr Color operator/(Color c, float f) {
    return {c.r / f, c.g / f, c.b / f, c.a / f};
}
constexpr Color& operator+=(Color& x, Color y) {
    return x = x + y;
}
constexpr Color& operator-=(Color& x, Color y) {
    return x = x - y;
}
constexpr Color& operator*=(Color& x, Color y) {
    return x = x * y;
}
constexpr Color& operator*=(Color& x, float f) {
    return x = x * f;
}
[[nodiscard]] constexpr bool operator==(Color x, Color y) {
    return static_cast<Vector4>(x) == static_cast<Vector4>(y);
}

struct Color32 {
    std::uint8_t r;
    std::uint8_t g;
    std::uint8_t b;
    std::uint8_t a = 255;

    /// Channels divided by 255.
    [[nodiscard]] constexpr Color ToColor() const {
        return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    }
    [[nodiscard]] constexpr operator Color() const { return ToColor(); }  // lossless: implicit
    /// "RGBA(r, g, b, a)".
    [[nodiscard]] std::string ToString() const;

    /// t clamped; channels truncated towards zero as the engine's byte conversion does
    /// (and, unclamped, held to 0..255).
    [[nodiscard]] static Color32 Lerp(Color32 a, Color32 b, float t);
    [[nodiscard]] static Color32 LerpUnclamped(Color32 a, Color32 b, float t);
};

[[nodiscard]] constexpr bool operator==(Color32 x, Color32 y) {
    return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
}

}  // namespace engine
