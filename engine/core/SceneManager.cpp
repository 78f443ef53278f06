/*
 * Loads and unloads scenes and builds their objects from JSON. Static calls put requests in
 * pending_, and Update serves the front one, at most one per call. A finished load passes through
 * Activate to LoadNow, which in Single mode unloads the other scenes, registers the new one, has
 * FileReader build its objects and wakes them before sceneLoaded fires. scenes_ owns the loaded
 * scenes; the persistent scene is held apart, so counts and lookups do not see it.
 */
#include "engine/core/SceneManager.h"

#include <algorithm>
#include <fstream>
#include <limits>
#include <optional>
#include <unordered_map>

#include <nlohmann/json.hpp>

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

// Drops the folders and the last extension: "Scenes/Level1.json" gives "Level1". A name that
// itself has a dot loses its tail, so "Level.1" gives "Level".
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
    // A null, unloaded or persistent scene is refused and changes nothing. Setting the scene that
    // is already active succeeds but raises no event.
    if (!scene || !scene->isLoaded() || scene->IsPersistent()) return false;
    Scene* previous = m.active_;
    // Stored before the event, so a listener that asks for the active scene gets the new one.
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

// The same scene loaded twice additively shares one index; the copy loaded first is returned. The
// persistent index finds nothing, as that scene is not in scenes_.
Scene* SceneManager::GetSceneByBuildIndex(int buildIndex) {
    for (auto& s : Current().scenes_)
        if (s->buildIndex() == buildIndex) return s.get();
    return nullptr;
}

int SceneManager::sceneCountInBuildSettings() {
    return static_cast<int>(Current().buildList_.size());
}

// Accepts the build list entry as written or its bare name; the first match wins when two entries
// share a name.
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
    // Not a synchronous load: the request joins the same queue, so the current scenes stay until
    // Update reaches it in a later frame.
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
    // The 0 is the elapsed time and true marks an unload. The scene pointer stays raw; Unload
    // clears it if the scene goes before this request is served.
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

BuildList SceneManager::ReadBuildList(const std::filesystem::path& assets) {
    const auto file = assets / "ProjectSettings.json";
    const std::string where = "the project settings '" + file.string() + "'";
    BuildList list;
    std::error_code ec;
    json settings;
    if (std::filesystem::exists(file, ec)) {
        std::ifstream in(file, std::ios::binary);
        if (!in || std::filesystem::is_directory(file, ec)) {
            list.error = where + " cannot be read";
            return list;
        }
        try {
            // The last two arguments make bad input throw and let the file contain comments.
            settings = json::parse(in, nullptr, true, true);
        } catch (const std::exception& e) {
            list.error = where + " do not parse: " + e.what();
            return list;
        }
    }
    if (settings.is_object() && settings.contains("scenes")) {
        const auto& scenes = settings["scenes"];
        if (!scenes.is_array()) {
            list.error = where + " hold a \"scenes\" that is not a list of scene names";
            return list;
        }
        for (std::size_t i = 0; i < scenes.size(); ++i) {
            if (!scenes[i].is_string() || scenes[i].get_ref<const std::string&>().empty()) {
                list.error = where + " hold \"scenes\"[" + std::to_string(i) +
                             "], which is not a scene name";
                // Drops the names read so far, so an error does not come with a partial list.
                list.scenes.clear();
                return list;
            }
            list.scenes.push_back(scenes[i].get<std::string>());
        }
        // An empty "scenes" list also returns here: it means no scenes and does not fall back to
        // the folder.
        return list;
    }
    // An object without "scenes" passes this test and goes on to the folder listing; an array or a
    // number is an error.
    if (!settings.is_null() && !settings.is_object()) {
        list.error = where + " are not a JSON object";
        return list;
    }
    // No build list: every scene file, in name order.
    for (const auto& e : std::filesystem::directory_iterator(assets / "Scenes", ec))
        if (e.path().extension() == ".json") list.scenes.push_back(e.path().filename().string());
    // Directory order is unspecified and a position here becomes a build index, so sorting keeps
    // indices repeatable. The order is by character: "Level10.json" comes before "Level2.json".
    std::sort(list.scenes.begin(), list.scenes.end());
    return list;
}

SceneManager::SceneManager(std::vector<std::string> buildList, std::filesystem::path scenesDir)
    : buildList_(std::move(buildList)),
      scenesDir_(std::move(scenesDir)),
      persistent_(std::make_unique<Scene>("DontDestroyOnLoad", Scene::kPersistentIndex, "")) {}

SceneManager::~SceneManager() = default;

// The persistent scene comes last, so SceneIndex lists its objects after those of the loaded
// scenes.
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
    // Elapsed time past the full load time makes the fraction 1 at the first Update that serves
    // the request.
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
        // The target is null when the scene was already unloaded by another request; the operation
        // still completes, so whoever waits on it is released.
        if (p.target) Unload(*p.target);
        p.op->progress_ = 1;
        p.op->done_ = true;
        // Copied out because p refers into pending_ and ends with the erase; the handlers run last
        // and may queue new requests.
        auto op = p.op;
        pending_.erase(pending_.begin());
        Guarded([&] { op->completed.Invoke(*op); });
        return;
    }
    p.elapsed += Time::unscaledDeltaTime();
    // A load time of zero or less counts as finished, which also avoids dividing by zero.
    const double fraction = loadSeconds_ <= 0 ? 1.0 : std::min(1.0, p.elapsed / loadSeconds_);
    // Loading fills only the first nine tenths and activation supplies the rest: 1 second of a 4
    // second load shows 0.225.
    p.op->progress_ = static_cast<float>(0.9 * fraction);
    if (fraction < 1.0) return;
    p.op->progress_ = 0.9f;
    // An operation whose activation is withheld stays at the front at 0.9, so each later request
    // waits behind it, unloads included.
    if (!p.op->allowActivation_) return;
    // With a load time set, activation also waits out the frame after the request: asked in frame
    // 10, it can happen in frame 12 at the earliest.
    if (!p.unload && p.elapsed < 1e9 && p.startFrame + 1 >= Time::frameCount() && loadSeconds_ > 0)
        return;
    // Taken out of the queue before activation, because loading runs handlers that may queue more
    // requests and Unload walks pending_; a reference into the list could not be relied on.
    Pending done = std::move(p);
    pending_.erase(pending_.begin());
    Activate(done);
}

void SceneManager::Activate(Pending& p) {
    LoadNow(p.buildIndex, p.mode);
    // Marked done after the load and before the handlers, so they see a finished operation and a
    // loaded scene.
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
    // Registered before its objects are built, so lookups and searches made during the load
    // already find the scene.
    scenes_.push_back(std::move(scene));
    detail::SceneChanged();
    // An additive load takes the active role only when no scene holds it. In Single mode the old
    // scenes are already unloaded, so the previous scene is normally null here.
    if (!active_ || mode == LoadSceneMode::Single) {
        Scene* previous = active_;
        active_ = raw;
        if (previous != raw) activeSceneChanged_.Invoke(previous, raw);
    }
    // Only the file name of the build entry counts: "Menus/Main.json" is read from scenesDir_ as
    // "Main.json". No extension is added, so the entry must carry it.
    const auto file = scenesDir_ / (std::filesystem::path(path).filename().string());
    auto j = ReadJsonFile(file);
    if (!j) {
        // The empty scene stays registered and sceneLoaded still fires, so callers waiting for the
        // load go on.
        LogError("Scene file '" + file.string() +
                 "' is missing or unreadable; the scene is empty.");
    } else {
        // The reader logs and skips bad data; anything it still throws ends this file only.
        std::vector<std::shared_ptr<GameObject>> roots;
        Guarded([&] { roots = BuildObjects(*j, *raw, file.filename().string()); });
        // Waking waits until the whole file is read, so the first code an object runs finds its
        // parents, fields and references set. If building threw, roots is empty and nothing wakes.
        for (auto& root : roots) detail::WakeSubtree(*root);
    }
    Guarded([&] { sceneLoaded_.Invoke(*raw, mode); });
    return raw;
}

void SceneManager::Unload(Scene& scene) {
    // Cleared first, so TargetForNewObjects answers with the persistent scene while the active
    // scene is torn down.
    if (active_ == &scene) active_ = nullptr;
    // A queued unload of this scene now has nothing left to unload.
    for (auto& p : pending_)
        if (p.target == &scene) p.target = nullptr;
    // A separate list, since destroying objects changes the scene's own. Destroying one root may
    // take another with it, hence the test of each handle.
    const auto roots = scene.GetRootGameObjects();
    for (const auto& root : roots)
        if (root) Engine::Get().DestroyNow(root.shared());
    // Set before the event, so a handler can no longer make this scene active through
    // SetActiveScene.
    scene.loaded_ = false;
    detail::SceneChanged();
    Guarded([&] { sceneUnloaded_.Invoke(scene); });
    auto it = std::find_if(scenes_.begin(), scenes_.end(),
                           [&](const auto& s) { return s.get() == &scene; });
    if (it != scenes_.end()) {
        // Keep the Scene object alive until the end of this call chain's users: move it aside.
        auto owned = std::move(*it);
        scenes_.erase(it);
        // The version moves a second time because handlers ran while the scene was still in
        // scenes_; an answer remembered then could include it.
        detail::SceneChanged();
        // The oldest remaining scene takes over as active; activeSceneChanged is not raised for
        // this.
        if (!active_ && !scenes_.empty()) active_ = scenes_.front().get();
    }
}

// Only the persistent scene's objects go; the Scene itself stays, so the manager can load again
// afterwards.
void SceneManager::UnloadAll() {
    while (!scenes_.empty()) Unload(*scenes_.front());
    const auto roots = persistent_->GetRootGameObjects();
    for (const auto& root : roots)
        if (root) Engine::Get().DestroyNow(root.shared());
    active_ = nullptr;
}

// ---- file reading ----------------------------------------------------------------

namespace {

/// Type-checked reads of one object entry of a scene or prefab file. A value
/// of the wrong type logs the file, the object and the key, and is skipped.
class EntryReader {
public:
    // The file name is held by reference and must outlive the reader; FileReader passes its own
    // where_, which lives as long as its built_ entries.
    EntryReader(const std::string& file, std::size_t position) : file_(file), position_(position) {}

    /// How the log names this object: its name once read, else its place in the file.
    [[nodiscard]] std::string Where() const {
        return file_ + ": object " +
               (name_.empty() ? "#" + std::to_string(position_) : "'" + name_ + "'");
    }
    void SetName(std::string name) { name_ = std::move(name); }

    /// The member `key` when present and of the kind `is` accepts; logs otherwise,
    /// naming it `prefix` + `key` (a component's members: "components[i].").
    const json* Get(const json& entry, std::string_view key, bool (json::*is)() const noexcept,
                    std::string_view expected, std::string_view consequence,
                    std::string_view prefix = {}) const {
        // An absent key returns null without a log, as most keys are optional; a caller that needs
        // one must test for absence itself, as AddComponents does for "type".
        const auto it = entry.find(key);
        if (it == entry.end()) return nullptr;
        if (((*it).*is)()) return &*it;
        Refuse(std::string(prefix) + std::string(key), expected, consequence);
        return nullptr;
    }
    void Refuse(std::string_view key, std::string_view expected,
                std::string_view consequence) const {
        LogWarning(Where() + ": \"" + std::string(key) + "\" is not " + std::string(expected) +
                   "; " + std::string(consequence) + ".");
    }

private:
    const std::string& file_;
    std::size_t position_;
    std::string name_;
};

/// An object id: a whole number of 64 bits.
std::optional<std::int64_t> ReadId(const EntryReader& in, const json& entry, std::string_view key,
                                   std::string_view consequence, std::string_view prefix = {}) {
    const json* v =
        in.Get(entry, key, &json::is_number_integer, "a whole number", consequence, prefix);
    if (!v) return std::nullopt;
    // JSON integers above the signed range are kept as unsigned. Without this test
    // 9223372036854775808 would turn into a negative id and could match another object.
    if (v->is_number_unsigned() &&
        v->get<std::uint64_t>() > std::uint64_t{std::numeric_limits<std::int64_t>::max()}) {
        in.Refuse(std::string(prefix) + std::string(key), "an id of 64 bits", consequence);
        return std::nullopt;
    }
    return v->get<std::int64_t>();
}

}  // namespace

namespace {

constexpr int kMaxPrefabDepth = 8;  // prefabs inside prefabs; deeper is taken for a loop

using IdMap = std::unordered_map<std::int64_t, std::shared_ptr<GameObject>>;

/// The component of `type` (the `index`-th of that type) on `go`, or null.
std::shared_ptr<Component> ComponentOf(const GameObject& go, const TypeEntry& type,
                                       std::int64_t index) {
    for (const auto& c : go.components()) {
        const Component& component = *c;
        // Matches the exact type, so derived types are not counted. The index drops only on a
        // match: for components A, B, A and index 1, the first A takes it to 0 and the second A is
        // returned. A negative index finds nothing.
        if (std::type_index(typeid(component)) == type.type && index-- == 0) return c;
    }
    return nullptr;
}

}  // namespace

/// Reads the objects of one scene or prefab file into a scene, in two passes:
/// objects, prefab instances and components first, so that every reference
/// target exists when the second pass sets parents, transforms, fields and
/// prefab overrides. Nothing wakes here. Every value is type-checked (see EntryReader).
class SceneManager::FileReader {
public:
    FileReader(SceneManager& manager, Scene& scene, std::string where, int depth)
        : manager_(manager),
          scene_(scene),
          where_(std::move(where)),
          depth_(depth),
          types_(Engine::Get().Types()) {}

    /// The file's root objects in file order (a prefab's extra roots after them).
    std::vector<std::shared_ptr<GameObject>> Read(const json& file);
    /// The file's objects by file-local id, once read.
    [[nodiscard]] IdMap TakeIds() { return std::move(byId_); }

private:
    struct BuiltComponent {
        const json* data;
        std::string key;  // "components[i]." as the log names its members
        const TypeEntry* entry;
        std::shared_ptr<Component> component;
    };
    struct Built {
        // Points into the parsed file, as do the component entries, so the JSON must stay in place
        // until Read has finished.
        const json* data;
        EntryReader in;
        std::shared_ptr<GameObject> go;
        std::vector<BuiltComponent> components;
        IdMap prefabIds;  // a prefab instance: the prefab's objects by their ids
    };
    /// New objects go into the scene being read, and wake only once it is all read.
    class ReadingScope {
    public:
        // Scopes nest when a prefab is read inside a file. Saving the earlier flag and scene keeps
        // the inner scope from ending the outer one's reading state.
        ReadingScope(SceneManager& m, Scene& target)
            : m_(m), previousActive_(m.active_), wasReading_(m.readingFile_) {
            m_.active_ = &target;
            m_.readingFile_ = true;
        }
        ~ReadingScope() {
            m_.readingFile_ = wasReading_;
            // When no scene was active before, the one being read stays active.
            if (previousActive_) m_.active_ = previousActive_;
        }
        ReadingScope(const ReadingScope&) = delete;
        ReadingScope& operator=(const ReadingScope&) = delete;

    private:
        SceneManager& m_;
        Scene* previousActive_;
        bool wasReading_;
    };

    // pass 1
    void ReadEntry(const json& o, std::size_t position);
    std::shared_ptr<GameObject> Instantiate(const json& path, Built& b);
    void ReadObjectValues(Built& b);
    void AddComponents(Built& b);
    // pass 2
    void SetParent(Built& b);
    void ReadFieldValues(Built& b);
    void ApplyOverrides(Built& b);
    void ApplyOverride(const EntryReader& in, const json& v, const std::string& key,
                       GameObject& root, const IdMap& prefabIds);
    std::shared_ptr<Object> Resolve(const json& v, RefSlot& slot) const;

    SceneManager& manager_;
    Scene& scene_;
    std::string where_;
    int depth_;
    TypeRegistry& types_;
    // Captures this, so a FileReader must stay where it was built; a copy or a move would resolve
    // against the old object.
    RefResolver resolver_ = [this](const json& v, RefSlot& slot) { return Resolve(v, slot); };
    std::vector<Built> built_;
    // The second and later roots of instantiated prefabs. They have no entry in built_, so Read
    // must add them to its result or they would not be woken.
    std::vector<std::shared_ptr<GameObject>> extraPrefabRoots_;
    IdMap byId_;
};

std::vector<std::shared_ptr<GameObject>> SceneManager::BuildObjects(const json& file, Scene& scene,
                                                                    const std::string& where) {
    return FileReader(*this, scene, where, 0).Read(file);
}

std::vector<std::shared_ptr<GameObject>> SceneManager::FileReader::Read(const json& file) {
    std::vector<std::shared_ptr<GameObject>> roots;
    const json* objects = file.is_object() && file.contains("objects") ? &file["objects"] : nullptr;
    if (!objects || !objects->is_array()) {
        LogError(where_ + ": no \"objects\" list; nothing loaded.");
        return roots;
    }
    const ReadingScope reading(manager_, scene_);
    for (std::size_t position = 0; position < objects->size(); ++position)
        ReadEntry((*objects)[position], position);
    // Parents come before field values for the whole file. Overrides follow the fields of their
    // own entry, so where both set a value the override stands.
    for (auto& b : built_) SetParent(b);
    for (auto& b : built_) {
        ReadFieldValues(b);
        ApplyOverrides(b);
    }
    // Roots can be told apart only now: any entry whose "parent" was missing or refused counts as
    // one too.
    for (auto& b : built_)
        if (!b.go->transform().parent()) roots.push_back(b.go);
    for (auto& extra : extraPrefabRoots_)
        if (!extra->transform().parent()) roots.push_back(extra);
    return roots;
}

void SceneManager::FileReader::ReadEntry(const json& o, std::size_t position) {
    Built b{&o, EntryReader(where_, position), nullptr, {}, {}};
    if (!o.is_object()) {
        LogWarning(b.in.Where() + " is not a JSON object; skipped.");
        return;
    }
    const json* name = b.in.Get(o, "name", &json::is_string, "text", "named \"GameObject\"");
    if (name) b.in.SetName(name->get<std::string>());
    if (const auto prefab = o.find("prefab"); prefab != o.end()) {
        // A prefab that cannot be built drops the entire entry: its id is not recorded, so
        // references to it resolve to null and children naming it stay at the root.
        b.go = Instantiate(*prefab, b);
        if (!b.go) return;
        if (name) b.go->SetName(name->get<std::string>());
    } else {
        b.go = GameObject::Create(name ? name->get<std::string>() : "GameObject").shared();
    }
    // Tests for the key, not the pointer: an object without a name is logged by the name it was
    // given, while one whose "name" has the wrong type keeps its position, such as "#4".
    if (!o.contains("name")) b.in.SetName(b.go->name());
    ReadObjectValues(b);
    AddComponents(b);
    built_.push_back(std::move(b));
}

// A prefab instance: the prefab file's objects, its first root standing for the entry.
std::shared_ptr<GameObject> SceneManager::FileReader::Instantiate(const json& path, Built& b) {
    if (!path.is_string()) {
        b.in.Refuse("prefab", "text (a path under Resources)", "skipped");
        return nullptr;
    }
    const auto name = path.get<std::string>();
    // The scene's reader has depth 0 and each prefab adds one, so a reader at depth 8 refuses
    // further prefabs. A prefab that contains itself ends there.
    if (depth_ >= kMaxPrefabDepth) {
        LogError(b.in.Where() + ": prefab '" + name + "' nests deeper than " +
                 std::to_string(kMaxPrefabDepth) + " prefabs; skipped.");
        return nullptr;
    }
    if (!IsPackagedName(name)) {
        LogError(b.in.Where() + ": prefab '" + name +
                 "' is not a name inside the Resources folder; skipped.");
        return nullptr;
    }
    auto prefab = ReadJsonFile(Resources::ResourcesFolder() / (name + ".json"));
    if (!prefab) {
        LogError(b.in.Where() + ": prefab '" + name + "' is missing or unreadable; skipped.");
        return nullptr;
    }
    // The inner reader has its own id map, so id 3 in the prefab and id 3 in the outer file do not
    // clash. Its Read finishes both passes before the instance is used here.
    FileReader inner(manager_, scene_, "Resources/" + name + ".json", depth_ + 1);
    auto roots = inner.Read(*prefab);
    if (roots.empty()) {
        LogError(b.in.Where() + ": prefab '" + name + "' holds no objects; skipped.");
        return nullptr;
    }
    if (roots.size() > 1)
        LogWarning(b.in.Where() + ": prefab '" + name + "' has " + std::to_string(roots.size()) +
                   " root objects; the first stands for the instance.");
    extraPrefabRoots_.insert(extraPrefabRoots_.end(), roots.begin() + 1, roots.end());
    // Kept so that overrides can name objects by the prefab's ids; the outer file's references
    // cannot see them.
    b.prefabIds = inner.TakeIds();
    return roots.front();
}

void SceneManager::FileReader::ReadObjectValues(Built& b) {
    const json& o = *b.data;
    GameObject& go = *b.go;
    if (const json* v = b.in.Get(o, "tag", &json::is_string, "text", "untagged"))
        go.SetTag(v->get<std::string>());
    if (const json* v = b.in.Get(o, "layer", &json::is_number_integer, "a layer number",
                                 "in the default layer")) {
        const auto layer = v->get<std::int64_t>();
        // Checked at 64 bits before narrowing: 4294967297 would otherwise become layer 1.
        if (layer >= 0 && layer <= 31)
            go.SetLayer(static_cast<int>(layer));
        else
            b.in.Refuse("layer", "a layer number in 0..31", "in the default layer");
    }
    if (const json* v = b.in.Get(o, "active", &json::is_boolean, "true or false", "active")) {
        // Writes the flag alone, since nothing may wake during reading; the scene version must
        // then be moved by hand.
        go.activeSelf_ = v->get<bool>();
        detail::SceneChanged();
    }
    if (const auto id = ReadId(b.in, o, "id", "no reference can name it")) {
        // The first object keeps a repeated id. The later one is still built, but references and
        // parents reach the first. For a prefab instance the id stands for the prefab's first
        // root.
        if (!byId_.emplace(*id, b.go).second)
            LogWarning(where_ + ": duplicate object id " + std::to_string(*id) + ".");
    }
}

void SceneManager::FileReader::AddComponents(Built& b) {
    const json* list =
        b.in.Get(*b.data, "components", &json::is_array, "a list", "the object has no components");
    for (std::size_t i = 0; list && i < list->size(); ++i) {
        const json& c = (*list)[i];
        const std::string key = "components[" + std::to_string(i) + "]";
        if (!c.is_object()) {
            b.in.Refuse(key, "a JSON object", "skipped");
            continue;
        }
        const json* type =
            b.in.Get(c, "type", &json::is_string, "text", "component skipped", key + ".");
        if (!type) {
            // Get has already logged a "type" of the wrong kind, so only an absent one is reported
            // here.
            if (!c.contains("type")) b.in.Refuse(key + ".type", "present", "component skipped");
            continue;
        }
        const std::string typeName = type->get<std::string>();
        const auto* entry = types_.Find(typeName);
        if (!entry || !entry->makeComponent) {
            LogError(b.in.Where() + ": unknown component type '" + typeName + "'; skipped.");
            continue;
        }
        auto component = entry->makeComponent();
        b.go->AddComponent(component, entry->callbacks);
        // Only the place of the data is noted now; fields wait for the second pass, as they may
        // refer to objects further down the file.
        b.components.push_back({&c, key + ".", entry, std::move(component)});
    }
}

// Turns a reference into an object or null, without logging. {"ref": 3, "component": "Cover",
// "index": 1} gives the second Cover on object 3. "asset" is tried first, so a "ref" beside it is
// ignored.
std::shared_ptr<Object> SceneManager::FileReader::Resolve(const json& v, RefSlot& slot) const {
    if (!v.is_object()) return nullptr;
    if (const auto asset = v.find("asset"); asset != v.end())
        return asset->is_string()
                   ? Resources::LoadAsset(asset->get<std::string>(), &slot.TargetType())
                   : nullptr;
    const auto ref = v.find("ref");
    if (ref == v.end() || !ref->is_number_integer()) return nullptr;
    // Searches this file's ids only, so a reference inside a prefab cannot reach the file that
    // places it.
    const auto it = byId_.find(ref->get<std::int64_t>());
    if (it == byId_.end()) return nullptr;
    const auto component = v.find("component");
    if (component == v.end()) return slot.PickFrom(it->second);
    if (!component->is_string()) return nullptr;
    const auto* entry = types_.Find(component->get<std::string>());
    if (!entry) return nullptr;
    std::int64_t index = 0;
    if (const auto i = v.find("index"); i != v.end()) {
        if (!i->is_number_integer()) return nullptr;
        index = i->get<std::int64_t>();
    }
    return ComponentOf(*it->second, *entry, index);
}

void SceneManager::FileReader::SetParent(Built& b) {
    const auto parent = ReadId(b.in, *b.data, "parent", "left at the root");
    if (!parent) return;
    const auto it = byId_.find(*parent);
    // An object naming itself as parent is turned away here and gets the same warning as an
    // unknown id.
    if (it != byId_.end() && it->second != b.go)
        b.go->transform().SetParent(&it->second->transform(), false);
    else
        LogWarning(where_ + ": object '" + b.go->name() + "' names a missing parent.");
}

void SceneManager::FileReader::ReadFieldValues(Built& b) {
    const std::string here = b.in.Where();
    if (const json* t = b.in.Get(*b.data, "transform", &json::is_object, "a JSON object",
                                 "the transform keeps its defaults"))
        ReadFields(DescribeOf(b.go->transform()), *t, here, resolver_);
    // Holds only the components this entry added; those a prefab brought were filled by the inner
    // reader.
    for (auto& [c, key, entry, component] : b.components) {
        if (const json* v = b.in.Get(*c, "enabled", &json::is_boolean, "true or false",
                                     entry->name + " stays enabled", key))
            component->enabled_ = v->get<bool>();
        if (const json* f = b.in.Get(*c, "fields", &json::is_object, "a JSON object",
                                     entry->name + " keeps its defaults", key))
            ReadFields(DescribeOf(*component), *f, here + " " + entry->name, resolver_);
    }
}

void SceneManager::FileReader::ApplyOverrides(Built& b) {
    // On an entry that is not a prefab instance, "overrides" is ignored without a log.
    if (!b.data->contains("prefab")) return;
    const json* list = b.in.Get(*b.data, "overrides", &json::is_array, "a list", "none applied");
    for (std::size_t i = 0; list && i < list->size(); ++i)
        ApplyOverride(b.in, (*list)[i], "overrides[" + std::to_string(i) + "]", *b.go, b.prefabIds);
}

// An override names a prefab object ("object": its id in the prefab; absent, the
// instance root), may set its active flag, and may name one of its components
// ("component" and "index") to set its enabled flag and fields. References in
// the fields name objects of the file that places the instance.
void SceneManager::FileReader::ApplyOverride(const EntryReader& in, const json& v,
                                             const std::string& key, GameObject& root,
                                             const IdMap& prefabIds) {
    if (!v.is_object()) return in.Refuse(key, "a JSON object", "skipped");
    const std::string member = key + ".";
    GameObject* target = &root;
    if (v.contains("object")) {
        const auto id = ReadId(in, v, "object", "override skipped", member);
        if (!id) return;
        // Knows the ids of the prefab's own file. An instance nested in it can be named by its
        // entry's id, but the objects within that nested prefab cannot.
        const auto it = prefabIds.find(*id);
        if (it == prefabIds.end())
            return in.Refuse(member + "object", "an id in the prefab", "skipped");
        target = it->second.get();
    }
    if (const json* a = in.Get(v, "active", &json::is_boolean, "true or false",
                               "left as the prefab has it", member)) {
        // Applied before the component part is checked, so an override with a bad component name
        // still changes the active flag.
        target->activeSelf_ = a->get<bool>();
        detail::SceneChanged();
    }
    if (!v.contains("component")) return;
    const json* type = in.Get(v, "component", &json::is_string, "text", "override skipped", member);
    if (!type) return;
    const auto* entry = types_.Find(type->get<std::string>());
    if (!entry) return in.Refuse(member + "component", "a registered component type", "skipped");
    std::int64_t index = 0;
    if (v.contains("index")) {
        const auto n = ReadId(in, v, "index", "override skipped", member);
        if (!n) return;
        // ReadId accepts negative numbers; ComponentOf finds nothing for one, so it is refused
        // below like an index that is too high.
        index = *n;
    }
    const auto component = ComponentOf(*target, *entry, index);
    if (!component) return in.Refuse(key, "a component the prefab object has", "skipped");
    if (const json* e = in.Get(v, "enabled", &json::is_boolean, "true or false",
                               "left as the prefab has it", member))
        component->enabled_ = e->get<bool>();
    if (const json* f = in.Get(v, "fields", &json::is_object, "a JSON object",
                               "left as the prefab has them", member))
        ReadFields(DescribeOf(*component), *f, in.Where() + " " + key + " " + entry->name,
                   resolver_);
}

}  // namespace engine
