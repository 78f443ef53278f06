#pragma once
// The screen framework (view models, views, the view-model registry) and the
// reusable widgets screens place in their views.

namespace engine {
class TypeRegistry;
}

namespace foundation {

/// Registers the components scenes may name: the registry, the concrete view
/// bases and the widgets.
void RegisterScreenTypes(engine::TypeRegistry& types);

}  // namespace foundation
