/*
 * Paints a scene draw list into a frame on the CPU. Boxes and then world quads become row spans
 * with a depth at their first pixel and a step per pixel; the spans are grouped by row and painted
 * against a single row of depth that is reused. UI comes last, in list order and without a depth
 * test, because painting the rows first resets them to the background. The span and quad lists are
 * scratch that each Draw clears, and quad spans refer to their paint by index.
 */
#include "engine/render/Rasterizer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "engine/core/Screen.h"
#include "engine/math/Vector4.h"
#include "engine/render/TextPainter.h"

namespace engine {

namespace {

// Light from above and a little in front; flat faces get a fixed share of it.
const Vector3 kLightDirection = Vector3{0.35f, 0.85f, -0.4f}.normalized();
constexpr float kAmbient = 0.45f;

/// A polygon corner in frame pixels, with 1 / distance ahead for the depth test.
struct Corner {
    // A larger invW is nearer, and 0 stands for infinitely far. UI corners leave it at 0, as they
    // take no depth test.
    float x = 0, y = 0, invW = 0;
};

/// Frame pixels a polygon may touch: [x0, x1) x [y0, y1).
struct Scissor {
    // The end values are exclusive; a box whose end is not past its start covers nothing.
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

/// Screen (bottom-left origin) to frame pixels (top-left origin).
struct ScreenToFrame {
    // For a 200 x 100 screen and a 100 x 50 frame, sx and sy are 0.5, so the point (20, 90) maps
    // to (10, 5).
    float sx = 1, sy = 1, screenHeight = 1;
    [[nodiscard]] Corner Map(float x, float y, float invW = 0) const {
        return {x * sx, (screenHeight - y) * sy, invW};
    }
};

/// A polygon edge that is not level, for finding where rows cross it.
struct Edge {
    // (ax, ay) is the start and (dx, dy) the way to the end; lo and hi bound its y range. dy is
    // not 0, since FillConvex leaves level edges out.
    float ax = 0, ay = 0, dx = 0, dy = 0, lo = 0, hi = 0;
};

/// Calls span(y, x0, x1) for every row of pixels whose centres lie inside
/// the convex polygon (at most 8 corners), clipped to the scissor.
template <class Span>
void FillConvex(const Corner* v, int n, const Scissor& clip, Span&& span) {
    std::array<Edge, 8> edges{};
    int count = 0;
    float minY = v[0].y, maxY = v[0].y, minX = v[0].x, maxX = v[0].x;
    for (int i = 0; i < n; ++i) {
        const Corner& a = v[i];
        const Corner& b = v[i + 1 < n ? i + 1 : 0];
        minY = std::min(minY, a.y);
        maxY = std::max(maxY, a.y);
        minX = std::min(minX, a.x);
        maxX = std::max(maxX, a.x);
        // A level edge would divide by zero below, and the edges that meet it already bound the
        // rows. Its corner has been counted in the extents above.
        if (a.y == b.y) continue;
        edges[static_cast<std::size_t>(count++)] = {
            a.x, a.y, b.x - a.x, b.y - a.y, std::min(a.y, b.y), std::max(a.y, b.y)};
    }
    // Wholly left or right of the scissor: no row has a pixel inside.
    if (std::ceil(maxX - 0.5f) <= static_cast<float>(clip.x0) ||
        std::ceil(minX - 0.5f) >= static_cast<float>(clip.x1))
        return;
    // The first row whose centre is at or below the polygon's top: for minY = 2.3 this is row 2,
    // centre 2.5, and for 2.6 it is row 3.
    const int y0 = std::max(clip.y0, static_cast<int>(std::ceil(minY - 0.5f)));
    const int y1 = std::min(clip.y1, static_cast<int>(std::ceil(maxY - 0.5f)));
    for (int y = y0; y < y1; ++y) {
        const float yc = static_cast<float>(y) + 0.5f;
        float left = 1e30f, right = -1e30f;
        for (int i = 0; i < count; ++i) {
            const Edge& e = edges[static_cast<std::size_t>(i)];
            // Half-open, so a row centre exactly on a corner shared by an upper and a lower edge
            // meets one of them, not both.
            if (yc < e.lo || yc >= e.hi) continue;
            const float x = e.ax + (yc - e.ay) * e.dx / e.dy;
            left = std::min(left, x);
            right = std::max(right, x);
        }
        if (left >= right) continue;
        // A pixel belongs to the span when its centre is in [left, right). Crossings at 2.3 and
        // 5.5 give pixels 2, 3 and 4, and a neighbour starting at 5.5 begins at pixel 5, so a
        // shared edge leaves neither gap nor overlap.
        const int x0 = std::max(clip.x0, static_cast<int>(std::ceil(left - 0.5f)));
        const int x1 = std::min(clip.x1, static_cast<int>(std::ceil(right - 0.5f)));
        if (x0 < x1) span(y, x0, x1);
    }
}

/// invW over the polygon's plane: invW = a*x + b*y + c (a planar face stays
/// affine in 1/w on screen). Uses the widest corner triangle.
struct DepthPlane {
    float a = 0, b = 0, c = 0;
};
DepthPlane PlaneOf(const Corner* v, int n) {
    // Tries the triangles fanned out from corner 0. The largest is used because a thin one would
    // make the division by det below magnify rounding errors.
    int best = 1;
    float bestArea = 0;
    for (int i = 1; i + 1 < n; ++i) {
        const float area = std::fabs((v[i].x - v[0].x) * (v[i + 1].y - v[0].y) -
                                     (v[i + 1].x - v[0].x) * (v[i].y - v[0].y));
        if (area > bestArea) {
            bestArea = area;
            best = i;
        }
    }
    DepthPlane p;
    // With almost no area the slope cannot be solved, so the depth is constant at that of corner
    // 0.
    if (bestArea <= 1e-12f) {
        p.c = v[0].invW;
        return p;
    }
    const Corner &p0 = v[0], &p1 = v[best], &p2 = v[best + 1];
    // Solves the two equations that make the plane meet p1 and p2. The sign of det follows the
    // winding and cancels in the quotients, so either winding works.
    const float det = (p1.x - p0.x) * (p2.y - p0.y) - (p2.x - p0.x) * (p1.y - p0.y);
    const float d1 = p1.invW - p0.invW, d2 = p2.invW - p0.invW;
    p.a = (d1 * (p2.y - p0.y) - d2 * (p1.y - p0.y)) / det;
    p.b = (d2 * (p1.x - p0.x) - d1 * (p2.x - p0.x)) / det;
    p.c = p0.invW - p.a * p0.x - p.b * p0.y;
    return p;
}

/// Keeps the part of a clip-space polygon at least `nearW` ahead.
int ClipNear(const Vector4* in, int n, float nearW, Vector4* out) {
    // Walks the edges, keeping corners ahead of the plane and adding a point where an edge crosses
    // it. A convex quad can gain one corner, giving at most 5. `out` must not be `in`, which is
    // still being read.
    int count = 0;
    for (int i = 0; i < n; ++i) {
        const Vector4& a = in[i];
        const Vector4& b = in[(i + 1) % n];
        const float da = a.w - nearW, db = b.w - nearW;
        if (da >= 0) out[count++] = a;
        if ((da >= 0) != (db >= 0)) {
            // The share of the way from a to b at which w equals nearW: for nearW = 1, a.w = 3 and
            // b.w = 0, t is 2/3 and the new w is 1.
            const float t = da / (da - db);
            out[count++] = {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                            a.w + (b.w - a.w) * t};
        }
    }
    return count;
}

std::uint8_t Channel(float v) {
    // Clamped before scaling so the byte cannot wrap; 0.5 becomes 127.5 and rounds to 128.
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

std::uint32_t Pack(Color c) {
    // Alpha is fixed at 255, whatever c.a is. Copying the bytes keeps red first in memory on any
    // byte order, as the frame's byte view expects.
    const std::uint8_t bytes[4] = {Channel(c.r), Channel(c.g), Channel(c.b), 255};
    std::uint32_t packed = 0;
    std::memcpy(&packed, bytes, sizeof packed);
    return packed;
}

/// One row of a face: where it is nearer than what is drawn, it takes the
/// pixels. Branch-free over unaliased rows, so the compiler can vectorise it.
void DepthTestedSpan(float* __restrict depth, std::uint32_t* __restrict pixels,
                     std::int32_t* __restrict ids, int count, float z0, float dz,
                     std::uint32_t colour, std::int32_t id) {
    const auto word = static_cast<std::uint32_t>(id);
    auto* idWords = reinterpret_cast<std::uint32_t*>(ids);
    for (int i = 0; i < count; ++i) {
        // Computed from i instead of added up, so that no step depends on the one before.
        const float z = z0 + dz * static_cast<float>(i);
        const float old = depth[i];
        // The comparison is strict, so at equal depth the earlier span keeps the pixel. 0 - 1
        // wraps to all ones, which selects the new value in the masks below.
        const std::uint32_t take = 0u - static_cast<std::uint32_t>(z > old);  // all ones or zero
        depth[i] = z > old ? z : old;
        pixels[i] = (colour & take) | (pixels[i] & ~take);
        idWords[i] = (word & take) | (idWords[i] & ~take);
    }
}

/// A colour laid over pixels by its alpha, in whole numbers (alpha in 256ths).
struct Blend {
    explicit Blend(Color c) {
        // Scaled to 256 so that Over can divide by a shift. Full alpha gives 256 and keep 0, which
        // takes the shortcut for opaque colours.
        const auto a =
            static_cast<std::uint32_t>(std::lround(std::clamp(c.a, 0.0f, 1.0f) * 256.0f));
        keep = 256 - a;
        const float channels[3] = {c.r, c.g, c.b};
        for (int i = 0; i < 3; ++i) src[i] = static_cast<std::uint32_t>(Channel(channels[i])) * a;
        opaque = Pack(c);
    }
    void Over(std::uint32_t& pixel) const {
        if (keep == 0) {
            pixel = opaque;
            return;
        }
        // At half alpha, a channel of 200 over 100 gives (200*128 + 100*128 + 128) >> 8 = 150; the
        // 128 rounds. Only the three colour bytes are mixed, so the pixel's alpha byte stays.
        std::uint8_t p[4];
        std::memcpy(p, &pixel, 4);
        for (int i = 0; i < 3; ++i)
            p[i] = static_cast<std::uint8_t>((src[i] + p[i] * keep + 128) >> 8);
        std::memcpy(&pixel, p, 4);
    }
    std::uint32_t src[3] = {0, 0, 0};
    std::uint32_t keep = 256;
    std::uint32_t opaque = 0;
};

/// A radial fill: the part of the rectangle inside its shown sector.
void PaintSector(Frame& frame, const DrawUi& item, const std::array<Corner, 4>& corners,
                 const Blend& blend, bool takesId) {
    constexpr float kTurn = 6.2831853f;
    // Corners 0 and 2 are opposite, so their midpoint is the rectangle's centre, around which the
    // angles are measured.
    const float cx = (corners[0].x + corners[2].x) * 0.5f;
    const float cy = (corners[0].y + corners[2].y) * 0.5f;
    const float shown = item.sweep * kTurn;
    std::uint32_t* pixels = frame.mutablePixels().data();
    std::int32_t* ids = frame.mutableIds().data();
    const auto width = static_cast<std::size_t>(frame.width());
    const Scissor all{0, 0, frame.width(), frame.height()};
    FillConvex(corners.data(), 4, all, [&](int y, int x0, int x1) {
        const std::size_t row = static_cast<std::size_t>(y) * width;
        for (int x = x0; x < x1; ++x) {
            // Frame rows run down: flip y so angles turn as on the screen.
            const float angle =
                std::atan2(cy - (static_cast<float>(y) + 0.5f), static_cast<float>(x) + 0.5f - cx);
            float from = item.clockwise ? item.startRadians - angle : angle - item.startRadians;
            // fmod keeps the sign, so a turn is added and the remainder taken again to reach 0 up
            // to one turn. Filling clockwise from the top with a sweep of 0.25, the angle pi gives
            // -1.57, then 4.71, which is past the shown 1.57 and is skipped.
            from = std::fmod(std::fmod(from, kTurn) + kTurn, kTurn);
            if (from > shown) continue;
            blend.Over(pixels[row + static_cast<std::size_t>(x)]);
            if (takesId) ids[row + static_cast<std::size_t>(x)] = item.objectId;
        }
    });
}

// Corners of the unit cube by bits (x = 1, y = 2, z = 4); faces as corner cycles.
constexpr std::array<std::array<int, 4>, 6> kFaces{
    {{0, 2, 6, 4}, {1, 5, 7, 3}, {0, 4, 5, 1}, {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 6, 7, 5}}};

/// Outcode bits of a clip-space point against the frustum's side, near and far planes.
int Outcode(const Vector4& p, float nearW, float farW) {
    // One bit per plane, and a point can have several. Callers AND the codes of all corners: a bit
    // that survives means they are all beyond the same plane. Distance is judged by w, not z.
    int code = 0;
    if (p.x < -p.w) code |= 1;
    if (p.x > p.w) code |= 2;
    if (p.y < -p.w) code |= 4;
    if (p.y > p.w) code |= 8;
    if (p.w < nearW) code |= 16;
    if (p.w > farW) code |= 32;
    return code;
}

ScreenToFrame MapOf(const Frame& frame, const DrawView& view) {
    // Divides by the screen size, so neither side of it may be 0.
    return {static_cast<float>(frame.width()) / view.screenSize.x,
            static_cast<float>(frame.height()) / view.screenSize.y, view.screenSize.y};
}

/// The camera's part of the frame.
Scissor CameraScissor(const Frame& frame, const DrawView& view, const ScreenToFrame& map) {
    // The rectangle counts from the bottom and the frame from the top, so its upper edge gives y0.
    // On a 100-high screen with a 50-high frame, y = 0 and height = 40 give rows 30 to 49.
    // Clamping to the frame keeps span coordinates inside the row buffers.
    const Rect r = view.pixelRect;
    return {
        std::max(0, static_cast<int>(std::lround(r.x * map.sx))),
        std::max(0, static_cast<int>(std::lround((view.screenSize.y - r.y - r.height) * map.sy))),
        std::min(frame.width(), static_cast<int>(std::lround((r.x + r.width) * map.sx))),
        std::min(frame.height(),
                 static_cast<int>(std::lround((view.screenSize.y - r.y) * map.sy)))};
}

/// The part of a clip-space polygon (up to 4 corners) in front of the near
/// plane, in frame pixels; returns its corner count (below 3: nothing shows).
int ToFrame(const Vector4* clip, int n, const DrawView& view, const ScreenToFrame& map,
            std::array<Corner, 8>& out) {
    std::array<Vector4, 8> kept{};
    // Clipping comes before the division by w: with a positive near distance, no corner left has a
    // w of 0 or below.
    const int count = ClipNear(clip, n, view.nearClip, kept.data());
    const Rect r = view.pixelRect;
    for (int i = 0; i < count; ++i) {
        const float invW = 1.0f / kept[i].w;
        // Takes -1..1 after the division to the camera's rectangle, so -1 lands on its left edge
        // and 1 on its right.
        const float sx = r.x + (kept[i].x * invW * 0.5f + 0.5f) * r.width;
        const float sy = r.y + (kept[i].y * invW * 0.5f + 0.5f) * r.height;
        out[i] = map.Map(sx, sy, invW);
    }
    return count;
}

}  // namespace

Rasterizer::Rasterizer(int width, int height) : frame_(width, height) {
    // One row is enough because rows are painted one after another. The width is taken from the
    // frame, which raises it to at least 1.
    depth_.assign(static_cast<std::size_t>(frame_.width()), 0.0f);
}

// Defined here, where TextPainter is a complete type, as the unique_ptr that owns it needs for
// deletion.
Rasterizer::~Rasterizer() = default;

int Rasterizer::HeightForWidth(int width) {
    const int w = std::max(Screen::width(), 1);
    // Keeps the screen's proportions: a width of 480 for a 1920 x 1080 screen gives 270. The
    // double avoids both integer overflow and a truncated quotient.
    return std::max(
        1, static_cast<int>(std::lround(static_cast<double>(width) * Screen::height() / w)));
}

const Frame& Rasterizer::DrawScene() {
    list_.Collect();
    Draw(list_);
    // The reference is to the rasterizer's own frame, so the next draw overwrites what the caller
    // sees.
    return frame_;
}

void Rasterizer::Draw(const SceneDrawList& list) {
    const DrawView& view = list.view();
    // Set on each draw so that the frame's screen conversions match the view it was painted with.
    frame_.SetScreenSize(view.screenSize);
    spans_.clear();
    quads_.clear();
    // Without a camera there are no spans, but the background and the UI are still painted.
    if (view.hasCamera) {
        for (const DrawBox& box : list.boxes()) PaintBox(view, box);
        for (const DrawWorldQuad& quad : list.worldQuads()) PaintWorldQuad(view, quad);
    }
    PaintRows(view);
    for (const DrawUi& item : list.ui()) PaintUi(view, item);
    frame_.SetObjects(list.objects());
}

void Rasterizer::PaintRows(const DrawView& view) {
    // The spans by row, each row's in the order they were made (a counting sort).
    const auto height = static_cast<std::size_t>(frame_.height());
    // Counts go one slot late so that the running sum turns them into starts. Spans on rows 0, 2,
    // 0 of a 3-high frame give 0, 2, 0, 1 and then 0, 2, 2, 3: row 0 owns [0, 2), row 1 nothing
    // and row 2 [2, 3).
    rowStart_.assign(height + 1, 0);
    for (const Span& span : spans_) ++rowStart_[static_cast<std::size_t>(span.y) + 1];
    for (std::size_t y = 0; y < height; ++y) rowStart_[y + 1] += rowStart_[y];
    byRow_.resize(spans_.size());
    // A separate cursor per row; rowStart_ must stay unchanged for the paint loop.
    rowFill_.assign(rowStart_.begin(), rowStart_.end() - 1);
    for (std::size_t i = 0; i < spans_.size(); ++i)
        byRow_[rowFill_[static_cast<std::size_t>(spans_[i].y)]++] = i;

    const std::uint32_t background = Pack(view.background);
    const auto width = static_cast<std::size_t>(frame_.width());
    float* depth = depth_.data();
    for (std::size_t y = 0; y < height; ++y) {
        std::uint32_t* pixels = frame_.mutablePixels().data() + y * width;
        std::int32_t* ids = frame_.mutableIds().data() + y * width;
        std::fill(pixels, pixels + width, background);
        std::fill(ids, ids + width, 0);
        // A row without spans needs only the background, so the depth reset is skipped.
        if (rowStart_[y] == rowStart_[y + 1]) continue;
        // 0 is infinitely far, so the first box over a pixel wins; without this, depths of the row
        // above would hide things.
        std::fill(depth, depth + width, 0.0f);
        for (std::size_t k = rowStart_[y]; k < rowStart_[y + 1]; ++k) {
            const Span& span = spans_[byRow_[k]];
            const auto x0 = static_cast<std::size_t>(span.x0);
            // Box spans carry -1 here and their finished colour; quad spans carry an index into
            // quads_ instead.
            if (span.quad < 0) {
                DepthTestedSpan(depth + x0, pixels + x0, ids + x0, span.x1 - span.x0, span.z0,
                                span.dz, span.colour, span.id);
                continue;
            }
            const QuadPaint& quad = quads_[static_cast<std::size_t>(span.quad)];
            const Blend blend(quad.color);
            float z = span.z0;
            for (int x = span.x0; x < span.x1; ++x, z += span.dz) {
                const auto at = static_cast<std::size_t>(x);
                if (z < depth[at]) continue;  // behind a box; a later quad on the same plane wins
                blend.Over(pixels[at]);
                // A faint quad tints the pixel but leaves id and depth, so the object behind stays
                // the one found there and a later quad between the two still paints.
                if (!quad.takesId) continue;
                ids[at] = span.id;
                depth[at] = z;
            }
        }
    }
}

void Rasterizer::PaintBox(const DrawView& view, const DrawBox& box) {
    std::array<Vector3, 8> world{};
    std::array<Vector4, 8> clip{};
    // Starts with all bits set, so that the first AND simply takes over the first corner's code.
    int allOut = ~0;
    for (int k = 0; k < 8; ++k) {
        const Vector3 unit{(k & 1) ? 0.5f : -0.5f, (k & 2) ? 0.5f : -0.5f, (k & 4) ? 0.5f : -0.5f};
        world[k] = box.unitToWorld.MultiplyPoint3x4(unit);
        clip[k] = view.worldToClip * Vector4::From(world[k], 1.0f);
        allOut &= Outcode(clip[k], view.nearClip, view.farClip);
    }
    if (allOut != 0) return;  // wholly beyond one plane

    const Vector3 centre = box.unitToWorld.MultiplyPoint3x4(Vector3{0, 0, 0});
    const ScreenToFrame map = MapOf(frame_, view);
    const Scissor scissor = CameraScissor(frame_, view, map);

    for (const auto& face : kFaces) {
        // Corners 1 and 3 are both neighbours of corner 0 in the face's cycle, so their
        // differences span the face.
        const Vector3 a = world[face[0]], b = world[face[1]], d = world[face[3]];
        Vector3 normal = Vector3::Cross(b - a, d - a);
        const float area = normal.magnitude();
        // A face squashed to a line or a point has no direction to normalise by.
        if (area <= 1e-12f) continue;
        normal = normal / area;
        const Vector3 faceCentre = (a + world[face[2]]) * 0.5f;
        // Compared with the box's centre instead of trusting the corner order, since a mirroring
        // transform reverses the winding.
        const float outward = Vector3::Dot(normal, faceCentre - centre);
        const float towardCamera = Vector3::Dot(normal, view.cameraPosition - faceCentre);
        if (std::fabs(outward) > 1e-9f) {
            if (outward < 0) normal = -normal;
            // Faces turned away from the camera, or seen edge-on, are dropped here.
            if (Vector3::Dot(normal, view.cameraPosition - faceCentre) <= 0) continue;
        } else if (towardCamera < 0) {
            normal = -normal;  // a flat box: both sides show
        }

        const std::array<Vector4, 4> quad{clip[face[0]], clip[face[1]], clip[face[2]],
                                          clip[face[3]]};
        std::array<Corner, 8> corners{};
        const int n = ToFrame(quad.data(), 4, view, map, corners);
        if (n < 3) continue;
        // Ranges from 0.45 for a face turned away from the light to 1 for one facing it fully.
        const float light =
            kAmbient + (1.0f - kAmbient) * std::max(0.0f, Vector3::Dot(normal, kLightDirection));
        const std::uint32_t colour =
            Pack({box.color.r * light, box.color.g * light, box.color.b * light, 1.0f});
        const DepthPlane plane = PlaneOf(corners.data(), n);
        FillConvex(corners.data(), n, scissor, [&](int y, int x0, int x1) {
            // Depth at the centre of the span's first pixel; plane.a is the change per pixel to
            // the right, so the row painter needs no plane.
            const float z = plane.a * (static_cast<float>(x0) + 0.5f) +
                            plane.b * (static_cast<float>(y) + 0.5f) + plane.c;
            spans_.push_back({y, x0, x1, z, plane.a, colour, box.objectId, -1});
        });
    }
}

void Rasterizer::PaintWorldQuad(const DrawView& view, const DrawWorldQuad& quad) {
    const float alpha = std::clamp(quad.color.a, 0.0f, 1.0f);
    std::array<Vector4, 4> clip{};
    int allOut = ~0;
    for (std::size_t i = 0; i < 4; ++i) {
        clip[i] = view.worldToClip * Vector4::From(quad.corners[i], 1.0f);
        allOut &= Outcode(clip[i], view.nearClip, view.farClip);
    }
    // No facing test follows, so a quad shows from both sides.
    if (allOut != 0) return;
    const ScreenToFrame map = MapOf(frame_, view);
    std::array<Corner, 8> corners{};
    const int n = ToFrame(clip.data(), 4, view, map, corners);
    if (n < 3) return;
    const DepthPlane plane = PlaneOf(corners.data(), n);
    // Taken before the push, so it is the position of the entry added next. All spans of this quad
    // share it.
    const int index = static_cast<int>(quads_.size());
    quads_.push_back({quad.color, alpha >= kIdAlpha});
    FillConvex(corners.data(), n, CameraScissor(frame_, view, map), [&](int y, int x0, int x1) {
        const float z = plane.a * (static_cast<float>(x0) + 0.5f) +
                        plane.b * (static_cast<float>(y) + 0.5f) + plane.c;
        spans_.push_back({y, x0, x1, z, plane.a, 0, quad.objectId, index});
    });
}

void Rasterizer::PaintUi(const DrawView& view, const DrawUi& item) {
    if (item.kind == DrawUi::Kind::Text) {
        if (!drawTexts_) return;
        // Made on the first text drawn, so a rasterizer that draws none does not build a painter.
        if (!text_) text_ = std::make_unique<TextPainter>();
        text_->Draw(item, frame_, kIdAlpha);
        return;
    }
    const float alpha = std::clamp(item.color.a, 0.0f, 1.0f);
    // An invisible item also leaves the ids alone, so what lies under it is still found.
    if (alpha <= 0.0f) return;
    const ScreenToFrame map = MapOf(frame_, view);
    std::array<Corner, 4> corners{};
    for (std::size_t i = 0; i < 4; ++i) corners[i] = map.Map(item.corners[i].x, item.corners[i].y);
    // UI may cover the whole frame, unlike boxes and quads, which stay within the camera's
    // rectangle.
    const Scissor all{0, 0, frame_.width(), frame_.height()};
    const Blend blend(item.color);
    const bool takesId = alpha >= kIdAlpha;
    std::uint32_t* pixels = frame_.mutablePixels().data();
    std::int32_t* ids = frame_.mutableIds().data();
    const auto width = static_cast<std::size_t>(frame_.width());
    // A sweep of 1 or more is a full turn and takes the plain fill below, which needs no angle per
    // pixel.
    if (item.sweep < 1.0f) {
        PaintSector(frame_, item, corners, blend, takesId);
        return;
    }
    FillConvex(corners.data(), 4, all, [&](int y, int x0, int x1) {
        const std::size_t row = static_cast<std::size_t>(y) * width;
        for (int x = x0; x < x1; ++x) blend.Over(pixels[row + static_cast<std::size_t>(x)]);
        // Faint items tint the picture but do not take over the ids beneath.
        if (takesId) std::fill(ids + row + x0, ids + row + x1, item.objectId);
    });
}

}  // namespace engine
