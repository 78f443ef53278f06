/*
 * Copies game object trees, passes destruction to the engine, moves trees into the persistent
 * scene and searches the running scenes. A copy is built in stages: the tree is duplicated while a
 * map records which copy stands for which source, references are redirected through that map, and
 * the root is then parented, placed and activated, in that order. Name and tag searches share one
 * walk over the scene index, and tag results are also remembered in that index.
 */
#include <algorithm>
#include <unordered_map>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

namespace detail {
void WakeSubtree(GameObject& root);
}

namespace {

/// Points described references at the copies of the objects they named.
class RemapVisitor final : public FieldVisitor {
public:
    explicit RemapVisitor(const std::unordered_map<const Object*, std::shared_ptr<Object>>& map)
        : map_(map) {}
    // An object missing from the map lies outside the copied tree, so the reference keeps naming
    // the original. A field naming a copied child switches to the child's copy; one naming an
    // object elsewhere in the scene stays shared.
    void Reference(std::string_view, RefSlot& slot, const FieldAttributes&) override {
        auto current = slot.Get();
        if (!current) return;
        if (auto it = map_.find(current.get()); it != map_.end()) slot.Set(it->second);
    }
    void List(std::string_view, ListSlot& slot, const FieldAttributes&) override {
        for (std::size_t i = 0; i < slot.Size(); ++i) slot.VisitElement(*this, i);
    }
    void Record(std::string_view, RecordSlot& slot, const FieldAttributes&) override {
        Describer d(*this);
        slot.Describe(d);
    }

private:
    const std::unordered_map<const Object*, std::shared_ptr<Object>>& map_;
};

std::shared_ptr<GameObject> CopyTree(
    GameObject& source, Transform* parent,
    std::unordered_map<const Object*, std::shared_ptr<Object>>& map,
    std::vector<std::shared_ptr<Component>>& copies, bool isRoot) {
    auto& types = Engine::Get().Types();
    auto copy = GameObject::Create(source.name()).shared();
    // The copied root stays inactive until the whole tree exists and its
    // references are remapped; then everything wakes together.
    copy->SetActive(isRoot ? false : source.activeSelf());
    copy->SetTag(source.tag());
    copy->SetLayer(source.layer());
    map[&source] = copy;
    // A new game object already has its transform, so the pair is mapped here and the component
    // loop skips transforms.
    map[&source.transform()] =
        std::static_pointer_cast<Object>(copy->transform().shared_from_this());
    if (parent) copy->transform().SetParent(parent, false);
    const auto& st = source.transform();
    // Local values are written after parenting, so they end equal to the source's.
    copy->transform().SetLocalPosition(st.localPosition());
    copy->transform().SetLocalRotation(st.localRotation());
    copy->transform().SetLocalScale(st.localScale());
    for (const auto& c : source.components()) {
        if (dynamic_cast<Transform*>(c.get()) || c->IsDestroyed()) continue;
        const Component& component = *c;
        const auto* entry = types.Find(std::type_index(typeid(component)));
        // A skipped component never enters the map, so copied references to it still point at the
        // source's component.
        if (!entry || !entry->copyComponent) {
            LogError("Instantiate: component '" + c->GetTypeName() + "' of '" + source.name() +
                     "' is not registered or not copyable; skipped.");
            continue;
        }
        auto cc = entry->copyComponent(*c);
        copy->AddComponent(cc, entry->callbacks);
        map[c.get()] = cc;
        copies.push_back(cc);
    }
    for (Transform* child : source.transform().children()) {
        auto childGo = child->gameObject();
        CopyTree(*childGo, &copy->transform(), map, copies, false);
    }
    return copy;
}

}  // namespace

static Ref<GameObject> InstantiateImpl(const Ref<GameObject>& original, Transform* parent,
                                       const std::function<void(GameObject&)>& place) {
    // A destroyed original also tests false and throws here.
    if (!original) throw ArgumentException("The Object you want to instantiate is null.");
    std::unordered_map<const Object*, std::shared_ptr<Object>> map;
    std::vector<std::shared_ptr<Component>> copies;
    auto root = CopyTree(*original, nullptr, map, copies, true);
    root->SetName(original->name() + "(Clone)");
    // Remapping waits for the whole tree, because a component may refer to an object that is
    // copied after it.
    RemapVisitor remap(map);
    for (auto& c : copies) {
        Describer d(remap);
        c->Describe(d);
    }
    if (parent) root->transform().SetParent(parent, false);
    // Placement follows parenting, so world values are not shifted by the parent. Activation comes
    // last, so code that wakes sees final references and position; a copy of an inactive original
    // stays inactive.
    place(*root);
    root->SetActive(original->activeSelf());
    return root;
}

Ref<GameObject> Instantiate(const Ref<GameObject>& original, Transform* parent,
                            bool instantiateInWorldSpace) {
    return InstantiateImpl(original, parent, [&](GameObject& copy) {
        // With a parent at x = 10 (no rotation, unit scale) and a root original at x = 5, the
        // copied local value puts the copy at world x = 15; the world-space option brings it back
        // to 5. Scale stays local either way.
        if (parent && instantiateInWorldSpace) {
            copy.transform().SetPosition(original->transform().position());
            copy.transform().SetRotation(original->transform().rotation());
        }
    });
}

Ref<GameObject> Instantiate(const Ref<GameObject>& original, const Vector3& position,
                            const Quaternion& rotation, Transform* parent) {
    return InstantiateImpl(original, parent, [&](GameObject& copy) {
        copy.transform().SetPosition(position);
        copy.transform().SetRotation(rotation);
    });
}

// Empty and already destroyed handles are ignored, here and in the overloads below.
void Destroy(const Ref<GameObject>& object, float seconds) {
    if (object) Engine::Get().QueueDestroy(object.shared(), seconds);
}
void Destroy(const Ref<Component>& component, float seconds) {
    if (component) Engine::Get().QueueDestroy(component.shared(), seconds);
}
void DestroyImmediate(const Ref<GameObject>& object) {
    if (object) Engine::Get().DestroyNow(object.shared());
}
void DestroyImmediate(const Ref<Component>& component) {
    if (component) Engine::Get().DestroyNow(component.shared());
}

void DontDestroyOnLoad(const Ref<GameObject>& object) {
    if (!object) return;
    if (object->transform().parent()) {
        LogWarning(
            "DontDestroyOnLoad only works for root GameObjects or components on root GameObjects.");
        return;
    }
    auto& persistent = Engine::Get().Scenes().Persistent();
    Scene* from = object->scene();
    // An object without a scene, or already persistent, needs no move.
    if (!from || from == &persistent) return;
    std::vector<GameObject*> subtree;
    object->CollectSubtree(subtree);
    // Ownership passes object by object, so children must be moved along with their root.
    for (GameObject* g : subtree)
        if (auto owned = g->scene()->Release(g)) persistent.Adopt(std::move(owned));
}

void DontDestroyOnLoad(const Ref<Component>& component) {
    if (component) DontDestroyOnLoad(component->gameObject());
}

namespace detail {
// Null without a running engine, which makes tag searches return nothing.
SceneIndex* RunningSceneIndex() {
    return Engine::IsRunning() ? &Engine::Get().Scenes().Index() : nullptr;
}
}  // namespace detail

// Visits objects in index order until the visitor returns false.
void ForEachObject(const std::function<bool(GameObject&)>& visit, bool includeInactive) {
    if (!Engine::IsRunning()) return;
    auto& scenes = Engine::Get().Scenes();
    const auto list = scenes.Index().Objects(scenes);
    for (const auto& entry : list->entries) {
        // A visit that changed the scene may have let go of later objects.
        std::shared_ptr<GameObject> held;
        GameObject* go = entry.object;
        // While the version is unchanged the raw pointer is used without locking. After a change
        // the owner is locked, and `held` keeps the object alive during its visit.
        if (detail::SceneVersion() != list->version) {
            held = entry.owner.lock();
            if (!held) continue;
            go = held.get();
        }
        if (go->IsDestroyed() || (!includeInactive && !go->activeInHierarchy())) continue;
        if (!visit(*go)) return;
    }
}

// The first active match in visiting order wins; without one the handle is empty.
Ref<GameObject> FindGameObject(std::string_view name) {
    Ref<GameObject> found;
    ForEachObject(
        [&](GameObject& go) {
            if (go.name() != name) return true;
            found = RefTo(&go);
            return false;
        },
        false);
    return found;
}

namespace {
/// The active objects with that tag, in visiting order; remembered until the scene changes.
std::vector<Ref<GameObject>> TaggedObjects(std::string_view tag, bool firstOnly) {
    std::vector<Ref<GameObject>> all;
    SceneIndex* index = detail::RunningSceneIndex();
    if (!index) return all;
    if (const auto memo = index->Recall(tag)) {
        const auto& remembered =
            *static_cast<const std::vector<std::weak_ptr<GameObject>>*>(memo.get());
        // With three remembered objects a first-only search takes min(1, 3) = 1; with none it
        // takes 0.
        const std::size_t count =
            firstOnly ? std::min<std::size_t>(1, remembered.size()) : remembered.size();
        all.reserve(count);
        for (std::size_t i = 0; i < count; ++i) all.emplace_back(remembered[i].lock());
        return all;
    }
    // Read before the walk, so the remembered list carries the version it was gathered from.
    const auto version = detail::SceneVersion();
    ForEachObject(
        [&](GameObject& go) {
            if (go.CompareTag(tag)) all.push_back(RefTo(&go));
            return true;
        },
        false);
    // Weak pointers keep the remembered list from prolonging the life of its objects.
    auto remembered = std::make_shared<std::vector<std::weak_ptr<GameObject>>>();
    remembered->reserve(all.size());
    for (const auto& go : all) remembered->push_back(go.shared());
    index->Remember(tag, std::move(remembered), version);
    // Trimmed only after the full list is remembered, so a later search for all objects with this
    // tag can reuse it.
    if (firstOnly && all.size() > 1) all.resize(1);
    return all;
}
}  // namespace

Ref<GameObject> FindWithTag(std::string_view tag) {
    auto found = TaggedObjects(tag, true);
    return found.empty() ? Ref<GameObject>() : found.front();
}

std::vector<Ref<GameObject>> FindGameObjectsWithTag(std::string_view tag) {
    return TaggedObjects(tag, false);
}

}  // namespace engine
