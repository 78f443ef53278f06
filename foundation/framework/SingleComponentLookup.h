#pragma once
// The find-or-create lookup shared by the component single-instance bases
// (the framework's SingletonBehaviour and the game's own Utilities one, which
// differ only in their texts and in guarding a read made while adding).
// Main thread only.

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneManager.h"

namespace QuorvaleGames::Rigwright {

/// While shutting down: writes `destroyedWarning` to the engine log and yields
/// null. Otherwise yields the first active T in the loaded scenes (left where
/// it is), else a T added to a new object `objectName` kept across scene
/// loads; `adding`, when given, is true while that T is added (its Awake and
/// OnEnable run then).
template <class T>
[[nodiscard]] engine::Ref<T> FindOrCreateSingleComponent(bool shuttingDown,
                                                         const std::string& destroyedWarning,
                                                         const std::string& objectName,
                                                         bool* adding = nullptr) {
    if (shuttingDown) {
        engine::LogWarning(destroyedWarning);
        return {};
    }
    if (auto found = engine::FindObjectOfType<T>()) return found;
    auto object = engine::GameObject::Create(objectName);
    struct AddingScope {
        bool* flag;
        explicit AddingScope(bool* f) : flag(f) {
            if (flag) *flag = true;
        }
        ~AddingScope() {
            if (flag) *flag = false;
        }
        AddingScope(const AddingScope&) = delete;
        AddingScope& operator=(const AddingScope&) = delete;
    } scope(adding);
    auto component = object->template AddComponent<T>();
    engine::DontDestroyOnLoad(object);
    return component;
}

}  // namespace QuorvaleGames::Rigwright
