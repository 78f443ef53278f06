#pragma once
// Frame: one drawn picture. A colour buffer (RGBA8) and an object-id buffer
// of the same size; pixel (0, 0) is the top-left one, rows run downwards (as
// image files store them). The frame covers the whole screen at its own
// resolution: ScreenPoint and PixelOf convert between its pixels and screen
// coordinates (device pixels from the bottom left, what touches and the
// camera use). The id of a pixel is the instance id of the GameObject drawn
// there last (the UI element on top, else the nearest renderer), 0 for the
// background; ObjectAt gives the object while it lives, an empty Ref once it
// is destroyed.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/render/SceneDrawList.h"

namespace engine {

/// A pixel position in a frame.
struct FramePixel {
    int x = 0;
    int y = 0;
};

class Frame {
public:
    Frame() = default;
    Frame(int width, int height);

    // ---- size ----
    [[nodiscard]] int width() const { return width_; }
    [[nodiscard]] int height() const { return height_; }
    [[nodiscard]] Vector2 screenSize() const { return screenSize_; }

    // ---- pixels (x, y inside the frame) ----
    [[nodiscard]] Color32 PixelAt(int x, int y) const;
    /// 0: nothing drawn there.
    [[nodiscard]] int ObjectIdAt(int x, int y) const { return ids_[Index(x, y)]; }
    /// The object drawn at the pixel while it lives; empty for the background
    /// or once the object is destroyed.
    [[nodiscard]] Ref<GameObject> ObjectAt(int x, int y) const { return Find(ObjectIdAt(x, y)); }
    /// Where the run of pixels from (x, y) rightwards that show the same id
    /// as it ends: the first x past it in the row. Cheaper than a pixel loop
    /// over the long runs a drawn frame has.
    [[nodiscard]] int RunEnd(int x, int y) const;
    /// Whether the pixel shows a UI element (else a renderer or the background).
    [[nodiscard]] bool IsUiAt(int x, int y) const;

    // ---- ids ----
    /// The live object of an id this frame drew; empty otherwise.
    [[nodiscard]] Ref<GameObject> Find(int id) const;
    [[nodiscard]] const DrawnObject* Drawn(int id) const;
    [[nodiscard]] const std::vector<DrawnObject>& objects() const { return objects_; }

    // ---- screen coordinates ----
    /// The screen point at the centre of a pixel.
    [[nodiscard]] Vector2 ScreenPoint(int x, int y) const;
    /// The pixel showing a screen point; none when off the frame.
    [[nodiscard]] std::optional<FramePixel> PixelOf(Vector2 screenPoint) const;

    // ---- raw buffers (row-major, top row first) ----
    /// Four bytes a pixel: red, green, blue, alpha.
    [[nodiscard]] std::span<const std::uint8_t> rgba() const {
        return {reinterpret_cast<const std::uint8_t*>(pixels_.data()), pixels_.size() * 4};
    }
    [[nodiscard]] const std::vector<std::int32_t>& ids() const { return ids_; }

    // ---- back-end use ----
    /// Resizes (clearing) when the size differs.
    void Resize(int width, int height);
    void SetScreenSize(Vector2 size) { screenSize_ = size; }
    [[nodiscard]] std::span<std::uint8_t> mutableRgba() {
        return {reinterpret_cast<std::uint8_t*>(pixels_.data()), pixels_.size() * 4};
    }
    /// The same bytes, one pixel a word (what rgba() shows, in memory order).
    [[nodiscard]] std::vector<std::uint32_t>& mutablePixels() { return pixels_; }
    [[nodiscard]] std::vector<std::int32_t>& mutableIds() { return ids_; }
    /// The drawn objects, sorted by id.
    void SetObjects(const std::vector<DrawnObject>& objects) { objects_ = objects; }

private:
    [[nodiscard]] std::size_t Index(int x, int y) const {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
               static_cast<std::size_t>(x);
    }

    int width_ = 0;
    int height_ = 0;
    Vector2 screenSize_{1, 1};
    std::vector<std::uint32_t> pixels_;
    std::vector<std::int32_t> ids_;
    std::vector<DrawnObject> objects_;
};

}  // namespace engine
