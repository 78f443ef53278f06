#include "engine/ui/DrawOrder.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

namespace {

// Nested canvases that sort on their own are skipped here and visited as
// canvases of their own. Reads the components in place (no copies): the
// visitors read and do not add or remove components.
void Walk(const GameObject& go, const Ref<Canvas>& canvas, int canvasIndex, int& depth, bool isRoot,
          const std::function<void(const DrawSlot&)>& visit) {
    // Below an active object, its own flag decides.
    if (isRoot ? !go.activeInHierarchy() : go.IsDestroyed() || !go.activeSelf()) return;
    const auto& components = go.components();
    if (!isRoot) {
        for (const auto& c : components) {
            auto* nested = detail::ComponentAs<Canvas>(*c);
            if (!nested || c->IsDestroyed()) continue;
            if (nested->enabled() && nested->IsSortingRoot()) return;
            break;  // the first canvas decides, as GetComponent finds it
        }
    }
    for (const auto& c : components)
        if (auto* graphic = detail::ComponentAs<Graphic>(*c); graphic && !c->IsDestroyed())
            visit(DrawSlot{*graphic, canvas, canvasIndex, depth++});
    for (Transform* child : go.transform().children())
        Walk(*child->gameObject(), canvas, canvasIndex, depth, false, visit);
}

void WalkCanvases(bool worldSpace, const std::function<void(const DrawSlot&)>& visit) {
    int index = 0;
    for (auto& canvas : FindObjectsOfType<Canvas>()) {
        const int canvasIndex = index++;
        if (!canvas->isActiveAndEnabled()) continue;
        if ((canvas->renderMode() == RenderMode::WorldSpace) != worldSpace) continue;
        if (!canvas->IsSortingRoot()) continue;
        if (!worldSpace && canvas->isRootCanvas()) canvas->ApplyScreenLayout();
        int depth = 0;
        Walk(*canvas->gameObject(), canvas, canvasIndex, depth, true, visit);
    }
}

}  // namespace

void ForEachScreenGraphic(const std::function<void(const DrawSlot&)>& visit) {
    WalkCanvases(false, visit);
}

void ForEachWorldGraphic(const std::function<void(const DrawSlot&)>& visit) {
    WalkCanvases(true, visit);
}

}  // namespace engine::ui
