/*
 * Turns pointer positions into enter, exit, down, up and click calls on components. A raycast
 * collects the graphics under a point and picks the topmost, then Press, Release and MoveOver
 * search upwards from that object for handlers. State between events lives in one PointerEventData
 * per pointer id, so a down and its up must use the same id to make a click. The current selection
 * is shared by all pointers.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/StaticRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/DrawOrder.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectables.h"

namespace engine::ui {

namespace {

// The components of `go` implementing handler H that may receive events.
template <class H>
std::vector<std::pair<std::shared_ptr<Component>, H*>> HandlersOn(const GameObject& go) {
    // The shared pointers keep the components alive while handlers run, even if one of them
    // removes another.
    std::vector<std::pair<std::shared_ptr<Component>, H*>> out;
    for (const auto& c : go.components()) {
        if (c->IsDestroyed() || !c->isActiveAndEnabled()) continue;
        // A cross-cast from the component to the handler interface, which is why the raw pointer
        // is kept beside its owner.
        if (auto* h = dynamic_cast<H*>(c.get())) out.emplace_back(c, h);
    }
    return out;
}

// The first object from `start` upwards with a handler H.
template <class H>
Ref<GameObject> HandlerUp(const Ref<GameObject>& start) {
    if (!start) return {};
    for (Transform* t = &start->transform(); t; t = t->parent()) {
        auto go = t->gameObject();
        // An object whose handlers are all disabled is passed over, and the search goes on to its
        // parent.
        if (!HandlersOn<H>(*go).empty()) return go;
    }
    return {};
}

// Calls `call` on every handler H of `go`; guarded, in component order.
template <class H, class F>
bool Execute(const Ref<GameObject>& go, F&& call) {
    if (!go) return false;
    auto handlers = HandlersOn<H>(*go);
    for (const auto& entry : handlers) {
        const auto& component = entry.first;
        auto* handler = entry.second;
        // An earlier handler may have destroyed this one since the list was made.
        if (component->IsDestroyed()) continue;
        Guarded([&] { call(*handler); }, component);
    }
    // Tells whether handlers were found, not whether each of them ran.
    return !handlers.empty();
}

// `go` and its ancestors, the object first.
std::vector<Ref<GameObject>> Chain(const Ref<GameObject>& go) {
    std::vector<Ref<GameObject>> out;
    if (!go) return out;
    for (Transform* t = &go->transform(); t; t = t->parent()) out.push_back(t->gameObject());
    return out;
}

bool Contains(const std::vector<Ref<GameObject>>& list, const Ref<GameObject>& go) {
    return std::find(list.begin(), list.end(), go) != list.end();
}

// Pairs a hit with its canvas's place in scene order, which is needed for sorting but is not part
// of the result handed out.
struct Candidate {
    RaycastResult result;
    int canvasIndex = 0;
};

/// Hits per point: `found[i]` holds the candidates under point i.
using Found = std::vector<std::vector<Candidate>>;

/// Every screen-space canvas that sorts on its own, walked in draw order.
Found CollectAll(const std::vector<Vector2>& points) {
    Found found(points.size());
    // One buffer serves all graphics; RaycastEach leaves an entry per point in it.
    std::vector<char> hits;
    ForEachScreenGraphic([&](const DrawSlot& slot) {
        Graphic& graphic = slot.graphic;
        if (!graphic.isActiveAndEnabled() || !graphic.raycastTarget()) return;
        graphic.RaycastEach(points, hits);
        if (std::find(hits.begin(), hits.end(), 1) == hits.end()) return;
        const auto go = graphic.gameObject();
        // The group walk comes last because it climbs the hierarchy, and few graphics get past the
        // hit test. A refused graphic is left out altogether, so what lies beneath it can be hit.
        if (!CanvasGroup::AllowsRaycasts(*go)) return;
        Candidate c;
        c.result.gameObject = go;
        c.result.graphic = RefTo(&graphic);
        c.result.canvas = slot.canvas;
        c.result.sortingOrder = slot.canvas->sortingOrder();
        c.result.depth = slot.depth;
        c.canvasIndex = slot.canvasIndex;
        for (std::size_t i = 0; i < points.size(); ++i)
            if (hits[i]) found[i].push_back(c);
    });
    return found;
}

/// Topmost first: higher sorting order, then later canvas, then later in draw order.
bool DrawsOver(const Candidate& a, const Candidate& b) {
    if (a.result.sortingOrder != b.result.sortingOrder)
        return a.result.sortingOrder > b.result.sortingOrder;
    // At equal sorting order the canvas outweighs depth: canvas 2 at depth 1 lies over canvas 1 at
    // depth 9.
    if (a.canvasIndex != b.canvasIndex) return a.canvasIndex > b.canvasIndex;
    return a.result.depth > b.result.depth;
}

}  // namespace

EventSystem& EventSystem::Current() {
    static EventSystem system;
    static ResetOnce reset([] { system.Reset(); });
    return system;
}

void EventSystem::Reset() {
    // Pointers are dropped without exit or up events.
    pointers_.clear();
    selected_.Reset();
}

// ---- raycasts ----------------------------------------------------------------------------

std::vector<RaycastResult> EventSystem::RaycastAll(Vector2 point) const {
    // The candidates are moved out before the temporary outer list dies at the end of this
    // statement.
    auto found = std::move(CollectAll({point}).front());
    std::stable_sort(found.begin(), found.end(), DrawsOver);
    std::vector<RaycastResult> out;
    out.reserve(found.size());
    for (auto& c : found) out.push_back(std::move(c.result));
    return out;
}

Ref<GameObject> EventSystem::RaycastTop(Vector2 point) const {
    auto hits = RaycastAll(point);
    return hits.empty() ? Ref<GameObject>() : hits.front().gameObject;
}

std::vector<Ref<GameObject>> EventSystem::RaycastTopEach(const std::vector<Vector2>& points) const {
    std::vector<Ref<GameObject>> top(points.size());
    // Returns before the walk, which would otherwise visit the graphics for nothing.
    if (points.empty()) return top;
    // One walk serves all points, instead of one for each as repeated RaycastTop calls would need.
    const auto found = CollectAll(points);
    for (std::size_t i = 0; i < points.size(); ++i) {
        // The first of the topmost, as the stable sort of RaycastAll keeps it.
        const auto best = std::min_element(found[i].begin(), found[i].end(), DrawsOver);
        // A point with no candidates keeps its empty entry.
        if (best != found[i].end()) top[i] = best->result.gameObject;
    }
    return top;
}

// ---- pointer routing -----------------------------------------------------------------------

PointerEventData& EventSystem::Pointer(int pointerId, Vector2 position) {
    auto [it, added] = pointers_.try_emplace(pointerId);
    PointerEventData& data = it->second;
    data.pointerId = pointerId;
    // Must come before the position is overwritten. A first event has no earlier position and gets
    // zero; a move from (10, 10) to (14, 9) gives (4, -1).
    data.delta = added ? Vector2::zero() : position - data.position;
    data.position = position;
    data.used = false;
    return data;
}

void EventSystem::MoveOver(PointerEventData& data, const Ref<GameObject>& hit) {
    // Moving within the same object sends nothing.
    if (data.pointerEnter == hit) return;
    // Both chains are taken before any handler runs, so a handler that reparents objects does not
    // change who is told. Going from C in B in A to D in A exits C and B and enters D; A, in both
    // chains, hears nothing.
    const auto oldChain = Chain(data.pointerEnter);
    const auto newChain = Chain(hit);
    // Exit what is left, deepest first; enter what is new, outermost first.
    for (const auto& go : oldChain)
        if (!Contains(newChain, go))
            Execute<IPointerExitHandler>(go, [&](auto& h) { h.OnPointerExit(data); });
    // Set between the two loops: exit handlers still see the old object in the data, enter
    // handlers the new one.
    data.pointerEnter = hit;
    for (auto it = newChain.rbegin(); it != newChain.rend(); ++it)
        if (!Contains(oldChain, *it))
            Execute<IPointerEnterHandler>(*it, [&](auto& h) { h.OnPointerEnter(data); });
}

void EventSystem::Press(PointerEventData& data, const Ref<GameObject>& hit) {
    data.pressPosition = data.position;
    data.pointerCurrentRaycast = hit;
    data.eligibleForClick = true;
    // Sends enter before down, also for a pointer that was never moved here first.
    MoveOver(data, hit);
    // A press elsewhere than on the selected selectable clears the selection.
    Ref<GameObject> selectable;
    // The nearest object with a Selectable counts, so a press on a child graphic of the selected
    // one keeps the selection.
    for (const auto& go : Chain(hit))
        if (go->GetComponent<Selectable>()) {
            selectable = go;
            break;
        }
    // Only clears; the pressed selectable is not selected here.
    if (selectable != selected_) SetSelectedGameObject({});
    // The nearest down handler takes the press. Without one the nearest click handler is
    // remembered instead, so that Release can still make a click.
    Ref<GameObject> press = HandlerUp<IPointerDownHandler>(hit);
    if (press)
        Execute<IPointerDownHandler>(press, [&](auto& h) { h.OnPointerDown(data); });
    else
        press = HandlerUp<IPointerClickHandler>(hit);
    data.pointerPress = press;
    data.rawPointerPress = hit;
    data.clickCount = 0;
}

void EventSystem::Release(PointerEventData& data, const Ref<GameObject>& hit, bool exitAfter) {
    data.pointerCurrentRaycast = hit;
    // A copy, since the field is reset below while the press is still being compared.
    const Ref<GameObject> press = data.pointerPress;
    Execute<IPointerUpHandler>(press, [&](auto& h) { h.OnPointerUp(data); });
    const Ref<GameObject> clickHandler = HandlerUp<IPointerClickHandler>(hit);
    // Both ends must resolve to the same object: pressing a button's label and releasing on its
    // icon clicks the button if neither child has handlers. If a child handled the down and only
    // its parent handles clicks, the two differ and no click is sent.
    if (press && press == clickHandler && data.eligibleForClick) {
        data.clickCount = 1;
        Execute<IPointerClickHandler>(press, [&](auto& h) { h.OnPointerClick(data); });
    }
    data.eligibleForClick = false;
    data.pointerPress.Reset();
    data.rawPointerPress.Reset();
    // With exitAfter the pointer leaves everything it was over; otherwise it stays over whatever
    // it was released on.
    if (exitAfter) {
        MoveOver(data, {});
        data.pointerCurrentRaycast.Reset();
    } else {
        MoveOver(data, hit);
    }
}

void EventSystem::InjectPointerDown(Vector2 point, int pointerId) {
    auto& data = Pointer(pointerId, point);
    Press(data, RaycastTop(point));
}

void EventSystem::InjectPointerUp(Vector2 point, int pointerId) {
    auto& data = Pointer(pointerId, point);
    // Pointers with ids from 0 up leave on release, while negative ids go on hovering.
    Release(data, RaycastTop(point), pointerId >= 0);
}

void EventSystem::InjectPointerMove(Vector2 point, int pointerId) {
    auto& data = Pointer(pointerId, point);
    const auto hit = RaycastTop(point);
    data.pointerCurrentRaycast = hit;
    MoveOver(data, hit);
}

void EventSystem::InjectClick(Vector2 point, int pointerId) {
    // Down and up each cast their own ray, so if a down handler hides or covers the object, the up
    // lands elsewhere and no click follows.
    InjectPointerDown(point, pointerId);
    InjectPointerUp(point, pointerId);
}

void EventSystem::SimulateClick(const GameObject& target) {
    // The target stands in for the raycast result, so covering graphics and CanvasGroup raycast
    // blocking do not stop the click. Handlers are still searched for upwards from it.
    auto hit = RefTo(const_cast<GameObject*>(&target));
    if (!hit) return;
    Vector2 point{0.0f, 0.0f};
    // Handlers see the centre of the rectangle as the position, or the origin for a target without
    // one.
    if (auto rect = target.GetComponent<RectTransform>()) point = rect->ScreenRect().center();
    // A pointer of its own, so real pointers keep their state.
    constexpr int kSimulatedPointer = -100;
    auto& data = Pointer(kSimulatedPointer, point);
    Press(data, hit);
    Release(data, hit, true);
    // Erased so that the next simulated click starts with a zero delta; `data` must not be used
    // after this.
    pointers_.erase(kSimulatedPointer);
}

void EventSystem::SimulateClick(const Component& target) {
    if (auto go = target.gameObject()) SimulateClick(*go);
}

// ---- queries and selection ------------------------------------------------------------------

bool EventSystem::IsPointerOverGameObject() const {
    return std::any_of(pointers_.begin(), pointers_.end(),
                       [](const auto& p) { return static_cast<bool>(p.second.pointerEnter); });
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it != pointers_.end() && static_cast<bool>(it->second.pointerEnter);
}

// Null for an id not seen since the last Reset; otherwise it points into the stored state, which
// later events of that pointer change in place.
const PointerEventData* EventSystem::PointerData(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it == pointers_.end() ? nullptr : &it->second;
}

void EventSystem::SetSelectedGameObject(const Ref<GameObject>& object) {
    // Only stores the reference: no event is sent, and the object need not carry a Selectable.
    selected_ = object;
}

}  // namespace engine::ui
