#pragma once
// The UI event system: one per launch. It routes pointer input given to it
// (by tests, the headless player or the input layer) to the UI: a raycast at
// the screen point finds the topmost raycast target (canvas sorting order,
// then hierarchy order of canvases, then draw order inside a canvas: later
// siblings and children on top), skipping inactive or disabled graphics and
// those under a CanvasGroup that lets raycasts through. Then, as the usual
// pointer module does:
//   down:  enter/exit along the hierarchy; the selection is cleared unless the
//          press lands on the selected selectable; pointer-down goes to the
//          first object upwards with a down handler (else the press is held by
//          the first one with a click handler);
//   up:    pointer-up to the pressed object; a click when the release finds
//          the same click handler; a touch pointer then exits.
// It also keeps the selected object and answers "is a pointer over the UI".
// Main thread only.

#include <map>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/PointerEvents.h"

namespace engine::ui {

class Canvas;
class Graphic;

struct RaycastResult {
    Ref<GameObject> gameObject;
    Ref<Graphic> graphic;
    Ref<Canvas> canvas;
    int sortingOrder = 0;
    int depth = 0;  // draw order inside its canvas
};

class EventSystem {
public:
    [[nodiscard]] static EventSystem& Current();

    // ---- injected pointer input ----
    void InjectPointerDown(Vector2 screenPoint, int pointerId = 0);
    void InjectPointerUp(Vector2 screenPoint, int pointerId = 0);
    /// Moves a pointer (hover: enter and exit events).
    void InjectPointerMove(Vector2 screenPoint, int pointerId = -1);
    /// Down and up at one point.
    void InjectClick(Vector2 screenPoint, int pointerId = 0);
    /// Down, up and click on `target` as if the pointer were over it, without
    /// a raycast (the target needs no rectangle; handlers are found upwards).
    void SimulateClick(const GameObject& target);
    void SimulateClick(const Component& target);

    // ---- queries ----
    /// Every hit at a screen point, topmost first.
    [[nodiscard]] std::vector<RaycastResult> RaycastAll(Vector2 screenPoint) const;
    /// The topmost hit object, or empty.
    [[nodiscard]] Ref<GameObject> RaycastTop(Vector2 screenPoint) const;
    /// RaycastTop at each of `screenPoints`, in one walk of the canvases.
    [[nodiscard]] std::vector<Ref<GameObject>> RaycastTopEach(
        const std::vector<Vector2>& screenPoints) const;
    [[nodiscard]] bool IsPointOverUi(Vector2 screenPoint) const {
        return static_cast<bool>(RaycastTop(screenPoint));
    }
    /// Whether any pointer, or the given one, is over a raycast target (a
    /// touch stops being over the UI when it lifts; the mouse hovers on).
    [[nodiscard]] bool IsPointerOverGameObject() const;
    [[nodiscard]] bool IsPointerOverGameObject(int pointerId) const;
    /// The pointer's state, or null when that pointer was never seen.
    [[nodiscard]] const PointerEventData* PointerData(int pointerId) const;

    // ---- selection ----
    [[nodiscard]] Ref<GameObject> currentSelectedGameObject() const { return selected_; }
    void SetSelectedGameObject(const Ref<GameObject>& object);

    /// Forgets pointers and selection (a new launch).
    void Reset();

private:
    PointerEventData& Pointer(int pointerId, Vector2 position);
    void Press(PointerEventData& data, const Ref<GameObject>& hit);
    void Release(PointerEventData& data, const Ref<GameObject>& hit, bool exitAfter);
    void MoveOver(PointerEventData& data, const Ref<GameObject>& hit);

    std::map<int, PointerEventData> pointers_;
    Ref<GameObject> selected_;
};

}  // namespace engine::ui
