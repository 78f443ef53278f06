#pragma once
// The registry of every screen's view model, keyed by exact concrete type.
// InitializeModule() builds it once while the game scene initialises and
// initialises each view model in list order; Get<T>() is how screens and
// managers reach one another. Main thread only.

#include <typeindex>
#include <unordered_map>
#include <vector>

#include "foundation/screens/ViewModel.h"
#include "foundation/utilities/SingletonBehaviour.h"

namespace Bindmere::Core {

class UIModule : public Utilities::SingletonBehaviour<UIModule> {
public:
    /// Rebuilds the registry from viewModels() and initialises each entry in
    /// order. A type listed twice stops registration there with an error;
    /// entries before it stay registered and initialised. Empty entries are
    /// skipped with an error.
    void InitializeModule();

    /// The registered view model whose concrete type is exactly T; none when
    /// no such type was registered (a base class of a registered type is none).
    template <class T>
    [[nodiscard]] engine::Ref<T> Get() const;

    /// Editor data: every screen's view model.
    [[nodiscard]] const std::vector<engine::Ref<ViewModel<>>>& viewModels() const {
        return viewModels_;
    }
    void SetViewModels(std::vector<engine::Ref<ViewModel<>>> viewModels) {
        viewModels_ = std::move(viewModels);
    }

    void Describe(engine::Describer& d) override { d.Field("viewModels", viewModels_); }

private:
    std::vector<engine::Ref<ViewModel<>>> viewModels_;
    std::unordered_map<std::type_index, engine::Ref<ViewModel<>>> vmDictionary_;
};

template <class T>
engine::Ref<T> UIModule::Get() const {
    const auto found = vmDictionary_.find(std::type_index(typeid(T)));
    if (found == vmDictionary_.end()) return {};
    return found->second.template As<T>();
}

}  // namespace Bindmere::Core
