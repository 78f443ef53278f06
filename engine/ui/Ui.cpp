/*
 * Registers the UI component and asset types with the engine's type registry, then resets the
 * shared event system so that a launch starts without leftover input state.
 */
#include "engine/ui/Ui.h"

#include "engine/core/Engine.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

void RegisterUiTypes(TypeRegistry& types) {
    types.Register<ui::Canvas>();
    types.Register<ui::CanvasScaler>();
    types.Register<ui::RectTransform>();
    types.Register<ui::CanvasGroup>();
    types.Register<ui::Image>();
    types.Register<ui::Text>();
    types.Register<ui::RichText>();
    types.Register<ui::Button>();
    types.Register<ui::Toggle>();
    types.Register<ui::Slider>();
    types.Register<ui::Sprite>();
    types.Register<ui::Font>();
    types.Register<ui::ScrollRect>();
    types.Register<ui::ScrollSnap>();
    types.Register<ui::HorizontalLayoutGroup>();
    types.Register<ui::VerticalLayoutGroup>();
    types.Register<ui::GridLayoutGroup>();
}

void InstallUi(Engine& engine) {
    RegisterUiTypes(engine.Types());
    // The event system is reached through a static accessor, not through the engine, so it can
    // outlive one launch.
    ui::EventSystem::Current().Reset();
}

}  // namespace engine
