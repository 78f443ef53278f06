#include "engine/core/SceneManager.h"

#include <algorithm>
#include <unordered_map>

#include "engine/core/Asset.h"
#include "engine/core/Engine.h"
#include "engine/core/JsonFields.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

namespace detail {
void WakeSubtree(GameObject& root);
void SleepSubtree(GameObject& root);
}  // namespace detail

using nlohmann::json;

namespace {
SceneManager& Current() {
    return Engine::Get().Scenes();
}

std::string SceneNameOf(const std::string& path) {
    return std::filesystem::path(path).stem().string();
}
}  // namespace

// ---- static API ---------------------------------------------------------------

Scene* SceneManager::GetActiveScene() {
    return Current().active_;
}

bool SceneManager::SetActiveScene(Scene* scene) {
    auto& m = Current();
    if (!scene || !scene->isLoaded() || scene->IsPersistent()) return false;
    Scene* previous = m.active_;
    m.active_ = scene;
    if (previous != scene) m.activeSceneChanged_.Invoke(previous, scene);
    return true;
}

int SceneManager::sceneCount() {
    return static_cast<int>(Current().scenes_.size());
}

Scene* SceneManager::GetSceneAt(int index) {
    auto& s = Current().scenes_;
    if (index < 0 || index >= static_cast<int>(s.size())) return nullptr;
    return s[static_cast<std::size_t>(index)].get();
}

Scene* SceneManager::GetSceneByName(std::string_view name) {
    for (auto& s : Current().scenes_)
        if (s->name() == name) return s.get();
    return nullptr;
}

Scene* SceneManager::GetSceneByBuildIndex(int buildIndex) {
    for (auto& s : Current().scenes_)
        if (s->buildIndex() == buildIndex) return s.get();
    return nullptr;
}

int SceneManager::sceneCountInBuildSettings() {
    return static_cast<int>(Current().buildList_.size());
}

int SceneManager::BuildIndexOf(std::string_view name) {
    const auto& list = Current().buildList_;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i] == name || SceneNameOf(list[i]) == name) return static_cast<int>(i);
    return -1;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex, LoadSceneMode mode) {
    return Current().Queue(buildIndex, mode, false);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name,
                                                             LoadSceneMode mode) {
    const int index = BuildIndexOf(name);
    if (index < 0) {
        LogError("Scene '" + std::string(name) +
                 "' couldn't be loaded because it has not been added to the build settings.");
        return nullptr;
    }
    return LoadSceneAsync(index, mode);
}

void SceneManager::LoadScene(int buildIndex, LoadSceneMode mode) {
    Current().Queue(buildIndex, mode, true);
}

void SceneManager::LoadScene(std::string_view name, LoadSceneMode mode) {
    const int index = BuildIndexOf(name);
    if (index < 0) {
        LogError("Scene '" + std::string(name) +
                 "' couldn't be loaded because it has not been added to the build settings.");
        return;
    }
    LoadScene(index, mode);
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(Scene* scene) {
    auto& m = Current();
    if (!scene || scene->IsPersistent()) return nullptr;
    auto op = std::make_shared<AsyncOperation>();
    m.pending_.push_back(
        {op, scene->buildIndex(), LoadSceneMode::Additive, 0, Time::frameCount(), true, scene});
    return op;
}

Event<void(Scene&, LoadSceneMode)>& SceneManager::sceneLoaded() {
    return Current().sceneLoaded_;
}
Event<void(Scene&)>& SceneManager::sceneUnloaded() {
    return Current().sceneUnloaded_;
}
Event<void(Scene*, Scene*)>& SceneManager::activeSceneChanged() {
    return Current().activeSceneChanged_;
}

// ---- engine side -----------------------------------------------------------------

SceneManager::SceneManager(std::vector<std::string> buildList, std::filesystem::path scenesDir)
    : buildList_(std::move(buildList)),
      scenesDir_(std::move(scenesDir)),
      persistent_(std::make_unique<Scene>("DontDestroyOnLoad", Scene::kPersistentIndex, "")) {}

SceneManager::~SceneManager() = default;

std::vector<Scene*> SceneManager::LoadedScenes() const {
    std::vector<Scene*> out;
    for (const auto& s : scenes_) out.push_back(s.get());
    out.push_back(persistent_.get());
    return out;
}

Scene& SceneManager::TargetForNewObjects() {
    return active_ ? *active_ : *persistent_;
}

std::shared_ptr<AsyncOperation> SceneManager::Queue(int buildIndex, LoadSceneMode mode,
                                                    bool immediate) {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(buildList_.size())) {
        LogError("Scene with build index " + std::to_string(buildIndex) +
                 " couldn't be loaded because it has not been added to the build settings.");
        return nullptr;
    }
    auto op = std::make_shared<AsyncOperation>();
    Pending p{op, buildIndex, mode, 0, Time::frameCount(), false, nullptr};
    if (immediate) p.elapsed = loadSeconds_ + 1;  // ready next frame
    pending_.push_back(std::move(p));
    return op;
}

void SceneManager::Update() {
    // One operation at a time, in request order, as the engine's loader does.
    if (pending_.empty()) return;
    auto& p = pending_.front();
    if (p.startFrame >= Time::frameCount()) return;  // never completes in the frame it was asked
    if (p.unload) {
        if (p.target) Unload(*p.target);
        p.op->progress_ = 1;
        p.op->done_ = true;
        auto op = p.op;
        pending_.erase(pending_.begin());
        Guarded([&] { op->completed.Invoke(*op); });
        return;
    }
    p.elapsed += Time::unscaledDeltaTime();
    const double fraction = loadSeconds_ <= 0 ? 1.0 : std::min(1.0, p.elapsed / loadSeconds_);
    p.op->progress_ = static_cast<float>(0.9 * fraction);
    if (fraction < 1.0) return;
    p.op->progress_ = 0.9f;
    if (!p.op->allowActivation_) return;
    if (!p.unload && p.elapsed < 1e9 && p.startFrame + 1 >= Time::frameCount() && loadSeconds_ > 0)
        return;
    Pending done = std::move(p);
    pending_.erase(pending_.begin());
    Activate(done);
}

void SceneManager::Activate(Pending& p) {
    LoadNow(p.buildIndex, p.mode);
    p.op->progress_ = 1;
    p.op->done_ = true;
    auto op = p.op;
    Guarded([&] { op->completed.Invoke(*op); });
}

Scene* SceneManager::LoadNow(int buildIndex, LoadSceneMode mode) {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(buildList_.size())) return nullptr;
    if (mode == LoadSceneMode::Single) {
        while (!scenes_.empty()) Unload(*scenes_.front());
    }
    const auto& path = buildList_[static_cast<std::size_t>(buildIndex)];
    auto scene = std::make_unique<Scene>(SceneNameOf(path), buildIndex, path);
    Scene* raw = scene.get();
    scenes_.push_back(std::move(scene));
    if (!active_ || mode == LoadSceneMode::Single) {
        Scene* previous = active_;
        active_ = raw;
        if (previous != raw) activeSceneChanged_.Invoke(previous, raw);
    }
    const auto file = scenesDir_ / (std::filesystem::path(path).filename().string());
    auto j = ReadJsonFile(file);
    if (!j) {
        LogError("Scene file '" + file.string() +
                 "' is missing or unreadable; the scene is empty.");
    } else {
        auto roots = BuildObjects(*j, *raw, file.filename().string());
        for (auto& root : roots) detail::WakeSubtree(*root);
    }
    Guarded([&] { sceneLoaded_.Invoke(*raw, mode); });
    return raw;
}

void SceneManager::Unload(Scene& scene) {
    if (active_ == &scene) active_ = nullptr;
    // A queued unload of this scene now has nothing left to unload.
    for (auto& p : pending_)
        if (p.target == &scene) p.target = nullptr;
    const auto roots = scene.GetRootGameObjects();
    for (const auto& root : roots)
        if (root) Engine::Get().DestroyNow(root.shared());
    scene.loaded_ = false;
    Guarded([&] { sceneUnloaded_.Invoke(scene); });
    auto it = std::find_if(scenes_.begin(), scenes_.end(),
                           [&](const auto& s) { return s.get() == &scene; });
    if (it != scenes_.end()) {
        // Keep the Scene object alive until the end of this call chain's users: move it aside.
        auto owned = std::move(*it);
        scenes_.erase(it);
        if (!active_ && !scenes_.empty()) active_ = scenes_.front().get();
    }
}

void SceneManager::UnloadAll() {
    while (!scenes_.empty()) Unload(*scenes_.front());
    const auto roots = persistent_->GetRootGameObjects();
    for (const auto& root : roots)
        if (root) Engine::Get().DestroyNow(root.shared());
    active_ = nullptr;
}

// ---- file reading ----------------------------------------------------------------

std::vector<std::shared_ptr<GameObject>> SceneManager::BuildObjects(const json& file, Scene& scene,
                                                                    const std::string& where) {
    std::vector<std::shared_ptr<GameObject>> roots;
    const json* objects = file.is_object() && file.contains("objects") ? &file["objects"] : nullptr;
    if (!objects || !objects->is_array()) {
        LogError(where + ": no \"objects\" list; nothing loaded.");
        return roots;
    }
    auto& types = Engine::Get().Types();
    struct Built {
        const json* data;
        std::shared_ptr<GameObject> go;
    };
    std::vector<Built> built;
    std::unordered_map<std::int64_t, std::shared_ptr<GameObject>> byId;

    Scene* previousActive = active_;
    active_ = &scene;  // new objects go into the scene being read
    readingFile_ = true;
    // Pass 1: objects and components.
    for (const auto& o : *objects) {
        if (!o.is_object()) continue;
        const std::string name = o.value("name", std::string("GameObject"));
        auto go = GameObject::Create(name).shared();
        if (o.contains("tag") && o["tag"].is_string()) go->SetTag(o["tag"].get<std::string>());
        if (o.contains("layer") && o["layer"].is_number_integer())
            go->SetLayer(o["layer"].get<int>());
        go->activeSelf_ = o.value("active", true);
        if (o.contains("id") && o["id"].is_number_integer()) {
            const auto id = o["id"].get<std::int64_t>();
            if (!byId.emplace(id, go).second)
                LogWarning(where + ": duplicate object id " + std::to_string(id) + ".");
        }
        if (o.contains("components") && o["components"].is_array()) {
            for (const auto& c : o["components"]) {
                const std::string type = c.value("type", std::string());
                const auto* entry = types.Find(type);
                if (!entry || !entry->makeComponent) {
                    LogError(where + ": object '" + name + "': unknown component type '" + type +
                             "'; skipped.");
                    continue;
                }
                auto component = entry->makeComponent();
                go->AddComponent(component, entry->callbacks);
            }
        }
        built.push_back({&o, go});
    }
    // Pass 2: hierarchy, transforms, fields (every reference target exists now).
    const RefResolver resolve = [&](const json& v, RefSlot& slot) -> std::shared_ptr<Object> {
        if (v.is_object() && v.contains("asset") && v["asset"].is_string())
            return Resources::LoadAsset(v["asset"].get<std::string>(), &slot.TargetType());
        if (!v.is_object() || !v.contains("ref") || !v["ref"].is_number_integer()) return nullptr;
        auto it = byId.find(v["ref"].get<std::int64_t>());
        if (it == byId.end()) return nullptr;
        std::shared_ptr<Object> target = it->second;
        if (v.contains("component") && v["component"].is_string()) {
            const auto* entry = types.Find(v["component"].get<std::string>());
            if (!entry) return nullptr;
            int index = v.value("index", 0);
            for (const auto& c : it->second->components()) {
                const Component& component = *c;
                if (std::type_index(typeid(component)) == entry->type && index-- == 0) return c;
            }
            return nullptr;
        }
        return slot.PickFrom(target);
    };
    for (auto& b : built) {
        const json& o = *b.data;
        if (o.contains("parent") && o["parent"].is_number_integer()) {
            auto it = byId.find(o["parent"].get<std::int64_t>());
            if (it != byId.end() && it->second != b.go)
                b.go->transform().SetParent(&it->second->transform(), false);
            else
                LogWarning(where + ": object '" + b.go->name() + "' names a missing parent.");
        }
    }
    for (auto& b : built) {
        const json& o = *b.data;
        const std::string here = where + ": object '" + b.go->name() + "'";
        if (o.contains("transform"))
            ReadFields(DescribeOf(b.go->transform()), o["transform"], here, resolve);
        if (!o.contains("components") || !o["components"].is_array()) continue;
        std::size_t index = 1;  // component 0 is the transform
        for (const auto& c : o["components"]) {
            const auto* entry = types.Find(c.value("type", std::string()));
            if (!entry || !entry->makeComponent) continue;
            if (index >= b.go->components().size()) break;
            auto& component = *b.go->components()[index++];
            if (c.contains("enabled") && c["enabled"].is_boolean())
                component.enabled_ = c["enabled"].get<bool>();
            if (c.contains("fields"))
                ReadFields(DescribeOf(component), c["fields"], here + " " + entry->name, resolve);
        }
    }
    readingFile_ = false;
    active_ = previousActive ? previousActive : &scene;
    for (auto& b : built)
        if (!b.go->transform().parent()) roots.push_back(b.go);
    return roots;
}

}  // namespace engine
