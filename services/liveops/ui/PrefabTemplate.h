#pragma once
// A popup template made from a prefab file (an addressable under
// "Addressables/"). The prefab is built once, asynchronously, under an
// inactive holder kept across scene loads, so the template itself never
// wakes; copies made with engine::Instantiate wake at once, as a
// configuration's template object does. Main thread only.

#include <string>

#include "engine/core/Addressables.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace QuorvaleGames::Rigwright {

class PrefabTemplate {
public:
    /// Starts building the prefab at `address`; nothing when one is already
    /// loading or loaded, or when the address is empty.
    void Load(const std::string& address);
    /// The template once built; empty while loading, after a failure, or
    /// when nothing was asked.
    [[nodiscard]] engine::Ref<engine::GameObject> Get() const;
    [[nodiscard]] bool Loading() const { return handle_ && !handle_->IsDone(); }
    /// Why the build failed; empty otherwise.
    [[nodiscard]] std::string Error() const { return handle_ ? handle_->Error() : std::string(); }
    /// A copy of `configured` when set, else of the built template, else none.
    [[nodiscard]] engine::Ref<engine::GameObject> Instantiate(
        const engine::Ref<engine::GameObject>& configured) const;

private:
    engine::AddressableHandle handle_;
};

}  // namespace QuorvaleGames::Rigwright
