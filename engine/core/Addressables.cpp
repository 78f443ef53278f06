/*
 * Turns an address into live objects over one or more frames. InstantiateAsync creates a shared
 * operation and posts Tick, which reposts itself until the load time has passed and then hands
 * over to Complete. Complete reads the JSON, builds and wakes the objects, and raises Completed on
 * success and failure alike. The roots it builds go into a file-local list that ReleaseInstance
 * consults, so only objects made here are destroyed through it.
 */
#include "engine/core/Addressables.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Engine.h"
#include "engine/core/JsonFields.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/StaticRegistry.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace engine {

namespace detail {
void WakeSubtree(GameObject& root);
}

namespace {
struct AddressablesState {
    double loadSeconds = 0;
    // Weak, so the list never keeps an instance alive; freed entries are pruned in Complete.
    std::vector<std::weak_ptr<GameObject>> instances;  // made here, for ReleaseInstance
};
AddressablesState& State() {
    static AddressablesState state;
    static ResetOnce reset([] { state = AddressablesState{}; });
    return state;
}

// Does no checking itself: "a/b" gives "<assets>/Addressables/a/b.json". Run the address through
// Exists or IsPackagedName first.
std::filesystem::path FileOf(std::string_view address) {
    return Addressables::Folder() / (std::string(address) + ".json");
}
}  // namespace

std::filesystem::path Addressables::Folder() {
    return Engine::Get().Options().assetsDir / "Addressables";
}

bool Addressables::Exists(std::string_view address) {
    std::error_code ec;
    // Addresses are relative names inside the folder; anything that could leave it is unknown.
    return IsPackagedName(address) && std::filesystem::is_regular_file(FileOf(address), ec);
}

void Addressables::SetLoadSeconds(double seconds) {
    // Negative values become 0. Tick reads this on each pass, so a change also affects loads
    // already under way.
    State().loadSeconds = std::max(0.0, seconds);
}

AddressableHandle Addressables::InstantiateAsync(std::string address, Transform* parent) {
    auto op = std::make_shared<AddressableOperation>();
    op->address_ = std::move(address);
    if (parent) {
        op->parent_ = RefTo(parent);
        // Kept beside the reference so that Complete can tell a parent destroyed while loading
        // from no parent at all.
        op->hasParent_ = true;
    }
    // The lambda holds the shared pointer, so the load goes on even if the caller drops the
    // handle.
    Engine::Post([op] { Tick(op); });
    return op;
}

void Addressables::Tick(const AddressableHandle& op) {
    // A cancelled operation is simply not posted again: its status stays None and Completed is not
    // raised.
    if (op->cancelled_) return;
    const double needed = State().loadSeconds;
    op->elapsed_ += Time::unscaledDeltaTime();
    if (needed > 0 && op->elapsed_ < needed) {
        // With 0.5 seconds needed and 0.2 elapsed, progress is 0.4.
        op->progress_ = static_cast<float>(op->elapsed_ / needed);
        Engine::Post([op] { Tick(op); });
        return;
    }
    Complete(*op);
}

void Addressables::Complete(AddressableOperation& op) {
    const auto fail = [&op](std::string why) {
        op.error_ = std::move(why);
        op.status_ = AsyncOperationStatus::Failed;
        LogError(op.error_);
    };
    std::optional<nlohmann::json> file;
    // The order matters: the address is checked before it is read, and the parent before its scene
    // is dereferenced.
    if (!Exists(op.address_)) {
        fail("Addressables: no asset at address '" + op.address_ + "'.");
    } else if (!(file = ReadJsonFile(FileOf(op.address_)))) {
        fail("Addressables: the asset at '" + op.address_ + "' is not readable.");
    } else if (op.hasParent_ && !op.parent_) {
        fail("Addressables: the parent of '" + op.address_ + "' was destroyed while loading.");
    } else {
        auto& scenes = Engine::Get().Scenes();
        Scene& scene =
            op.hasParent_ ? *op.parent_->gameObject()->scene() : scenes.TargetForNewObjects();
        auto roots = scenes.BuildObjects(*file, scene, "Addressables/" + op.address_);
        if (roots.empty()) {
            fail("Addressables: the asset at '" + op.address_ + "' holds no objects.");
        } else {
            auto& made = State().instances;
            // Drops instances that were freed by other means, so the list does not grow without
            // end.
            std::erase_if(made, [](const auto& w) { return w.expired(); });
            for (auto& root : roots) {
                if (op.hasParent_) root->transform().SetParent(op.parent_.get(), false);
                made.push_back(root);
            }
            // A separate loop, so every root is parented and listed before code in any of them
            // wakes.
            for (auto& root : roots) detail::WakeSubtree(*root);
            op.result_ = Ref<GameObject>(roots.front());
            op.status_ = AsyncOperationStatus::Succeeded;
        }
    }
    op.progress_ = 1;
    op.Completed.Invoke(op);
    // Raised once: the handlers are done with (and must not keep their owners alive).
    op.Completed.Clear();
}

void Addressables::Release(const AddressableHandle& handle) {
    if (!handle) return;
    if (!handle->IsDone()) {
        handle->cancelled_ = true;
        return;
    }
    // A failed operation has an empty result, so this does nothing for it.
    ReleaseInstance(handle->result_);
    handle->result_.Reset();
}

bool Addressables::ReleaseInstance(const Ref<GameObject>& instance) {
    if (!instance) return false;
    auto& list = State().instances;
    const auto it = std::find_if(list.begin(), list.end(),
                                 [&](const auto& w) { return w.lock().get() == instance.get(); });
    if (it == list.end()) return false;
    // Unlisted before it is destroyed, so releasing the same object again returns false.
    list.erase(it);
    Destroy(instance);
    return true;
}

}  // namespace engine
