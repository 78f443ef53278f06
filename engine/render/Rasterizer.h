#pragma once
// Rasterizer: the CPU back end. Draws a SceneDrawList into a Frame at a
// resolution of its own (the whole screen scaled; give it the screen's aspect
// for square pixels): the background, then each renderer's box flat-shaded
// in its colour with a depth test, then the images of world-space canvases
// (depth-tested, blended), then the screen UI in draw order, blended by its
// alpha. A pixel takes a UI element's id where the element's alpha reaches
// kIdAlpha (what a person would see there). Texts are drawn with FreeType
// from the DejaVu font of the Debian package fonts-dejavu-core; without it
// texts are left out, with one log line. The scene is painted a row at a
// time (faces and world images are first cut into row spans, each row takes
// its spans in the order they were made), so each pixel sees the same steps
// as box by box and the buffers are written once. Costs nothing until Draw
// is called; keeps its buffers between frames. Main thread only.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/Frame.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/SceneDrawList.h"

namespace engine {

class TextPainter;

class Rasterizer final : public RenderTarget {
public:
    Rasterizer(int width, int height);
    ~Rasterizer() override;
    Rasterizer(const Rasterizer&) = delete;
    Rasterizer& operator=(const Rasterizer&) = delete;

    /// The height that gives a frame `width` wide the screen's aspect.
    [[nodiscard]] static int HeightForWidth(int width);

    void Draw(const SceneDrawList& list) override;
    /// Collects the scene into its own list and draws it.
    const Frame& DrawScene();
    [[nodiscard]] const Frame& frame() const { return frame_; }

    /// Texts are drawn unless turned off (they cost the most per pixel).
    void SetDrawTexts(bool draw) { drawTexts_ = draw; }

    static constexpr float kIdAlpha = 0.25f;

private:
    /// One row of a box's face or of a world-space image, painted with its
    /// row: a row is cleared and painted while it is in the cache.
    struct Span {
        int y = 0, x0 = 0, x1 = 0;  // pixels [x0, x1) of row y
        float z0 = 0, dz = 0;       // 1 / distance ahead at x0, and its step per pixel
        std::uint32_t colour = 0;   // a face's shaded colour
        std::int32_t id = 0;
        int quad = -1;  // a world image's index in quads_; -1 for a face
    };
    struct QuadPaint {
        Color color;
        bool takesId = false;
    };

    /// Adds the spans of a box's faces that show, and of a world image.
    void PaintBox(const DrawView& view, const DrawBox& box);
    void PaintWorldQuad(const DrawView& view, const DrawWorldQuad& quad);
    /// Clears every row and paints its spans in the order they were added.
    void PaintRows(const DrawView& view);
    void PaintUi(const DrawView& view, const DrawUi& item);

    Frame frame_;
    std::vector<float> depth_;  // one row: 1 / distance ahead; 0 is infinitely far
    std::vector<Span> spans_;
    std::vector<QuadPaint> quads_;
    std::vector<std::size_t> rowStart_, rowFill_, byRow_;  // spans_ by row
    SceneDrawList list_;
    std::unique_ptr<TextPainter> text_;
    bool drawTexts_ = true;
};

}  // namespace engine
