#pragma once
// Assets by address: prefab files under "<assets>/Addressables/<address>.json"
// (levels and their parts), instantiated asynchronously. InstantiateAsync
// returns a handle at once; the instance is built and woken on a later frame
// (the next one by default, or after the load seconds a test or the device
// profile sets), then the handle's Completed event fires. An unknown address
// completes on that frame too, with status Failed and an error the caller
// sees; nothing is built. Releasing an instance destroys it; releasing a
// handle before it completes cancels it. Main thread only.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Enum.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {

enum class AsyncOperationStatus { None = 0, Succeeded = 1, Failed = 2 };
constexpr auto EnumNames(AsyncOperationStatus) {
    using E = EnumEntry<AsyncOperationStatus>;
    return std::array{E{AsyncOperationStatus::None, "None"},
                      E{AsyncOperationStatus::Succeeded, "Succeeded"},
                      E{AsyncOperationStatus::Failed, "Failed"}};
}

class AddressableOperation {
public:
    [[nodiscard]] const std::string& Address() const { return address_; }
    [[nodiscard]] bool IsDone() const { return status_ != AsyncOperationStatus::None; }
    [[nodiscard]] AsyncOperationStatus Status() const { return status_; }
    /// The instance's root; empty until it succeeded (and once released).
    [[nodiscard]] const Ref<GameObject>& Result() const { return result_; }
    /// Why it failed; empty otherwise.
    [[nodiscard]] const std::string& Error() const { return error_; }
    [[nodiscard]] float PercentComplete() const { return IsDone() ? 1.0f : progress_; }
    /// Raised once, on the frame the operation completes (success or failure).
    Event<void(AddressableOperation&)> Completed;

private:
    friend class Addressables;
    std::string address_;
    Ref<Transform> parent_;
    bool hasParent_ = false;
    bool cancelled_ = false;
    double elapsed_ = 0;
    float progress_ = 0;
    AsyncOperationStatus status_ = AsyncOperationStatus::None;
    Ref<GameObject> result_;
    std::string error_;
};

using AddressableHandle = std::shared_ptr<AddressableOperation>;

class Addressables {
public:
    /// Starts instantiating the prefab at `address` (under `parent` when given).
    static AddressableHandle InstantiateAsync(std::string address, Transform* parent = nullptr);
    /// Whether a prefab file exists at the address.
    [[nodiscard]] static bool Exists(std::string_view address);
    /// Destroys the instance a handle made, or cancels the handle when still loading.
    static void Release(const AddressableHandle& handle);
    /// Destroys an instance made by InstantiateAsync; false (nothing done) for other objects.
    static bool ReleaseInstance(const Ref<GameObject>& instance);
    /// Seconds of real time a load takes before it completes (0: the next frame).
    static void SetLoadSeconds(double seconds);
    [[nodiscard]] static std::filesystem::path Folder();

private:
    static void Tick(const AddressableHandle& op);
    static void Complete(AddressableOperation& op);
};

}  // namespace engine
