#pragma once
// The order the screen-space UI is drawn in, bottom first: canvases that sort
// on their own (roots and nested canvases overriding sorting) in scene order,
// and within each canvas its graphics depth first (a parent below its
// children, earlier siblings below later ones). A canvas's sortingOrder then
// lifts it over lower ones: callers that draw stable-sort by it, raycasts
// take the topmost. World-space canvases are walked the same way on their
// own (they stand in the scene, drawn with it). Main thread only.

#include <functional>

#include "engine/core/Ref.h"

namespace engine::ui {

class Canvas;
class Graphic;

/// Where a graphic stands in the draw order.
struct DrawSlot {
    Graphic& graphic;
    const Ref<Canvas>& canvas;  // the canvas that sorts it
    int canvasIndex = 0;        // among every canvas found, in scene order
    int depth = 0;              // within its canvas; counts inactive graphics too
};

/// Visits every graphic on an active object under an active screen-space
/// canvas, in draw order within each canvas; disabled graphics are visited
/// (the caller filters). Root canvases are placed over the screen first.
/// `visit` must not add or remove components: the walk reads them in place.
void ForEachScreenGraphic(const std::function<void(const DrawSlot&)>& visit);
/// The same walk over the active world-space canvases.
void ForEachWorldGraphic(const std::function<void(const DrawSlot&)>& visit);

}  // namespace engine::ui
