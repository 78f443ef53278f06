#pragma once
// TextPainter: draws UI texts into a Frame with FreeType, in the DejaVu fonts
// of the Debian package fonts-dejavu-core at their Debian path. Layout keeps
// the headless text model: text starts at the top left of its rectangle,
// lines are fontSize * 1.2 apart and break at "\n" and at the rectangle's
// width. Glyphs are rendered once per size and kept. Without the regular
// font file it logs one line and draws nothing (without the bold one, bold
// texts are drawn regular). Main thread only.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Frame.h"
#include "engine/render/SceneDrawList.h"

namespace engine {

class TextPainter {
public:
    /// The DejaVu fonts at their Debian paths.
    TextPainter() : TextPainter(kRegularFont, kBoldFont) {}
    TextPainter(const std::string& regularFont, const std::string& boldFont);
    ~TextPainter();
    TextPainter(const TextPainter&) = delete;
    TextPainter& operator=(const TextPainter&) = delete;

    /// Whether the font loaded (texts are drawn).
    [[nodiscard]] bool ready() const;
    /// Draws `text` (screen pixels) into `frame`, blended by alpha; pixels
    /// where the glyph coverage times alpha reaches `idAlpha` take its id.
    void Draw(const DrawUi& text, Frame& frame, float idAlpha);

    static constexpr const char* kRegularFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr const char* kBoldFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

private:
    struct Glyph {
        int width = 0, height = 0;
        int left = 0, top = 0;  // bitmap offset from the pen on the baseline
        float advance = 0;      // pixels
        std::vector<std::uint8_t> coverage;
    };
    struct Face;
    const Glyph& GlyphOf(Face& face, int pixelSize, char32_t code);

    struct Library;
    std::unique_ptr<Library> library_;
    std::unique_ptr<Face> regular_;
    std::unique_ptr<Face> bold_;
};

}  // namespace engine
