/*
 * Fills the map that Get reads by walking the listed view models in order.
 */
#include "foundation/screens/UIModule.h"

#include "engine/core/Log.h"
#include "engine/core/TypeName.h"

namespace Bindmere::Core {

void UIModule::InitializeModule() {
    vmDictionary_.clear();
    for (std::size_t i = 0; i < viewModels_.size(); ++i) {
        const auto& viewModel = viewModels_[i];
        if (!viewModel) {
            engine::LogError("UIModule: view model entry " + std::to_string(i) +
                             " is empty; skipped.");
            continue;
        }
        // typeid on the object itself yields its run-time type, which is the key Get<T> looks up.
        const auto& model = *viewModel;
        const std::type_info& type = typeid(model);
        if (!vmDictionary_.emplace(std::type_index(type), viewModel).second) {
            engine::LogError("UIModule: view model type " + engine::DynamicTypeName(type) +
                             " is listed twice; registration stopped.");
            return;
        }
        // Runs after the entry is stored, so Initialize can already Get this view model and
        // earlier ones, but not later ones.
        viewModel->Initialize();
    }
}

}  // namespace Bindmere::Core
