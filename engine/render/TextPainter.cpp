/*
 * Decodes UTF-8 text, rasterises its characters through FreeType and blends them into a frame's
 * pixels while marking which object owns them. The constructor starts the library and opens the
 * fonts; a failure leaves null pointers that later calls check, so nothing throws for a missing
 * font. Draw() converts the item from screen to frame pixels, walks the string with a pen, and
 * gets each bitmap from GlyphOf(), which renders only on a cache miss.
 */
#include "engine/render/TextPainter.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/core/Log.h"

namespace engine {

struct TextPainter::Library {
    FT_Library handle = nullptr;
    ~Library() {
        if (handle) FT_Done_FreeType(handle);
    }
};

// One open font with its rendered glyphs, keyed by pixel size and code point. References into a
// std::map survive later insertions, so GlyphOf() can return one.
struct TextPainter::Face {
    FT_Face handle = nullptr;
    int pixelSize = 0;  // the size last set on the face
    std::map<std::pair<int, char32_t>, Glyph> glyphs;
    ~Face() {
        if (handle) FT_Done_Face(handle);
    }
};

namespace {

// One code point from UTF-8 at `i` (advanced); U+FFFD for a broken sequence.
char32_t NextCodePoint(const std::string& s, std::size_t& i) {
    // char may be signed, so bytes from 0x80 up would compare as negative without the cast.
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char lead = byte(i++);
    if (lead < 0x80) return lead;
    const int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
    // A lone continuation byte (0x80 to 0xBF) uses up just itself, and decoding resumes at the
    // next byte.
    if (extra < 0) return 0xFFFD;
    // Keeps the lead byte's payload: 5, 4 or 3 bits for 1, 2 or 3 following bytes. E2 82 AC starts
    // as 0x2, becomes 0x82, then 0x20AC, the euro sign.
    char32_t code = lead & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        // The offending byte is not consumed, so it is decoded afresh as the start of the next
        // character.
        if (i >= s.size() || (byte(i) & 0xC0) != 0x80) return 0xFFFD;
        code = (code << 6) | (byte(i++) & 0x3F);
    }
    return code;
}

}  // namespace

TextPainter::TextPainter(const std::string& regularFont, const std::string& boldFont)
    : library_(std::make_unique<Library>()) {
    if (FT_Init_FreeType(&library_->handle) != 0) {
        // A null handle keeps ~Library() from shutting down a library that never started.
        library_->handle = nullptr;
        LogWarning("Render: FreeType did not start; texts are not drawn.");
        return;
    }
    auto open = [&](const std::string& path) -> std::unique_ptr<Face> {
        std::error_code ec;
        // The error_code overload reports a failed lookup without throwing, so an unreadable path
        // counts as a missing font.
        if (!std::filesystem::exists(path, ec)) return nullptr;
        auto face = std::make_unique<Face>();
        if (FT_New_Face(library_->handle, path.c_str(), 0, &face->handle) != 0) return nullptr;
        return face;
    };
    regular_ = open(regularFont);
    bold_ = open(boldFont);
    if (!regular_)
        LogWarning("Render: no font at " + regularFont +
                   " (Debian package fonts-dejavu-core); texts are not drawn.");
}

// FT_Done_FreeType also discards the faces still open, so calling FT_Done_Face after it would
// touch freed memory.
TextPainter::~TextPainter() {
    // Faces close before the library that made them.
    regular_.reset();
    bold_.reset();
}

bool TextPainter::ready() const {
    return regular_ != nullptr;
}

const TextPainter::Glyph& TextPainter::GlyphOf(Face& face, int pixelSize, char32_t code) {
    const auto key = std::make_pair(pixelSize, code);
    if (const auto it = face.glyphs.find(key); it != face.glyphs.end()) return it->second;
    // The entry is stored before loading. If loading fails, it stays blank with zero advance and
    // is returned from then on without another attempt.
    Glyph& glyph = face.glyphs[key];
    if (face.pixelSize != pixelSize) {
        FT_Set_Pixel_Sizes(face.handle, 0, static_cast<FT_UInt>(pixelSize));
        face.pixelSize = pixelSize;
    }
    if (FT_Load_Char(face.handle, code, FT_LOAD_RENDER) != 0) return glyph;
    const FT_GlyphSlot slot = face.handle->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    glyph.width = static_cast<int>(bitmap.width);
    glyph.height = static_cast<int>(bitmap.rows);
    glyph.left = slot->bitmap_left;
    glyph.top = slot->bitmap_top;
    // FreeType gives advances in 1/64 pixel: 640 means 10 pixels.
    glyph.advance = static_cast<float>(slot->advance.x) / 64.0f;
    glyph.coverage.resize(static_cast<std::size_t>(glyph.width * glyph.height));
    // Copied because the next load overwrites the slot. FreeType's rows may be padded to `pitch`
    // bytes; packing them to `width` lets Draw() index by row * width + col.
    for (int row = 0; row < glyph.height; ++row)
        std::copy_n(bitmap.buffer + static_cast<std::ptrdiff_t>(row) * bitmap.pitch, glyph.width,
                    glyph.coverage.begin() + static_cast<std::ptrdiff_t>(row) * glyph.width);
    return glyph;
}

void TextPainter::Draw(const DrawUi& text, Frame& frame, float idAlpha) {
    Face* face = text.bold && bold_ ? bold_.get() : regular_.get();
    if (!face) return;
    const Vector2 screen = frame.screenSize();
    // Frame and screen may differ in size: a frame 960 wide for a screen 1920 wide gives sx = 0.5.
    const float sx = static_cast<float>(frame.width()) / screen.x;
    const float sy = static_cast<float>(frame.height()) / screen.y;
    const int pixelSize = static_cast<int>(std::lround(text.fontSize * sy));
    if (pixelSize < 1) return;
    const float left = text.corners[1].x * sx;
    // Screen y grows upward, frame rows grow downward. With a screen height of 1080, a top edge at
    // 1000 and sy = 0.5, the text starts at row 40.
    const float top = (screen.y - text.corners[1].y) * sy;
    const float width = (text.corners[2].x - text.corners[1].x) * sx;
    const float lineHeight = text.fontSize * 1.2f * sy;
    const float ascender = static_cast<float>(pixelSize) * 0.93f;  // DejaVu's ascent

    const float alpha = std::clamp(text.color.a, 0.0f, 1.0f);
    const float rgb[3] = {std::clamp(text.color.r, 0.0f, 1.0f) * 255.0f,
                          std::clamp(text.color.g, 0.0f, 1.0f) * 255.0f,
                          std::clamp(text.color.b, 0.0f, 1.0f) * 255.0f};
    const auto rgba = frame.mutableRgba();
    auto& ids = frame.mutableIds();
    const int fw = frame.width(), fh = frame.height();

    float penX = 0, baseline = top + ascender;
    for (std::size_t i = 0; i < text.text.size();) {
        const char32_t code = NextCodePoint(text.text, i);
        if (code == U'\n') {
            penX = 0;
            baseline += lineHeight;
            continue;
        }
        const Glyph& g = GlyphOf(*face, pixelSize, code);
        // Breaks between any two characters, not at words. Requiring penX > 0 places a glyph wider
        // than the rectangle on its own line instead of breaking forever before it.
        if (penX > 0 && penX + g.advance > width) {
            penX = 0;
            baseline += lineHeight;
        }
        const int ox = static_cast<int>(std::lround(left + penX)) + g.left;
        const int oy = static_cast<int>(std::lround(baseline)) - g.top;
        for (int row = 0; row < g.height; ++row) {
            const int y = oy + row;
            // Clips to the frame only; lines running below the text's rectangle are still drawn.
            if (y < 0 || y >= fh) continue;
            for (int col = 0; col < g.width; ++col) {
                const int x = ox + col;
                if (x < 0 || x >= fw) continue;
                const float a =
                    alpha *
                    static_cast<float>(g.coverage[static_cast<std::size_t>(row * g.width + col)]) /
                    255.0f;
                if (a <= 0.0f) continue;
                const std::size_t at = static_cast<std::size_t>(y) * static_cast<std::size_t>(fw) +
                                       static_cast<std::size_t>(x);
                std::uint8_t* p = &rgba[at * 4];
                // Blends the three colour bytes and leaves the fourth as it was. Colour 255 at a =
                // 0.5 over 100 gives 127.5 + 50, rounded to 178.
                for (int c = 0; c < 3; ++c)
                    p[c] = static_cast<std::uint8_t>(
                        std::lround(rgb[c] * a + static_cast<float>(p[c]) * (1.0f - a)));
                // Fainter edge pixels change colour but keep the id of whatever lies beneath.
                if (a >= idAlpha) ids[at] = text.objectId;
            }
        }
        penX += g.advance;
    }
}

}  // namespace engine
