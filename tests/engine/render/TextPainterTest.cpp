/*
 * Draws text items onto small frames and checks whether ink appears: none without a font, some
 * with a fallback face or with malformed text. Hello() builds the item, Draw() puts it on a frame,
 * and Inked() counts the ids it left there, so the tests depend on ink being present and not on
 * glyph shapes.
 */
#include "engine/render/TextPainter.h"

#include <gtest/gtest.h>

#include "support/EngineTest.h"

namespace {

using engine::DrawUi;
using engine::TextPainter;

class TextPainterTest : public testing_support::EngineTest {
protected:
    /// "Hello" in white, 40 px, at the top left of a 200 x 100 frame.
    static DrawUi Hello() {
        DrawUi text;
        text.kind = DrawUi::Kind::Text;
        text.text = "Hello";
        text.fontSize = 40;
        // Inked() looks for this same id, so the two numbers must change together.
        text.objectId = 9;
        // From the bottom left clockwise with y pointing up: 50 to 100 is the upper half of the
        // frame.
        text.corners = {engine::Vector2{0, 50}, {0, 100}, {200, 100}, {200, 50}};
        return text;
    }
    static int Inked(const engine::Frame& frame) {
        int count = 0;
        for (const int id : frame.ids()) count += id == 9;
        return count;
    }
};

TEST_F(TextPainterTest, WithoutItsFontATextIsLeftOutWithOneLineSayingWhy) {
    TextPainter missing("/no/such/font.ttf", "/no/such/bold.ttf");
    EXPECT_FALSE(missing.ready());
    // Both faces are missing, yet there is one line, and it names the regular one.
    EXPECT_EQ(logs.Count("Render: no font at /no/such/font.ttf (Debian package fonts-dejavu-core); "
                         "texts are not drawn."),
              1);
    engine::Frame frame(200, 100);
    frame.SetScreenSize({200, 100});
    missing.Draw(Hello(), frame, 0.25f);
    EXPECT_EQ(Inked(frame), 0);
    for (const auto byte : frame.rgba()) ASSERT_EQ(byte, 0);

    // With the package's font the same text is drawn; a missing bold face falls back to regular.
    TextPainter regularOnly(TextPainter::kRegularFont, "/no/such/bold.ttf");
    ASSERT_TRUE(regularOnly.ready());
    auto bold = Hello();
    bold.bold = true;
    // The frame is still blank from the failed draw, so all ink counted next comes from this call.
    regularOnly.Draw(bold, frame, 0.25f);
    EXPECT_GT(Inked(frame), 50);
    EXPECT_EQ(logs.Count("Render: no font at"), 1);
}

TEST_F(TextPainterTest, MultiByteTextAndBrokenBytesDrawWithoutHarm) {
    TextPainter painter;
    ASSERT_TRUE(painter.ready());
    // In UTF-8, C3 lacks its second byte, E2 82 lacks its third, and FF and FE never occur. The
    // "b" is a separate literal because the hex escape before it would take it in as another
    // digit.
    for (const char* text : {"Ünïcødé €", "\xC3", "\xE2\x82",
                             "a\xFF\xFE"
                             "b",
                             "line\nline\n\n"}) {
        // A new frame each round, so ink from an earlier text cannot satisfy the check.
        engine::Frame frame(200, 100);
        frame.SetScreenSize({200, 100});
        auto item = Hello();
        item.text = text;
        painter.Draw(item, frame, 0.25f);
        EXPECT_GT(Inked(frame), 0) << "a broken byte reads as the replacement mark: " << text;
    }
}

}  // namespace
