/*
 * Keeps a drawn picture as parallel colour and id buffers in one row-major layout, and answers
 * questions about it. A pixel leads to an id, the id to a drawn-object record by binary search,
 * and the record to the object if it still lives. Pixel lookups do not check their range, so x and
 * y must lie inside the frame; PixelOf is the lookup that tests for points off it.
 */
#include "engine/render/Frame.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

Frame::Frame(int width, int height) {
    Resize(width, height);
}

void Frame::Resize(int width, int height) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    // Returning early keeps the old contents: a call with the same size does not clear the
    // buffers.
    if (width == width_ && height == height_) return;
    width_ = width;
    height_ = height;
    const auto count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    pixels_.assign(count, 0);
    ids_.assign(count, 0);
}

Color32 Frame::PixelAt(int x, int y) const {
    const std::uint8_t* p = rgba().data() + Index(x, y) * 4;
    return {p[0], p[1], p[2], p[3]};
}

int Frame::RunEnd(int x, int y) const {
    // Eight ids at a time while all eight match, as two vectors of four (the
    // compiler's generic vectors: plain SSE2 on x86-64, NEON on ARM).
    using Ids = std::int32_t __attribute__((vector_size(16)));
    constexpr int kBlock = 8;
    const std::int32_t* row = ids_.data() + Index(0, y);
    const std::int32_t id = row[x];
    const Ids same = Ids{} + id;
    int end = x + 1;
    // With width 20 and x = 3, a uniform row tests 4 to 11, then 12 to 19, and stops at 20. A
    // block with a mismatch is left to the single steps below, which find the exact end.
    while (end + kBlock <= width_) {
        Ids a, b;
        std::memcpy(&a, row + end, sizeof a);
        std::memcpy(&b, row + end + 4, sizeof b);
        // XOR leaves zero bits only where the ids are equal, so one nonzero bit anywhere means the
        // block holds another id.
        const Ids differ = (a ^ same) | (b ^ same);
        std::uint64_t halves[2];
        std::memcpy(halves, &differ, sizeof halves);
        if ((halves[0] | halves[1]) != 0) break;
        end += kBlock;
    }
    while (end < width_ && row[end] == id) ++end;
    return end;
}

bool Frame::IsUiAt(int x, int y) const {
    const DrawnObject* drawn = Drawn(ObjectIdAt(x, y));
    return drawn && drawn->ui;
}

const DrawnObject* Frame::Drawn(int id) const {
    if (id == 0) return nullptr;
    // The search relies on objects_ being in ascending id order; in an unsorted list it could miss
    // an id that is present.
    const auto it = std::lower_bound(objects_.begin(), objects_.end(), id,
                                     [](const DrawnObject& o, int v) { return o.id < v; });
    return it != objects_.end() && it->id == id ? &*it : nullptr;
}

Ref<GameObject> Frame::Find(int id) const {
    const DrawnObject* drawn = Drawn(id);
    return drawn ? drawn->object.Lock() : Ref<GameObject>();
}

Vector2 Frame::ScreenPoint(int x, int y) const {
    // The half moves to the pixel's centre, and y is flipped. For a 100 x 50 frame of a 200 x 100
    // screen, pixel (0, 0) gives (1, 99).
    return {(static_cast<float>(x) + 0.5f) * screenSize_.x / static_cast<float>(width_),
            screenSize_.y -
                (static_cast<float>(y) + 0.5f) * screenSize_.y / static_cast<float>(height_)};
}

std::optional<FramePixel> Frame::PixelOf(Vector2 screenPoint) const {
    const float fx = screenPoint.x * static_cast<float>(width_) / screenSize_.x;
    const float fy = (screenSize_.y - screenPoint.y) * static_cast<float>(height_) / screenSize_.y;
    // Floor, not a plain cast: a cast would turn -0.3 into 0 and accept a point just left of the
    // frame.
    const int x = static_cast<int>(std::floor(fx));
    const int y = static_cast<int>(std::floor(fy));
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return std::nullopt;
    return FramePixel{x, y};
}

}  // namespace engine
