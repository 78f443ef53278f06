/*
 * Turns the live scene into flat lists that can be drawn without touching the scene again.
 * Collect() empties the previous lists and fixes the camera view first, because the box and
 * world-quad passes test against it; then it gathers renderer boxes, world-space images and screen
 * UI. Each gathering pass drops what would show nothing, copies the rest into plain values and
 * notes the owning object, so the object table covers just what was listed. The two UI passes sort
 * at their end, since a canvas's sorting order can override the order in which graphics are
 * walked.
 */
#include "engine/render/SceneDrawList.h"

#include <algorithm>

#include "engine/camera/Camera.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/DrawOrder.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiAssets.h"

namespace engine {

namespace {

constexpr Color kNoMaterial{0.6f, 0.6f, 0.6f, 1.0f};

// Returns an empty Ref when there is no camera at all, so callers test the result before using it.
Ref<Camera> ActiveCamera() {
    if (auto main = Camera::main()) return main;
    const auto all = Camera::allCameras();
    return all.empty() ? Ref<Camera>() : all.front();
}

// A renderer without a material still gets its box, in plain grey, instead of being left out.
Color RendererColor(const Renderer& renderer) {
    const auto material = renderer.sharedMaterial();
    return material ? material->color() : kNoMaterial;
}

// The culling mask holds one bit per layer: an object on layer 5 passes when the bit of value 32
// is set. Without a camera nothing passes, whatever the mask.
bool CameraSees(const DrawView& view, int cullingMask, const GameObject& go) {
    return view.hasCamera && (cullingMask & (1 << go.layer())) != 0;
}

/// The corners of a filled image's shown part (bar fills; radial fills show
/// whole while anything is left).
std::array<Vector2, 4> FilledCorners(const ui::Image& image, std::array<Vector2, 4> c) {
    if (image.type() != ui::ImageType::Filled) return c;
    const float amount = image.fillAmount();
    const bool fromEnd = image.fillOrigin() == 1;
    // Moves one edge toward the opposite one, which stays put. For a horizontal fill of 0.25 over
    // x 100 to 300, the right edge lands at 100 + 200 * 0.25 = 150; from the end, the left edge
    // lands at 300 - 200 * 0.25 = 250. Interpolating between corners also works for a rotated
    // rectangle.
    auto cut = [&](int a0, int a1, int b0, int b1) {
        // Edges a0->b0 and a1->b1 run along the fill axis.
        if (fromEnd) {
            c[a0] = c[b0] + (c[a0] - c[b0]) * amount;
            c[a1] = c[b1] + (c[a1] - c[b1]) * amount;
        } else {
            c[b0] = c[a0] + (c[b0] - c[a0]) * amount;
            c[b1] = c[a1] + (c[b1] - c[a1]) * amount;
        }
    };
    // Corners run bottom-left 0, top-left 1, top-right 2, bottom-right 3, so a horizontal fill
    // works on the edges 0-3 and 1-2, a vertical one on 0-1 and 3-2.
    switch (image.fillMethod()) {
        case ui::FillMethod::Horizontal:
            cut(0, 1, 3, 2);
            break;  // left edge to right edge
        case ui::FillMethod::Vertical:
            cut(0, 3, 1, 2);
            break;  // bottom edge to top edge
        default:
            break;
    }
    return c;
}

/// toWorld * Translate(local.center) * Scale(local.size()), without the two
/// full products: the same sums in the same order, less the terms that are
/// products with zero.
Matrix4x4 UnitBoxToWorld(const Matrix4x4& toWorld, const Bounds& local) {
    const Vector3 c = local.center;
    const Vector3 s = local.size();
    Matrix4x4 m = toWorld;
    // The size scales only the three axis columns: a size of 2 along x doubles column 0, which
    // stretches the unit cube's -0.5..0.5 to -1..1 in local space.
    m.m00 *= s.x, m.m10 *= s.x, m.m20 *= s.x, m.m30 *= s.x;
    m.m01 *= s.y, m.m11 *= s.y, m.m21 *= s.y, m.m31 *= s.y;
    m.m02 *= s.z, m.m12 *= s.z, m.m22 *= s.z, m.m32 *= s.z;
    // The last column is the box centre taken through the original transform. It has to read
    // toWorld, because the axis columns of m already carry the size.
    const Matrix4x4& t = toWorld;
    m.m03 = t.m00 * c.x + t.m01 * c.y + t.m02 * c.z + t.m03;
    m.m13 = t.m10 * c.x + t.m11 * c.y + t.m12 * c.z + t.m13;
    m.m23 = t.m20 * c.x + t.m21 * c.y + t.m22 * c.z + t.m23;
    m.m33 = t.m30 * c.x + t.m31 * c.y + t.m32 * c.z + t.m33;
    return m;
}

}  // namespace

void SceneDrawList::Collect() {
    boxes_.clear();
    worldQuads_.clear();
    ui_.clear();
    objects_.clear();
    CollectView();
    CollectBoxes();
    CollectWorldUi();
    CollectUi();
    // Several passes can note the same object, for example for a mesh and for a graphic. Sorting
    // brings equal ids together for unique(), and the stable sort keeps them in pass order, so the
    // first note wins: an object with both a box and a UI item ends up with ui == false.
    std::stable_sort(objects_.begin(), objects_.end(),
                     [](const DrawnObject& a, const DrawnObject& b) { return a.id < b.id; });
    objects_.erase(
        std::unique(objects_.begin(), objects_.end(),
                    [](const DrawnObject& a, const DrawnObject& b) { return a.id == b.id; }),
        objects_.end());
}

void SceneDrawList::CollectView() {
    // Starting from defaults leaves nothing of the last frame's camera behind. Without a camera,
    // hasCamera stays false and pixelRect stays the whole screen.
    view_ = DrawView{};
    view_.screenSize = {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
    view_.pixelRect = {0, 0, view_.screenSize.x, view_.screenSize.y};
    const auto camera = ActiveCamera();
    if (!camera) return;
    view_.hasCamera = true;
    view_.worldToClip = camera->projectionMatrix() * camera->worldToCameraMatrix();
    view_.cameraPosition = camera->transform().position();
    view_.nearClip = camera->nearClipPlane();
    view_.farClip = camera->farClipPlane();
    view_.fieldOfView = camera->fieldOfView();
    view_.pixelRect = camera->pixelRect();
    view_.background = camera->backgroundColor();
    view_.background.a = 1.0f;
}

void SceneDrawList::CollectBoxes() {
    const auto camera = ActiveCamera();
    const int mask = camera ? camera->cullingMask() : 0;
    // Shared by both renderer types, so boxes_ holds the mesh renderers first and the skinned ones
    // after them.
    auto add = [&](const Renderer& renderer) {
        if (!renderer.isVisible()) return;
        const auto go = renderer.gameObject();
        if (!CameraSees(view_, mask, *go)) return;
        DrawBox box;
        box.unitToWorld =
            UnitBoxToWorld(renderer.transform().localToWorldMatrix(), renderer.localBounds());
        box.color = RendererColor(renderer);
        box.objectId = go->GetInstanceID();
        boxes_.push_back(box);
        Note(go, false);
    };
    for (const auto& r : FindObjectsOfType<MeshRenderer>()) add(*r);
    for (const auto& r : FindObjectsOfType<SkinnedMeshRenderer>()) add(*r);
}

void SceneDrawList::CollectWorldUi() {
    if (!view_.hasCamera) return;
    // The sorting order travels beside each quad because DrawWorldQuad has no field for it; it is
    // discarded after the sort below.
    std::vector<std::pair<int, DrawWorldQuad>> entries;
    ui::ForEachWorldGraphic([&](const ui::DrawSlot& slot) {
        const ui::Graphic& graphic = slot.graphic;
        // Texts are left out here, since a quad carries nothing but one flat colour.
        if (!graphic.isActiveAndEnabled() || dynamic_cast<const ui::Text*>(&graphic)) return;
        const auto go = graphic.gameObject();
        const auto rect = graphic.rectTransform();
        if (!rect) return;
        DrawWorldQuad quad;
        quad.color = graphic.color();
        // Group alpha is multiplied in before the test, so an image inside a fully faded group is
        // dropped before its corners are worked out.
        quad.color.a *= ui::CanvasGroup::EffectiveAlpha(*go);
        if (quad.color.a <= 0.0f) return;
        const auto* image = dynamic_cast<const ui::Image*>(&graphic);
        if (image && image->type() == ui::ImageType::Filled && image->fillAmount() <= 0.0f) return;
        auto corners = rect->GetWorldCorners();
        if (image) {
            // The fill cuts along the quad's own edges, as on the screen.
            std::array<Vector2, 4> flat{};
            // The fill is cut in a unit square and mapped back through the edge vectors u (bottom)
            // and v (left). A horizontal fill of 0.25 from the left turns x of flat[2] and flat[3]
            // from 1 to 0.25, which puts the right-hand corners a quarter of the way along u.
            // Three corners define the result, so the rectangle is taken to be a parallelogram.
            const Vector3 origin = corners[0];
            const Vector3 u = corners[3] - origin, v = corners[1] - origin;
            for (std::size_t i = 0; i < 4; ++i)
                flat[i] = {i == 2 || i == 3 ? 1.0f : 0.0f, i == 1 || i == 2 ? 1.0f : 0.0f};
            flat = FilledCorners(*image, flat);
            for (std::size_t i = 0; i < 4; ++i) corners[i] = origin + u * flat[i].x + v * flat[i].y;
        }
        quad.corners = corners;
        quad.objectId = go->GetInstanceID();
        entries.emplace_back(slot.canvas->sortingOrder(), quad);
        Note(go, true);
    });
    // Stable, so quads with equal sorting orders keep the order of the walk.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& e : entries) worldQuads_.push_back(e.second);
}

void SceneDrawList::CollectUi() {
    // uiOrders_ runs parallel to ui_: an order is pushed only once an item has passed every drop,
    // so index i means the same element in both.
    uiOrders_.clear();
    ui::ForEachScreenGraphic([&](const ui::DrawSlot& slot) {
        const ui::Graphic& graphic = slot.graphic;
        if (!graphic.isActiveAndEnabled()) return;
        const auto go = graphic.gameObject();
        const auto rect = graphic.rectTransform();
        if (!rect) return;
        // Built in place; dropped again when it turns out to show nothing.
        DrawUi& item = ui_.emplace_back();
        // The reference `item` dangles once this has run, so each use returns at once.
        const auto drop = [&] { ui_.pop_back(); };
        item.color = graphic.color();
        item.color.a *= ui::CanvasGroup::EffectiveAlpha(*go);
        if (item.color.a <= 0.0f) return drop();
        const auto world = rect->GetWorldCorners();
        for (std::size_t i = 0; i < 4; ++i) item.corners[i] = {world[i].x, world[i].y};
        item.objectId = go->GetInstanceID();
        if (const auto* text = dynamic_cast<const ui::Text*>(&graphic)) {
            const auto* rich = dynamic_cast<const ui::RichText*>(text);
            item.kind = DrawUi::Kind::Text;
            item.text = rich && rich->richText() ? rich->parsedText() : text->text();
            if (item.text.empty()) return drop();
            // Only the vertical scale sets the glyph size; stretching the element sideways does
            // not enlarge its text.
            item.fontSize = text->fontSize() * rect->transform().lossyScale().y;
            item.bold = text->font() && text->font()->name().find("Bold") != std::string::npos;
        } else if (const auto* image = dynamic_cast<const ui::Image*>(&graphic)) {
            if (image->type() == ui::ImageType::Filled && image->fillAmount() <= 0.0f)
                return drop();
            item.corners = FilledCorners(*image, item.corners);
            // Only the full-circle method becomes a sector. Other radial methods keep sweep at 1
            // and show the whole rectangle.
            if (image->type() == ui::ImageType::Filled &&
                image->fillMethod() == ui::FillMethod::Radial360) {
                // Origins: bottom, right, top, left.
                constexpr float kQuarter = 1.5707963f;
                const float starts[4] = {-kQuarter, 0, kQuarter, 2 * kQuarter};
                item.sweep = image->fillAmount();
                // Clamping keeps an unexpected origin inside the table: 7 is read as 3, the left
                // side.
                item.startRadians = starts[std::clamp(image->fillOrigin(), 0, 3)];
                item.clockwise = image->fillClockwise();
            }
        }
        uiOrders_.push_back(slot.canvas->sortingOrder());
        Note(go, true);
    });
    // The walk is in canvas and depth order; a higher sorting order lifts a
    // canvas. Most frames come in order already.
    if (std::is_sorted(uiOrders_.begin(), uiOrders_.end())) return;
    // Sorts indices rather than the items, which carry strings. Orders {0, 5, 0} give the indices
    // {0, 2, 1}: the lifted item goes last and the two equal ones keep their order.
    uiOrder_.resize(ui_.size());
    for (std::size_t i = 0; i < uiOrder_.size(); ++i) uiOrder_[i] = i;
    std::stable_sort(uiOrder_.begin(), uiOrder_.end(),
                     [&](std::size_t a, std::size_t b) { return uiOrders_[a] < uiOrders_[b]; });
    uiSorted_.clear();
    for (const std::size_t i : uiOrder_) uiSorted_.push_back(std::move(ui_[i]));
    // Leaves the moved-from items in uiSorted_, where the clear above removes them before the next
    // use; both vectors keep their capacity.
    ui_.swap(uiSorted_);
}

// The handle is weak, so listing an object does not keep it alive.
void SceneDrawList::Note(const Ref<GameObject>& object, bool ui) {
    objects_.push_back({object->GetInstanceID(), WeakHandle<GameObject>(object), ui});
}

}  // namespace engine
