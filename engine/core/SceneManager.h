#pragma once
// Scene management: scenes in build order from the project settings, single
// and additive loads, the active scene, unloads, and the persistent scene.
// An asynchronous load reports progress up to 0.9 and holds there while
// activation is not allowed; activation happens in a later frame: in single
// mode every non-persistent scene is unloaded (OnDisable, OnDestroy), the new
// scene's objects wake, then sceneLoaded fires; isDone and progress 1 follow.
// A scene file lists objects (id, name, tag, layer, active, parent, transform,
// components with fields); an entry with "prefab": "<path under Resources>"
// places that prefab file's objects instead, its first root standing for the
// entry, with "overrides": [{"object": id in the prefab, "active", "component",
// "index", "enabled", "fields"}]. Main thread only.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneIndex.h"

namespace engine {

enum class LoadSceneMode { Single, Additive };

class AsyncOperation {
public:
    [[nodiscard]] float progress() const { return progress_; }
    [[nodiscard]] bool isDone() const { return done_; }
    [[nodiscard]] bool allowSceneActivation() const { return allowActivation_; }
    void SetAllowSceneActivation(bool allow) { allowActivation_ = allow; }
    /// Raised once when done.
    Event<void(AsyncOperation&)> completed;

private:
    friend class SceneManager;
    float progress_ = 0;
    bool done_ = false;
    bool allowActivation_ = true;
};

/// The scenes of a build, in build order, as the project settings give them.
struct BuildList {
    std::vector<std::string> scenes;
    /// Empty when the settings could be used; else one line naming the file and key.
    std::string error;
};

class SceneManager {
public:
    // ---- the engine's scene API (static, on the running engine) ----
    [[nodiscard]] static Scene* GetActiveScene();
    static bool SetActiveScene(Scene* scene);
    [[nodiscard]] static int sceneCount();
    [[nodiscard]] static Scene* GetSceneAt(int index);
    [[nodiscard]] static Scene* GetSceneByName(std::string_view name);
    /// The loaded scene of that build index (the first, when loaded twice).
    [[nodiscard]] static Scene* GetSceneByBuildIndex(int buildIndex);
    [[nodiscard]] static int sceneCountInBuildSettings();
    /// Build index of a scene name or path; -1 when not in the build list.
    [[nodiscard]] static int BuildIndexOf(std::string_view name);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(
        int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(
        std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    /// Completes in the next frame.
    static void LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    static void LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    static std::shared_ptr<AsyncOperation> UnloadSceneAsync(Scene* scene);

    static Event<void(Scene&, LoadSceneMode)>& sceneLoaded();
    static Event<void(Scene&)>& sceneUnloaded();
    static Event<void(Scene*, Scene*)>& activeSceneChanged();

    // ---- engine side ----
    /// The "scenes" of "<assets>/ProjectSettings.json"; every scene file of
    /// "<assets>/Scenes" in name order when the file is absent or has no
    /// "scenes" key. Settings that cannot be read or parsed, or a "scenes"
    /// that is not a list of scene names, give no scene and the error.
    [[nodiscard]] static BuildList ReadBuildList(const std::filesystem::path& assets);
    explicit SceneManager(std::vector<std::string> buildList, std::filesystem::path scenesDir);
    ~SceneManager();

    [[nodiscard]] Scene& Persistent() { return *persistent_; }
    /// Loaded scenes in load order, the persistent scene last.
    [[nodiscard]] std::vector<Scene*> LoadedScenes() const;
    /// Where new objects go: the active scene, or the persistent one before the first scene.
    [[nodiscard]] Scene& TargetForNewObjects();
    /// Reads and wakes a scene file now (the first scene at boot).
    Scene* LoadNow(int buildIndex, LoadSceneMode mode);
    /// Progresses pending operations (once per frame).
    void Update();
    /// Unloads every scene, the persistent one included (quit).
    void UnloadAll();
    /// Objects being read from a file do not wake until the whole file is read.
    [[nodiscard]] bool IsReadingFile() const { return readingFile_; }
    /// Seconds an asynchronous load takes to reach 0.9 (device profile, tests).
    void SetLoadSeconds(double seconds) { loadSeconds_ = seconds; }
    /// What the scene searches remember between changes.
    [[nodiscard]] SceneIndex& Index() { return index_; }

    /// Builds the objects of a scene or prefab file into `scene` (not woken). A
    /// value of the wrong type is logged with the file, object and key and
    /// skipped; the rest of the file still loads.
    std::vector<std::shared_ptr<GameObject>> BuildObjects(const nlohmann::json& file, Scene& scene,
                                                          const std::string& where);

private:
    struct Pending {
        std::shared_ptr<AsyncOperation> op;
        int buildIndex;
        LoadSceneMode mode;
        double elapsed = 0;
        int startFrame = 0;
        bool unload = false;
        Scene* target = nullptr;
    };
    /// Reads one scene or prefab file (BuildObjects, and each prefab it places).
    class FileReader;
    void Unload(Scene& scene);
    void Activate(Pending& p);
    std::shared_ptr<AsyncOperation> Queue(int buildIndex, LoadSceneMode mode, bool immediate);

    std::vector<std::string> buildList_;
    std::filesystem::path scenesDir_;
    std::unique_ptr<Scene> persistent_;
    std::vector<std::unique_ptr<Scene>> scenes_;
    Scene* active_ = nullptr;
    std::vector<Pending> pending_;
    double loadSeconds_ = 0.5;
    bool readingFile_ = false;
    Event<void(Scene&, LoadSceneMode)> sceneLoaded_;
    Event<void(Scene&)> sceneUnloaded_;
    Event<void(Scene*, Scene*)> activeSceneChanged_;
    SceneIndex index_;
};

// ---- object operations (on the running engine) --------------------------------

/// Copies `original` and its subtree into the active scene (or under `parent`),
/// remapping described references inside the copied tree; the copies wake before it returns.
Ref<GameObject> Instantiate(const Ref<GameObject>& original, Transform* parent = nullptr,
                            bool instantiateInWorldSpace = false);
Ref<GameObject> Instantiate(const Ref<GameObject>& original, const Vector3& position,
                            const Quaternion& rotation, Transform* parent = nullptr);
template <class T>
Ref<T> Instantiate(const Ref<T>& original, Transform* parent = nullptr) {
    auto copy = Instantiate(original->gameObject(), parent);
    return copy ? copy->template GetComponent<T>() : Ref<T>();
}
template <class T>
Ref<T> Instantiate(const Ref<T>& original, const Vector3& position, const Quaternion& rotation,
                   Transform* parent = nullptr) {
    auto copy = Instantiate(original->gameObject(), position, rotation, parent);
    return copy ? copy->template GetComponent<T>() : Ref<T>();
}

/// Deferred to the end of the frame (or `seconds` of scaled time later).
void Destroy(const Ref<GameObject>& object, float seconds = 0);
void Destroy(const Ref<Component>& component, float seconds = 0);
void DestroyImmediate(const Ref<GameObject>& object);
void DestroyImmediate(const Ref<Component>& component);
/// Moves a root object to the persistent scene.
void DontDestroyOnLoad(const Ref<GameObject>& object);
void DontDestroyOnLoad(const Ref<Component>& component);

/// Visits every object of the loaded scenes, depth first in scene and creation
/// order, until `visit` returns false. Objects made during the visit are not visited.
void ForEachObject(const std::function<bool(GameObject&)>& visit, bool includeInactive);

namespace detail {
/// The running engine's scene index; null when no engine runs.
[[nodiscard]] SceneIndex* RunningSceneIndex();
/// Flavours of a remembered search by type.
enum SearchFlavour : int { kFirstActive, kFirstAny, kAllActive, kAllAny };
}  // namespace detail

/// The first component of type T (subclasses match), in visiting order.
/// Remembered until the scene changes.
template <class T>
Ref<T> FindObjectOfType(bool includeInactive = false) {
    const int flavour = includeInactive ? detail::kFirstAny : detail::kFirstActive;
    SceneIndex* index = detail::RunningSceneIndex();
    if (!index) return {};
    if (const auto memo = index->Recall(typeid(T), flavour))
        return Ref<T>(static_cast<const std::weak_ptr<T>*>(memo.get())->lock());
    const auto version = detail::SceneVersion();
    Ref<T> found;
    ForEachObject(
        [&](GameObject& go) {
            found = go.GetComponent<T>();
            return !found;
        },
        includeInactive);
    index->Remember(typeid(T), flavour, std::make_shared<std::weak_ptr<T>>(found.shared()),
                    version);
    return found;
}

/// Every component of type T (subclasses match), in visiting order.
/// Remembered until the scene changes.
template <class T>
std::vector<Ref<T>> FindObjectsOfType(bool includeInactive = false) {
    const int flavour = includeInactive ? detail::kAllAny : detail::kAllActive;
    SceneIndex* index = detail::RunningSceneIndex();
    if (!index) return {};
    std::vector<Ref<T>> all;
    if (const auto memo = index->Recall(typeid(T), flavour)) {
        const auto& remembered = *static_cast<const std::vector<std::weak_ptr<T>>*>(memo.get());
        all.reserve(remembered.size());
        for (const auto& weak : remembered) all.emplace_back(weak.lock());
        return all;
    }
    const auto version = detail::SceneVersion();
    ForEachObject(
        [&](GameObject& go) {
            for (auto& c : go.GetComponents<T>()) all.push_back(c);
            return true;
        },
        includeInactive);
    auto remembered = std::make_shared<std::vector<std::weak_ptr<T>>>();
    remembered->reserve(all.size());
    for (const auto& c : all) remembered->push_back(c.shared());
    index->Remember(typeid(T), flavour, std::move(remembered), version);
    return all;
}

/// First active object of that name, or with that tag.
Ref<GameObject> FindGameObject(std::string_view name);
Ref<GameObject> FindWithTag(std::string_view tag);
std::vector<Ref<GameObject>> FindGameObjectsWithTag(std::string_view tag);

}  // namespace engine
