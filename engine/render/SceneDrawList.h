#pragma once
// SceneDrawList: what one frame shows, read from the scene once. The active
// camera's view; every visible mesh or skinned-mesh renderer as its oriented
// local bounds box in its material colour; then the screen-space UI as
// rectangles and texts, bottom first. A display back end (RenderTarget) draws
// from the list and never reads the scene, so every back end draws the same
// picture. Each item names its GameObject by instance id; objects() maps the
// ids to weak handles, so a reader of a finished picture can reach the
// object (its tag, name, parents) while it lives and never holds a dangling
// pointer. World-space canvases stand in the scene: their images are drawn
// as flat quads with the boxes, depth-tested. Collect() runs on the main thread, between frames;
// nothing is collected unless someone asks.

#include <array>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/WeakHandle.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

/// The camera's side of a frame. Screen coordinates are the device profile's
/// pixels, from the bottom left, as Camera's conversions use them.
struct DrawView {
    bool hasCamera = false;                         // false: no 3D, the UI over the background
    Matrix4x4 worldToClip = Matrix4x4::identity();  // projection * world-to-camera
    Vector3 cameraPosition{0, 0, 0};
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    float fieldOfView = 60.0f;   // vertical, degrees: the lens as the rig left it
    Rect pixelRect{0, 0, 1, 1};  // the camera's part of the screen
    Vector2 screenSize{1, 1};    // the whole screen, pixels
    Color background{0, 0, 0, 1};
};

/// A renderer's box: the unit cube (-0.5..0.5 on each axis) taken to world space.
struct DrawBox {
    Matrix4x4 unitToWorld = Matrix4x4::identity();
    Color color = Color::white();
    int objectId = 0;
};

/// An image on a world-space canvas: a flat quad in the scene.
struct DrawWorldQuad {
    /// World space: bottom-left, top-left, top-right, bottom-right.
    std::array<Vector3, 4> corners{};
    Color color = Color::white();
    int objectId = 0;
};

/// A UI element: a rectangle in colour and alpha, or a text in its rectangle.
struct DrawUi {
    enum class Kind { Rectangle, Text };
    Kind kind = Kind::Rectangle;
    /// Screen pixels: bottom-left, top-left, top-right, bottom-right.
    std::array<Vector2, 4> corners{};
    Color color = Color::white();  // alpha includes the canvas groups'
    int objectId = 0;
    // ---- radial fills: the shown sector around the rectangle's centre ----
    float sweep = 1;         // share of the full turn shown; 1: the whole rectangle
    float startRadians = 0;  // where the sector starts (0: right, counter-clockwise up)
    bool clockwise = true;
    // ---- texts only ----
    std::string text;    // as shown (rich-text tags removed)
    float fontSize = 0;  // screen pixels
    bool bold = false;
};

/// An object the list draws.
struct DrawnObject {
    int id = 0;  // the GameObject's instance id
    WeakHandle<GameObject> object;
    bool ui = false;
};

class SceneDrawList {
public:
    /// Reads the scene afresh: the main camera (else the first enabled one),
    /// the renderers and the screen-space UI. Keeps its buffers between calls.
    void Collect();

    [[nodiscard]] const DrawView& view() const { return view_; }
    [[nodiscard]] const std::vector<DrawBox>& boxes() const { return boxes_; }
    /// In draw order, drawn after the boxes.
    [[nodiscard]] const std::vector<DrawWorldQuad>& worldQuads() const { return worldQuads_; }
    /// Bottom first.
    [[nodiscard]] const std::vector<DrawUi>& ui() const { return ui_; }
    /// Sorted by id.
    [[nodiscard]] const std::vector<DrawnObject>& objects() const { return objects_; }

private:
    void CollectView();
    void CollectBoxes();
    void CollectUi();
    void CollectWorldUi();
    void Note(const Ref<GameObject>& object, bool ui);

    DrawView view_;
    std::vector<DrawBox> boxes_;
    std::vector<DrawWorldQuad> worldQuads_;
    std::vector<DrawUi> ui_;
    std::vector<DrawnObject> objects_;
    // Scratch of the UI's sorting, kept between frames.
    std::vector<int> uiOrders_;  // each item's canvas sorting order
    std::vector<std::size_t> uiOrder_;
    std::vector<DrawUi> uiSorted_;
};

}  // namespace engine
