/*
 * Checks colour arithmetic, byte and HSV conversion, and rectangle geometry against hand-computed
 * values. Most checks call one operation directly, while several small tables run one expectation
 * over many inputs and stream the input so a failing row can be identified. The tests share no
 * state. Values without a built-in stream form reach GoogleTest through the printers in
 * MathPrinters.h.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "MathPrinters.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"

namespace engine {
namespace {

TEST(ColorTest, ChannelsStayUnclampedUntilConvertedToBytes) {
    const Color bright = Color::white() * 2.0f;
    EXPECT_EQ(bright.r, 2.0f);
    EXPECT_EQ(bright.a, 2.0f);
    EXPECT_EQ((Color{0.5f, 0.2f, 0.1f}).a, 1.0f);                  // three channels: opaque
    // A t of 5 clamps to 1, so the result is the end colour itself, channels of 2 included.
    EXPECT_EQ(Color::Lerp(Color::black(), bright, 5.0f), bright);  // t clamped, channels not
    EXPECT_EQ(Color::LerpUnclamped(Color::black(), Color::white(), 2.0f).g, 2.0f);
    // The product is taken channel by channel: red (1, 0, 0, 1) times gray (0.5, 0.5, 0.5, 1).
    EXPECT_EQ(Color::red() * Color::gray(), (Color{0.5f, 0.0f, 0.0f, 1.0f}));
    EXPECT_EQ(Color::clear().a, 0.0f);
    EXPECT_EQ(Color::grey(), Color::gray());
    EXPECT_EQ(Color::yellow().ToColor32(), (Color32{255, 235, 4, 255}));

    struct Case {
        float channel;
        std::uint8_t byte;
    };
    // Bytes round to nearest after clamping: 0.5 * 255 = 127.5 gives 128, and 0.25 * 255 = 63.75
    // gives 64. NaN needs a defined result because casting it straight to an integer is undefined
    // behaviour.
    const Case cases[] = {{0.0f, 0},  {1.0f, 255},   {2.0f, 255},
                          {-0.5f, 0}, {0.5f, 128},   {0.25f, 64},
                          {0.1f, 26}, {0.999f, 255}, {std::numeric_limits<float>::quiet_NaN(), 0}};
    for (const Case& c : cases) {
        EXPECT_EQ((Color{c.channel, 0.0f, 0.0f, 1.0f}).ToColor32().r, c.byte) << c.channel;
    }
    const Color32 bytes{51, 102, 153, 204};
    EXPECT_EQ(Color(bytes), (Color{0.2f, 0.4f, 0.6f, 0.8f}));
    EXPECT_EQ(Color(bytes).ToColor32(), bytes);
    // Byte interpolation truncates, so 127.5 becomes 127 here although ToColor32 turns the same
    // value into 128.
    EXPECT_EQ(Color32::Lerp({0, 0, 0, 0}, {255, 255, 255, 255}, 0.5f),
              (Color32{127, 127, 127, 127}));
    // Extrapolation reaches 400, which must saturate; wrapping in a byte would give 144.
    EXPECT_EQ(Color32::LerpUnclamped({0, 0, 0, 0}, {200, 200, 200, 200}, 2.0f).r, 255);
}

TEST(ColorTest, HsvRoundTripsAndHonoursHdr) {
    struct Case {
        Color rgb;
        float h;
        float s;
        float v;
    };
    // Hue is a fraction of a full turn. For (0.2, 0.4, 0.6) the maximum is 0.6 and the spread 0.4,
    // so s = 0.4 / 0.6 and h = (4 + (0.2 - 0.4) / 0.4) / 6 = 7/12. Greys have no hue and report 0.
    const Case cases[] = {{Color::red(), 0.0f, 1.0f, 1.0f},
                          {Color::green(), 1.0f / 3.0f, 1.0f, 1.0f},
                          {Color::blue(), 2.0f / 3.0f, 1.0f, 1.0f},
                          {Color::magenta(), 5.0f / 6.0f, 1.0f, 1.0f},
                          {Color::gray(), 0.0f, 0.0f, 0.5f},
                          {Color::black(), 0.0f, 0.0f, 0.0f},
                          {{0.2f, 0.4f, 0.6f}, 7.0f / 12.0f, 2.0f / 3.0f, 0.6f}};
    for (const Case& c : cases) {
        // Starting at -1, outside the expected values, exposes an output that was never written.
        float h = -1.0f, s = -1.0f, v = -1.0f;
        Color::RGBToHSV(c.rgb, h, s, v);
        EXPECT_NEAR(h, c.h, 1e-5f) << c.rgb.ToString();
        EXPECT_NEAR(s, c.s, 1e-5f) << c.rgb.ToString();
        EXPECT_NEAR(v, c.v, 1e-5f) << c.rgb.ToString();
        EXPECT_EQ(Color::HSVToRGB(c.h, c.s, c.v), c.rgb) << c.rgb.ToString();
    }
    EXPECT_EQ(Color::HSVToRGB(1.0f, 1.0f, 1.0f), Color::red());  // hue wraps
    EXPECT_EQ(Color::HSVToRGB(0.0f, 0.0f, 2.0f), (Color{2, 2, 2}));
    EXPECT_EQ(Color::HSVToRGB(0.0f, 0.0f, 2.0f, false), Color::white());
}

TEST(RectTest, EdgesContainmentAndOverlap) {
    const Rect r{10, 20, 30, 40};
    EXPECT_EQ(r.xMax(), 40.0f);
    EXPECT_EQ(r.yMax(), 60.0f);
    EXPECT_EQ(r.center(), (Vector2{25, 40}));
    EXPECT_EQ(r.size(), (Vector2{30, 40}));
    EXPECT_EQ(Rect::MinMaxRect(10, 20, 40, 60), r);

    struct Case {
        Vector2 point;
        bool inside;
    };
    // Minimum edges are inside and maximum edges outside, so rectangles that share an edge do not
    // both claim a point on it.
    const Case cases[] = {{{10, 20}, true},  {{39.99f, 59.99f}, true}, {{40, 30}, false},
                          {{20, 60}, false}, {{9.99f, 30}, false},     {{25, 40}, true}};
    for (const Case& c : cases) {
        EXPECT_EQ(r.Contains(c.point), c.inside) << testing::PrintToString(c.point);
    }
    // Same area as r, described from the opposite corner: 40 - 30 = 10 and 60 - 40 = 20. Negative
    // sizes match only when the extra argument allows inversion.
    const Rect inverted{40, 60, -30, -40};
    EXPECT_FALSE(inverted.Contains({25, 40}));
    EXPECT_TRUE(inverted.Contains({25, 40}, true));

    EXPECT_TRUE(r.Overlaps({35, 55, 10, 10}));
    EXPECT_FALSE(r.Overlaps({40, 20, 10, 10}));  // touching edges only
    EXPECT_FALSE(r.Overlaps(inverted));
    EXPECT_TRUE(r.Overlaps(inverted, true));

    Rect edited = r;
    // Moving the left edge keeps the right edge at 40, so the width grows from 30 to 40.
    edited.SetXMin(0);
    EXPECT_EQ(edited.xMax(), 40.0f);
    EXPECT_EQ(edited.width, 40.0f);
    edited.SetCenter({0, 0});
    EXPECT_EQ(edited.xMin(), -20.0f);
    // x gives (25 - 10) / 30 = 0.5; y gives (80 - 20) / 40 = 1.5, which clamps to 1.
    EXPECT_EQ(r.PointToNormalized({25, 80}), (Vector2{0.5f, 1.0f}));
    EXPECT_EQ(r.NormalizedToPoint({0.5f, 0.5f}), r.center());
}

}  // namespace
}  // namespace engine
