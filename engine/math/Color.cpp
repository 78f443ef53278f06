/*
 * Converts colours between float, 8-bit, HSV and text forms, and blends 8-bit colours. Two byte
 * conversions exist and are not interchangeable: ToColor32 rounds through ChannelToByte, while the
 * Color32 blends truncate through TruncatedByte. The HSV pair shares a hue circle cut into six
 * sectors, one direction choosing the sector by the dominant channel and the other rebuilding the
 * channels from it.
 */
#include "engine/math/Color.h"

#include <cmath>
#include <cstdio>

namespace engine {

namespace {

std::uint8_t ChannelToByte(float channel) {
    if (std::isnan(channel)) return 0;  // a corrupt channel reads as 0 rather than undefined
    // Clamping before scaling keeps the cast within a byte. 0.5 scales to 127.5 and rounds to the
    // even 128.
    return static_cast<std::uint8_t>(Mathf::Round(Mathf::Clamp01(channel) * 255.0f));
}

std::uint8_t TruncatedByte(float value) {
    // NaN would pass through Clamp unchanged, and casting it to an integer is undefined.
    if (std::isnan(value)) return 0;
    return static_cast<std::uint8_t>(Mathf::Clamp(value, 0.0f, 255.0f));
}

std::uint8_t LerpByte(std::uint8_t a, std::uint8_t b, float t) {
    // b - a is computed as int, so it can be negative: 200 to 100 at t 0.25 gives 175. Going from
    // 0 to 255 at 0.5 gives 127, as the half is cut off.
    return TruncatedByte(static_cast<float>(a) + static_cast<float>(b - a) * t);
}

}  // namespace

Color32 Color::ToColor32() const {
    return {ChannelToByte(r), ChannelToByte(g), ChannelToByte(b), ChannelToByte(a)};
}

Color::operator Color32() const {
    return ToColor32();
}

std::string Color::ToString() const {
    char text[128];
    std::snprintf(text, sizeof text, "RGBA(%.3f, %.3f, %.3f, %.3f)", static_cast<double>(r),
                  static_cast<double>(g), static_cast<double>(b), static_cast<double>(a));
    return text;
}

void Color::RGBToHSV(Color rgb, float& h, float& s, float& v) {
    const float maxChannel = rgb.maxColorComponent();
    const float minChannel = Mathf::Min(Mathf::Min(rgb.r, rgb.g), rgb.b);
    const float chroma = maxChannel - minChannel;
    v = maxChannel;
    // Black and greys have no hue, and leaving here keeps both divisions below away from zero.
    if (maxChannel <= 0.0f || chroma <= 0.0f) {
        h = 0.0f;
        s = 0.0f;
        return;
    }
    s = chroma / maxChannel;
    // Hue in sixths: which channel dominates picks the sector.
    float sixths;
    // Exact comparison works because the maximum is a copy of one channel. On a tie the earlier
    // branch wins: (1, 1, 0) takes the red one and gets hue 1/6.
    if (maxChannel == rgb.r) {
        sixths = (rgb.g - rgb.b) / chroma;
    } else if (maxChannel == rgb.g) {
        sixths = 2.0f + (rgb.b - rgb.r) / chroma;
    } else {
        sixths = 4.0f + (rgb.r - rgb.g) / chroma;
    }
    h = sixths / 6.0f;
    // Red with more blue than green comes out negative: (1, 0, 0.5) gives -0.5 sixths, which wraps
    // to about 0.917.
    if (h < 0.0f) h += 1.0f;
}

Color Color::HSVToRGB(float h, float s, float v, bool hdr) {
    Color result = white();
    if (s == 0.0f) {
        result = {v, v, v, 1.0f};
    } else if (v == 0.0f) {
        result = black();
    } else {
        // Subtracting the floor wraps hue, so 1.25 and -0.75 both act as 0.25.
        const float sixths = (h - std::floor(h)) * 6.0f;
        // A tiny negative hue can round up to exactly 6 sixths; the clamp keeps it in the last
        // sector, where a fraction of 1 yields the hue of red.
        const int sector = Mathf::Clamp(static_cast<int>(std::floor(sixths)), 0, 5);
        const float fraction = sixths - static_cast<float>(sector);
        // p is the lowest channel, q falls across the sector and t rises. Hue 0.25 with s and v at
        // 1 is sector 1, fraction 0.5, giving (0.5, 1, 0).
        const float p = v * (1.0f - s);
        const float q = v * (1.0f - s * fraction);
        const float t = v * (1.0f - s * (1.0f - fraction));
        switch (sector) {
            case 0:
                result = {v, t, p, 1.0f};
                break;
            case 1:
                result = {q, v, p, 1.0f};
                break;
            case 2:
                result = {p, v, t, 1.0f};
                break;
            case 3:
                result = {p, q, v, 1.0f};
                break;
            case 4:
                result = {t, p, v, 1.0f};
                break;
            default:
                result = {v, p, q, 1.0f};
                break;
        }
    }
    // Alpha needs no clamp, as every path above sets it to 1.
    if (!hdr) {
        result.r = Mathf::Clamp01(result.r);
        result.g = Mathf::Clamp01(result.g);
        result.b = Mathf::Clamp01(result.b);
    }
    return result;
}

std::string Color32::ToString() const {
    // The longest text, with four three-digit channels, has 24 characters and fits.
    char text[64];
    std::snprintf(text, sizeof text, "RGBA(%u, %u, %u, %u)", static_cast<unsigned>(r),
                  static_cast<unsigned>(g), static_cast<unsigned>(b), static_cast<unsigned>(a));
    return text;
}

Color32 Color32::Lerp(Color32 a, Color32 b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

// t may lie outside 0..1; a channel going from 100 to 200 at t 2 reaches 300 and is held at 255.
Color32 Color32::LerpUnclamped(Color32 a, Color32 b, float t) {
    return {LerpByte(a.r, b.r, t), LerpByte(a.g, b.g, t), LerpByte(a.b, b.b, t),
            LerpByte(a.a, b.a, t)};
}

}  // namespace engine
