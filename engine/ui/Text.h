#pragma once
// Texts. `Text` holds a string, a font, a size and a colour. `RichText` reads
// inline tags: "<link=\"id\">...</link>" marks a link, other tags
// ("<b>", "<color=#f00>", ...) are style and are dropped from the shown text.
// Headless there is no glyph layout, so link hit tests use a fixed model:
// every character advances fontSize / 2, lines are fontSize * 1.2 high, text
// starts at the top-left of the rectangle and breaks at "\n" and at the
// rectangle's width.

#include <string>
#include <vector>

#include "engine/ui/Graphic.h"

namespace engine::ui {

class Text : public Graphic {
public:
    [[nodiscard]] const std::string& text() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }
    [[nodiscard]] const Ref<Font>& font() const { return font_; }
    void SetFont(Ref<Font> font) { font_ = std::move(font); }
    [[nodiscard]] float fontSize() const { return fontSize_; }
    void SetFontSize(float size) { fontSize_ = size; }

    void Describe(Describer& d) override;

protected:
    std::string text_;
    Ref<Font> font_;
    float fontSize_ = 36.0f;
};

class RichText final : public Text {
public:
    struct Link {
        std::string id;
        std::string text;
        int firstCharacter = 0;  // index into parsedText()
        int length = 0;
    };

    /// The text without tags.
    [[nodiscard]] std::string parsedText() const;
    [[nodiscard]] std::vector<Link> links() const;
    /// Index into links() of the link under a screen point; -1 when none.
    [[nodiscard]] int FindIntersectingLink(Vector2 screenPoint) const;
    [[nodiscard]] bool richText() const { return richText_; }
    void SetRichText(bool value) { richText_ = value; }

    void Describe(Describer& d) override;

private:
    struct Parsed {
        std::string text;
        std::vector<Link> links;
    };
    [[nodiscard]] Parsed Parse() const;

    bool richText_ = true;
};

}  // namespace engine::ui
