/*
 * Runs the animation phase: steps the registered Animators, then the legacy Animations, by the
 * frame delta each one reports. Components enter and leave through the Register and Unregister
 * functions, and registryIndex on the component ties it to its slot in a StepList.
 * InstallAnimation empties both lists, registers the animation types and hooks the phase into the
 * engine.
 */
#include "engine/animation/AnimationSystem.h"

#include <vector>

#include "engine/animation/Animation.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/StaticRegistry.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

namespace {

// Enabled components by slot; a slot emptied while stepping is a hole,
// compacted after the pass so the pass itself never moves entries.
template <class T>
class StepList {
public:
    // registryIndex doubles as the membership flag: 0 or more means listed, so a repeated Add or
    // Remove changes nothing.
    void Add(T& item) {
        if (item.registryIndex >= 0) return;
        item.registryIndex = static_cast<int>(items_.size());
        items_.push_back(&item);
    }
    void Remove(T& item) {
        if (item.registryIndex < 0) return;
        const auto slot = static_cast<std::size_t>(item.registryIndex);
        item.registryIndex = -1;
        if (slot >= items_.size() || items_[slot] != &item) return;
        items_[slot] = nullptr;
        ++holes_;
        if (!stepping_) Compact();
    }
    template <class F>
    void StepAll(F&& step) {
        stepping_ = true;
        const std::size_t n = items_.size();  // items added meanwhile wait for the next frame
        for (std::size_t i = 0; i < n; ++i) {
            // Read by index because an Add inside step may reallocate the vector; null marks an
            // item removed earlier.
            T* item = items_[i];
            if (item) step(*item);
        }
        stepping_ = false;
        Compact();
    }
    void Clear() {
        for (T* item : items_)
            if (item) item->registryIndex = -1;
        items_.clear();
        holes_ = 0;
        stepping_ = false;
    }
    [[nodiscard]] std::size_t size() const { return items_.size() - holes_; }

private:
    // Closes the gaps in order: A, null, C becomes A, C, and C's index goes from 2 to 1.
    void Compact() {
        if (holes_ == 0) return;
        std::size_t w = 0;
        for (T* item : items_) {
            if (!item) continue;
            item->registryIndex = static_cast<int>(w);
            items_[w++] = item;
        }
        items_.resize(w);
        holes_ = 0;
    }

    // Not owned: a component must be removed before it is freed.
    std::vector<T*> items_;
    std::size_t holes_ = 0;
    bool stepping_ = false;
};

struct AnimationWorld {
    StepList<Animator> animators;
    StepList<Animation> legacy;
};

AnimationWorld& World() {
    static AnimationWorld world;
    static ResetOnce reset([] {
        World().animators.Clear();
        World().legacy.Clear();
    });
    return world;
}

}  // namespace

void InstallAnimation(Engine& engine) {
    // Components left from an earlier launch are unlisted, which sets their index back to -1.
    World().animators.Clear();
    World().legacy.Clear();
    auto& types = engine.Types();
    types.Register<AnimationClip>();
    types.Register<AnimatorController>();
    types.Register<Animator>();
    types.Register<Animation>();
    engine.AddSystem(SystemPhase::Animation, [] { detail::RunAnimationPhase(); });
}

namespace detail {

void RegisterForAnimation(Animator& animator) {
    World().animators.Add(animator);
}
void UnregisterFromAnimation(Animator& animator) {
    World().animators.Remove(animator);
}
void RegisterForAnimation(Animation& animation) {
    World().legacy.Add(animation);
}
void UnregisterFromAnimation(Animation& animation) {
    World().legacy.Remove(animation);
}

void RunAnimationPhase() {
    auto& world = World();
    const auto step = [](auto& a) {
        Guarded([&] { a.Step(a.FrameDelta()); }, a.weak_from_this().lock());
    };
    world.animators.StepAll(step);
    // This list's size is read only now, so an Animation enabled by an Animator's event is still
    // stepped this frame.
    world.legacy.StepAll(step);
}

}  // namespace detail
}  // namespace engine
