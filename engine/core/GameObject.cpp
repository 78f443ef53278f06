/*
 * Builds scene objects, links components to them, and carries activation changes and named
 * messages through the hierarchy. Create and AddComponent set a component's owner and transform
 * before Wake can run its callbacks. SetActive compares the hierarchy state from before and after
 * the flag change and wakes or sleeps the subtree only when it differs. While a scene file is
 * being read, none of these three runs callbacks.
 */
#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneIndex.h"
#include "engine/core/SceneManager.h"

namespace engine {

namespace {
/// Awake (once) and OnEnable for a component of an object active in the hierarchy.
void Wake(Component& c) {
    auto& st = c.Engine_();
    auto owner = st.owner.lock();
    if (!st.awoken) {
        // Set before the call, so a wake triggered from inside Awake cannot run Awake a second
        // time. A disabled component still gets its Awake here.
        st.awoken = true;
        Guarded([&] { c.Awake(); }, owner);
    }
    // Tested after Awake because Awake itself may destroy or disable the component, or deactivate
    // its object. enabledCalled keeps OnEnable from running twice without an OnDisable between.
    if (c.IsDestroyed() || !c.enabled() || st.enabledCalled || !owner ||
        !owner->activeInHierarchy())
        return;
    st.enabledCalled = true;
    Guarded([&] { c.OnEnable(); }, owner);
    if (Engine::IsRunning()) Engine::Get().OnComponentEnabled(c);
}

void Sleep(Component& c) {
    auto& st = c.Engine_();
    if (st.enabledCalled) {
        // Cleared before the callback, so a nested Sleep from OnDisable does not repeat it.
        st.enabledCalled = false;
        if (Engine::IsRunning()) Engine::Get().OnComponentDisabled(c);
        Guarded([&] { c.OnDisable(); }, st.owner.lock());
    }
    // Outside the test above: routines stop even if OnEnable never ran for this component.
    c.StopAllRoutines();
}
}  // namespace

namespace detail {
Ref<Component> AttachComponent(GameObject& go, std::shared_ptr<Component> c,
                               std::uint32_t callbacks) {
    return go.AddComponent(std::move(c), callbacks);
}

void WakeSubtree(GameObject& root) {
    std::vector<GameObject*> objects;
    root.CollectSubtree(objects);
    for (GameObject* go : objects) {
        // Checked at each object's turn, since a callback run earlier in the loop may have
        // deactivated it. Descendants whose own flag is off also stay asleep.
        if (!go->activeInHierarchy()) continue;
        const auto components = go->components();  // a wake may add components
        for (const auto& c : components)
            if (!c->IsDestroyed()) Wake(*c);
    }
}

void SleepSubtree(GameObject& root) {
    std::vector<GameObject*> objects;
    root.CollectSubtree(objects);
    for (GameObject* go : objects) {
        // Only objects that were active in the hierarchy had enabled components.
        const auto components = go->components();
        // No activity test is possible here, because the flag is already off and the objects read
        // as inactive. Sleep relies on enabledCalled instead to tell which components need
        // OnDisable.
        for (const auto& c : components) Sleep(*c);
    }
}

void ApplyActivation(GameObject& root, bool was, bool now) {
    // SetActive(true) under an inactive parent gives was = false and now = false, so no callback
    // runs until the parent is activated.
    if (was == now) return;
    if (now)
        WakeSubtree(root);
    else
        SleepSubtree(root);
}
}  // namespace detail

Ref<GameObject> GameObject::Create(std::string name) {
    auto go = std::make_shared<GameObject>(Token{});
    go->SetName(std::move(name));
    auto transform = std::make_shared<Transform>();
    transform->Engine_().owner = go;
    // A Transform is its own transform, so the cached pointer is filled for it as for other
    // components.
    transform->Engine_().transform = transform.get();
    go->transform_ = transform.get();
    go->components_.push_back(std::move(transform));
    // The object is handed to its scene before the wake below, so callbacks do not run on an
    // object without one. Without a running engine both steps are skipped.
    if (Engine::IsRunning()) Engine::Get().Scenes().TargetForNewObjects().Adopt(go);
    if (Engine::IsRunning() && !Engine::Get().Scenes().IsReadingFile())
        for (auto& c : go->components_) Wake(*c);
    return go;
}

GameObject::GameObject(Token) {}
GameObject::~GameObject() {
    // A component some Ref still holds outlives its object: it has no transform any more.
    for (auto& c : components_) c->Engine_().transform = nullptr;
}

Ref<Component> GameObject::AddComponent(std::shared_ptr<Component> component,
                                        std::uint32_t callbacks) {
    ThrowIfGone();
    // A null component yields an empty Ref and leaves the object and the scene version unchanged.
    if (!component) return {};
    component->Engine_().owner = std::static_pointer_cast<GameObject>(shared_from_this());
    component->Engine_().transform = transform_;
    component->Engine_().callbacks = callbacks;
    components_.push_back(component);
    detail::SceneChanged();
    const bool reading = Engine::IsRunning() && Engine::Get().Scenes().IsReadingFile();
    // The links above must be in place by now, as Awake may ask for the owner or the transform. On
    // an inactive object the component waits for WakeSubtree.
    if (!reading && activeInHierarchy()) Wake(*component);
    return component;
}

const std::vector<std::shared_ptr<Component>>& GameObject::components() const {
    return components_;
}

Transform& GameObject::transform() const {
    ThrowIfGone();
    return *transform_;
}

bool GameObject::activeInHierarchy() const {
    // Every change of an active flag, a parent or a destruction moves the
    // scene version on, so the answer holds while the version does.
    const std::uint64_t version = detail::SceneVersion();
    if (activeAt_ == version) return activeCached_;
    bool active = !IsDestroyed();
    // Starts at the object's own transform and stops at the first inactive one. With A on, its
    // child B off and B's child C on, C passes its own flag, fails at B and reads as inactive. An
    // ancestor whose owner is gone also counts as inactive.
    for (const Transform* t = transform_; t && active; t = t->parent_) {
        auto go = t->Engine_().owner.lock();
        active = go && go->activeSelf_;
    }
    activeCached_ = active;
    activeAt_ = version;
    return active;
}

void GameObject::SetActive(bool active) {
    ThrowIfGone();
    if (activeSelf_ == active) return;
    // Must be read before the flag is written, or the two states passed to ApplyActivation would
    // always match.
    const bool was = activeInHierarchy();
    activeSelf_ = active;
    // Has to precede the second activeInHierarchy call, which would otherwise return the cached
    // old state.
    detail::SceneChanged();
    const bool reading = Engine::IsRunning() && Engine::Get().Scenes().IsReadingFile();
    if (!reading) detail::ApplyActivation(*this, was, activeInHierarchy());
}

void GameObject::SetTag(std::string tag) {
    ThrowIfGone();
    tag_ = std::move(tag);
    detail::SceneChanged();
}

void GameObject::SetLayer(int layer) {
    ThrowIfGone();
    // Both ends are allowed: 31 is stored, while 32 is logged and the old layer stays.
    if (layer < 0 || layer > 31) {
        LogError(
            "A game object can only be in one layer. The layer needs to be in the range [0...31]");
        return;
    }
    layer_ = layer;
}

// Appends parents before their children and does not clear the list first. Inactive objects are
// included, so callers filter them where it matters.
void GameObject::CollectSubtree(std::vector<GameObject*>& out) {
    out.push_back(this);
    for (Transform* child : transform_->children_)
        if (auto go = child->Engine_().owner.lock()) go->CollectSubtree(out);
}

bool GameObject::DeliverMessage(std::string_view method, const Value& argument) {
    bool received = false;
    // Copied because a receiver may add components, which would invalidate iteration over
    // components_. Those additions do not get this message.
    const auto components = components_;
    for (const auto& c : components) {
        if (c->IsDestroyed()) continue;
        // Delivery goes on after the first receiver. If the call throws, the assignment is skipped
        // and that component does not count as having received the message.
        Guarded([&] { received |= CallReceiverOf(*c, method, argument); },
                std::static_pointer_cast<const Object>(shared_from_this()));
    }
    return received;
}

namespace {
void NoReceiver(std::string_view method, bool require, bool received) {
    if (require && !received) LogError("SendMessage " + std::string(method) + " has no receiver!");
}
}  // namespace

void GameObject::SendMessage(std::string_view method, const Value& argument, bool requireReceiver) {
    ThrowIfGone();
    if (!activeInHierarchy()) return;
    NoReceiver(method, requireReceiver, DeliverMessage(method, argument));
}

void GameObject::SendMessageUpwards(std::string_view method, const Value& argument,
                                    bool requireReceiver) {
    ThrowIfGone();
    bool received = false;
    // Begins with this object. An inactive one is passed over without ending the climb, so active
    // ancestors above it are still reached.
    for (Transform* t = transform_; t; t = t->parent_) {
        auto go = t->Engine_().owner.lock();
        if (go && go->activeInHierarchy()) received |= go->DeliverMessage(method, argument);
    }
    NoReceiver(method, requireReceiver, received);
}

void GameObject::BroadcastMessage(std::string_view method, const Value& argument,
                                  bool requireReceiver) {
    ThrowIfGone();
    std::vector<GameObject*> objects;
    // The recipients are fixed before delivery, so children added by a handler are left out.
    // Activity is tested at each turn, so a branch deactivated by a handler is skipped.
    CollectSubtree(objects);
    bool received = false;
    for (GameObject* go : objects)
        if (go->activeInHierarchy()) received |= go->DeliverMessage(method, argument);
    NoReceiver(method, requireReceiver, received);
}

}  // namespace engine
