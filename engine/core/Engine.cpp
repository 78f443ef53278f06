/*
 * Runs one engine at a time: launches it, steps its frames, calls its components and destroys its
 * objects. Boot fills the instance from the options and the device profile; Step then runs a frame
 * in fixed order, from posted work and Start through fixed steps, Update, routines, delayed calls
 * and LateUpdate to destruction and saves. An enabled component waits in a pending list until its
 * Start has run and only then enters the dispatch lists. Destroyed objects are held until the next
 * frame begins. Shutdown quits, unloads the scenes and drops the instance, in that order.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <chrono>
#include <map>

#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/Asset.h"
#include "engine/core/Culture.h"
#include "engine/core/DataFiles.h"
#include "engine/core/DeviceProfile.h"
#include "engine/core/DurableWriter.h"
#include "engine/core/JsonFields.h"
#include "engine/core/LoadHooks.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/StepHolds.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

namespace detail {
void SleepSubtree(GameObject& root);
}

namespace {
// Owns the one engine; null before Launch and again after Shutdown.
std::unique_ptr<Engine> running;

// The post queue outlives engines so that a worker finishing late posts safely.
struct PostQueue {
    // Guards `actions`, which worker threads add to while the main thread drains it.
    std::mutex mutex;
    std::vector<std::function<void()>> actions;
};
PostQueue& ThePostQueue() {
    static PostQueue q;
    return q;
}

// Puts the clock back to zero, so that a second launch in the same process starts like the first.
// The wall clock starts from the profile's wallClockUtc if set, else from the system clock if
// `fromSystem`, else from the fixed date below, which keeps virtual runs repeatable.
void ResetClock(bool fromSystem, const DeviceProfile& device) {
    auto& c = Clock();
    c.time = c.deltaTime = c.unscaledTime = c.unscaledDeltaTime = 0;
    c.realtime = 0;
    c.realtimeShared.store(0);
    c.fixedTime = c.fixedAccumulator = 0;
    // The current and the pending value are set together, or a change still pending from an
    // earlier run could take effect in this one.
    c.timeScale = c.pendingTimeScale = 1.0f;
    c.fixedDeltaTime = c.pendingFixedDeltaTime = 0.02f;
    c.maximumDeltaTime = 1.0f / 3.0f;
    c.frameCount = 0;
    c.inFixedStep = false;
    DateTime start(2026, 1, 1, 12, 0, 0, DateTimeKind::Utc);
    if (!device.wallClockUtc.empty()) {
        DateTime parsed;
        if (DateTime::TryParse(device.wallClockUtc, parsed))
            start = DateTime(parsed.Ticks(), DateTimeKind::Utc);
        else
            LogWarning("Device profile: wallClockUtc '" + device.wallClockUtc +
                       "' is not a date-time.");
    } else if (fromSystem) {
        // The one place the system clock is read: the wall clock's starting point.
        const auto now = std::chrono::system_clock::now().time_since_epoch();
        // DateTime counts in ticks of 100 nanoseconds, hence the division by 100; the ticks of
        // 1970 are added below because the system clock counts from there.
        const auto unixTicks =
            std::chrono::duration_cast<std::chrono::nanoseconds>(now).count() / 100;
        start = DateTime(DateTime(1970, 1, 1, 0, 0, 0, DateTimeKind::Utc).Ticks() + unixTicks,
                         DateTimeKind::Utc);
    }
    if (device.wallClockLaterHours != 0) start = start.AddHours(device.wallClockLaterHours);
    c.utcTicksAtStart.store(start.Ticks());
    // Minutes to ticks at 10,000,000 a second: an offset of 60 gives 36,000,000,000. The cast
    // comes first so that the product is worked out in 64 bits.
    c.utcOffsetTicks.store(static_cast<std::int64_t>(device.utcOffsetMinutes) * 60 * 10'000'000LL);
}

/// The build list; settings that name no usable list leave it empty (logged),
/// rather than guessing one from the scene files.
std::vector<std::string> BuildListOf(const std::filesystem::path& assets) {
    auto list = SceneManager::ReadBuildList(assets);
    if (!list.error.empty()) LogError("Scenes: " + list.error + "; no scene is in the build list.");
    return std::move(list.scenes);
}
}  // namespace

struct Engine::Impl {
    // One list for each DispatchList value, in call order. A disabled component leaves a null in
    // its slot, counted in `holes`, until Dispatch closes the gaps.
    std::vector<Component*> lists[3];
    std::size_t holes[3] = {0, 0, 0};
    // Weak, so that waiting for Start does not keep a component alive.
    std::vector<std::weak_ptr<Component>> pendingStarts;
    std::map<SystemPhase, std::vector<std::function<void()>>> systems;
    std::vector<std::shared_ptr<Object>> destroyAtEnd;
    struct Delayed {
        // Measured on Clock().time, not on real time.
        double at;
        std::shared_ptr<Object> target;
    };
    std::vector<Delayed> delayedDestroys;
    // Objects destroyed since the frame began: the call that destroyed them
    // may still be running on them, so they are let go when the next one begins.
    std::vector<std::shared_ptr<Object>> destroyed;
    // Saves asked for in this frame, run once at its end (or at pause or quit).
    std::vector<std::function<void()>> frameEndCommits;
    std::unique_ptr<DurableWriter> writer;

    void FreeDestroyed() {
        while (!destroyed.empty()) {  // a destructor may destroy more
            // Moved out before it is freed, so that a destructor that destroys more adds to an
            // empty list and not to the one being cleared.
            auto batch = std::move(destroyed);
            destroyed.clear();
            batch.clear();
        }
    }
    struct Invocation {
        std::weak_ptr<Component> target;
        std::string method;
        double at;
        double repeat;  // <= 0: once
        // Orders calls that are due at the same time by when they were asked for.
        std::uint64_t seq;
    };
    std::vector<Invocation> invokes;
    std::uint64_t invokeSeq = 0;
    int targetFrameRate = -1;
    int vSyncCount = 1;
    std::string lastUrl;
    Event<void(bool)> focusChanged;
    Event<void()> quitting;
    std::chrono::steady_clock::time_point lastRealStep = std::chrono::steady_clock::now();
    std::size_t nextBackgroundSpell = 0;  // into the device profile's background list

    // Runs the delayed calls that are due, oldest first. It settles the list before making the
    // first call, because a called method may itself call Invoke or CancelInvoke and so change
    // `invokes`.
    void RunInvokes() {
        const double now = Clock().time;
        // Pointers into `invokes`, good only until the erase_if below; by then names and targets
        // have been copied into `calls`.
        std::vector<Invocation*> due;
        for (auto& inv : invokes)
            if (inv.at <= now) due.push_back(&inv);
        if (due.empty()) return;
        std::sort(due.begin(), due.end(), [](auto* a, auto* b) {
            return a->at != b->at ? a->at < b->at : a->seq < b->seq;
        });
        std::vector<std::pair<std::weak_ptr<Component>, std::string>> calls;
        for (auto* inv : due) {
            calls.emplace_back(inv->target, inv->method);
            // A repeating call runs at most once a frame and catches up over later ones. Due at
            // 1.0 with a repeat of 0.25, at time 1.6 it runs once and moves to 1.25, so it is due
            // again next frame.
            if (inv->repeat > 0)
                inv->at += inv->repeat;
            else
                inv->target.reset();
        }
        // Removes the calls that were just used up, whose target was reset above, together with
        // those whose component is gone.
        std::erase_if(invokes, [](const Invocation& i) { return i.target.expired(); });
        for (const auto& call : calls) {
            auto c = call.first.lock();
            // An earlier call of this batch may have destroyed the component.
            if (!c || c->IsDestroyed()) continue;
            const std::string& method = call.second;
            Guarded([&] { CallReceiver(DescribeOf(*c), method, Value()); }, c);
        }
    }
};

// ---- launch and shutdown ----------------------------------------------------------

Engine::Engine(LaunchOptions options)
    : options_(std::move(options)),
      types_(std::make_unique<TypeRegistry>()),
      hooks_(std::make_unique<LoadHooks>()),
      device_(std::make_unique<DeviceProfile>()),
      impl_(std::make_unique<Impl>()) {
    // An empty commitFile makes the writer use WriteFileAtomically.
    impl_->writer = std::make_unique<DurableWriter>(options_.commitFile);
}

// Defined here because the unique_ptr to Impl needs the complete type to delete it.
Engine::~Engine() = default;

Engine& Engine::Launch(LaunchOptions options) {
    if (running)
        throw InvalidOperationException("An engine is already running; shut it down first.");
    // Set before Boot, so that load hooks and components of the first scene can already reach the
    // engine through Get().
    running.reset(new Engine(std::move(options)));  // private constructor
    running->Boot();
    return *running;
}

Engine& Engine::Get() {
    if (!running) throw InvalidOperationException("No engine is running.");
    return *running;
}

bool Engine::IsRunning() {
    return static_cast<bool>(running);
}

// The order matters: the profile comes first because the clock, culture, random seed and scene
// load time are taken from it, and systems and layers are installed before the first scene so that
// they are in place when its components wake.
void Engine::Boot() {
    if (!options_.deviceProfile.empty()) *device_ = DeviceProfile::FromFile(options_.deviceProfile);
    ResetClock(!options_.virtualClock, *device_);
    if (!Culture::SetCurrent(device_->culture))
        LogWarning("Device profile: unknown culture '" + device_->culture + "'; using en-US.");
    Random::InitState(device_->randomSeed);
    if (const auto made = CreatePrivateFolders(options_.dataDir))
        LogError("Cannot create the data folder '" + options_.dataDir.string() +
                 "': " + made.message());
    Preferences::Open(options_.dataDir);
    Resources::Clear();
    scenes_ = std::make_unique<SceneManager>(BuildListOf(options_.assetsDir),
                                             options_.assetsDir / "Scenes");
    scenes_->SetLoadSeconds(device_->sceneLoadSeconds);
    if (options_.installSystems) options_.installSystems(*this);
    if (options_.registerLayers) options_.registerLayers(*types_, *hooks_);
    hooks_->Run(LoadPhase::BeforeFirstScene);
    // With no scene in the build list there is nothing to load, yet the AfterFirstScene hooks
    // still run.
    if (options_.loadFirstScene && SceneManager::sceneCountInBuildSettings() > 0)
        scenes_->LoadNow(0, LoadSceneMode::Single);
    hooks_->Run(LoadPhase::AfterFirstScene);
}

void Engine::Shutdown() {
    if (!running) return;
    running->Quit();
    // Keep the instance reachable while its objects are torn down.
    running->scenes_->UnloadAll();
    // The last frame is over, so nothing else would let go of the objects that unloading
    // destroyed.
    running->impl_->FreeDestroyed();
    running->RunFrameEndCommits();  // saves the unloading asked for
    Preferences::Close();
    Resources::Clear();
    // Deleting the engine also joins the writer's thread, which first lands the files that the
    // commits above queued. The pointer is already null while the engine's members are destroyed,
    // so IsRunning() is false for code called from there.
    running.reset();
    // Work posted for this launch must not run in the next one.
    auto& q = ThePostQueue();
    std::lock_guard lock(q.mutex);
    q.actions.clear();
}

// Tells the application and its components about the quit, then saves: commits first, then
// preferences, then a wait until the writer has nothing left.
void Engine::Quit() {
    Guarded([&] { impl_->quitting.Invoke(); });
    // Collected up front, since a handler may create or destroy objects and change the lists being
    // walked. Components on inactive objects are included, unlike for pause and focus.
    std::vector<std::shared_ptr<Component>> all;
    for (Scene* scene : scenes_->LoadedScenes())
        for (const auto& go : scene->objects())
            for (const auto& c : go->components()) all.push_back(c);
    // One that never woke is not told, and neither is one destroyed by an earlier handler.
    for (auto& c : all)
        if (!c->IsDestroyed() && c->Engine_().awoken) Guarded([&] { c->OnApplicationQuit(); }, c);
    RunFrameEndCommits();
    Preferences::Save();
    impl_->writer->WaitForAll();
}

DurableWriter& Engine::Writer() {
    return *impl_->writer;
}

void Engine::AtFrameEnd(std::function<void()> commit) {
    impl_->frameEndCommits.push_back(std::move(commit));
}

void Engine::RunFrameEndCommits() {
    auto& commits = impl_->frameEndCommits;
    while (!commits.empty()) {  // a commit may ask for another
        // Emptied before it is run, so that AtFrameEnd called from a commit can append without
        // disturbing this loop.
        auto batch = std::move(commits);
        commits.clear();
        for (auto& commit : batch) Guarded(commit);
    }
}

// ---- frame --------------------------------------------------------------------------

void Engine::Step(double realDelta) {
    // Time stands still while work it waits on (web transfers) is outstanding.
    if (options_.virtualClock) StepHolds::WaitBeforeStep();
    // The device profile's background spells run between frames, once their real time is due.
    const auto& spells = device_->background;
    // The index moves on before the spell runs, so none runs twice. A spell advances the real
    // clock, which can make the next one due at once: with spells {10, 30} and {20, 5}, the first
    // ends at 40 and the second follows in the same loop.
    while (impl_->nextBackgroundSpell < spells.size() &&
           spells[impl_->nextBackgroundSpell].at <= Clock().realtime)
        RunBackgroundSpell(spells[impl_->nextBackgroundSpell++].seconds);
    impl_->FreeDestroyed();
    auto& clock = Clock();
    // The virtual clock ignores `realDelta` and always moves by a sixtieth of a second, so a run
    // does not depend on the machine's speed.
    clock.BeginFrame(options_.virtualClock ? 1.0 / 60.0 : realDelta);
    DrainPostQueue();
    Guarded([&] { scenes_->Update(); });
    RunSystems(SystemPhase::Input);
    // Before the fixed steps, since a component gets no FixedUpdate until its Start has run.
    RunPendingStarts();
    RunFixedSteps();
    // Again, for components enabled during the fixed steps, so that they start before this frame's
    // Update.
    RunPendingStarts();
    Dispatch(DispatchList::Update, &Component::Update);
    routines_.RunAfterUpdate();
    impl_->RunInvokes();
    RunSystems(SystemPhase::Animation);
    RunSystems(SystemPhase::Tweens);
    Dispatch(DispatchList::LateUpdate, &Component::LateUpdate);
    RunSystems(SystemPhase::AfterLateUpdate);
    RunSystems(SystemPhase::Layout);
    RunSystems(SystemPhase::Render);
    routines_.RunEndOfFrame();
    // After the last callbacks of the frame, so an object queued for destruction still takes part
    // in the rest of it.
    RunDeferredDestroys();
    // After destruction, so that saves asked for by OnDestroy are still made in this frame.
    RunFrameEndCommits();
    if (Preferences::CheckpointDue()) Preferences::SaveInBackground();
}

void Engine::StepFrames(int frames) {
    for (int i = 0; i < frames && !quitRequested_; ++i) Step();
}

void Engine::StepSeconds(double seconds) {
    // The small allowance keeps a rounding error in the summed frame times from adding one more
    // frame.
    const double end = Clock().realtime + seconds - 1e-9;
    while (Clock().realtime < end && !quitRequested_) Step();
}

void Engine::AdvanceRealtimeWithoutFrames(double seconds) {
    Clock().AdvanceRealtime(seconds);
}

void Engine::RunFixedSteps() {
    auto& c = Clock();
    c.fixedAccumulator += c.deltaTime;
    // A step of zero would never use up the accumulator, hence the first test. The allowance lets
    // a step run that rounding left a hair short.
    while (c.fixedDeltaTime > 0 && c.fixedAccumulator >= c.fixedDeltaTime - 1e-9) {
        c.fixedAccumulator -= c.fixedDeltaTime;
        c.fixedTime += c.fixedDeltaTime;
        c.inFixedStep = true;
        Dispatch(DispatchList::FixedUpdate, &Component::FixedUpdate);
        RunSystems(SystemPhase::Physics);
        routines_.RunFixedStep();
        c.inFixedStep = false;
    }
}

void Engine::RunPendingStarts() {
    if (impl_->pendingStarts.empty()) return;
    // Taken out first: a component enabled by one of these Starts goes into the emptied list and
    // waits for the next call.
    auto pending = std::move(impl_->pendingStarts);
    impl_->pendingStarts.clear();
    for (auto& weak : pending) {
        auto c = weak.lock();
        if (!c) continue;
        auto& st = c->Engine_();
        // Cleared before the checks, so that a component skipped because it is disabled can be
        // queued again when it is next enabled.
        st.pendingStart = false;
        if (c->IsDestroyed() || st.started || !st.enabledCalled) continue;
        // Set before the call, so that being disabled and enabled again inside Start does not
        // queue a second Start.
        st.started = true;
        Guarded([&] { c->Start(); }, c);
        // With `started` set, this call puts it into the dispatch lists. Start may have disabled
        // or destroyed it, in which case it stays out.
        if (!c->IsDestroyed() && st.enabledCalled) OnComponentEnabled(*c);
    }
}

void Engine::Dispatch(DispatchList which, void (Component::*call)()) {
    const auto list = static_cast<std::size_t>(which);
    auto& l = impl_->lists[list];
    // Fixed at the start: a component that joins during the loop is appended behind `n` and gets
    // its first call next time.
    const std::size_t n = l.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = l[i];
        // Disabled earlier, possibly by a component called in this same loop.
        if (!c) continue;
        try {
            (c->*call)();
        } catch (const std::exception& e) {
            // One component's exception is logged and the others still get their call. The raw
            // pointer is still good even if the component destroyed itself, as destroyed ones are
            // held until the next frame.
            LogException(e, c->weak_from_this().lock());
        }
    }
    // Gaps are closed only after the loop, because moving entries during it would skip or repeat
    // some. Order is kept and indexes are updated: [A, null, B] becomes [A, B] and B's index goes
    // from 2 to 1.
    if (impl_->holes[list] == 0) return;
    std::size_t w = 0;
    for (std::size_t r = 0; r < l.size(); ++r) {
        if (!l[r]) continue;
        l[r]->Engine_().listIndex[list] = static_cast<std::int32_t>(w);
        l[w++] = l[r];
    }
    l.resize(w);
    impl_->holes[list] = 0;
}

void Engine::OnComponentEnabled(Component& c) {
    auto& st = c.Engine_();
    // Not started yet: it is queued for Start, once however often it is enabled, and
    // RunPendingStarts calls back here afterwards.
    if (!st.started) {
        if (!st.pendingStart) {
            st.pendingStart = true;
            impl_->pendingStarts.push_back(
                std::static_pointer_cast<Component>(c.shared_from_this()));
        }
        return;
    }
    // Must stay in the order of the DispatchList values, since `k` is also the index into `lists`.
    static constexpr std::uint32_t kBits[3] = {Component::kFixedUpdate, Component::kUpdate,
                                               Component::kLateUpdate};
    for (int k = 0; k < 3; ++k) {
        // Only callbacks the component has flagged are listed, and an index of 0 or more means it
        // is already in that list.
        if (!(st.callbacks & kBits[k]) || st.listIndex[k] >= 0) continue;
        st.listIndex[k] = static_cast<std::int32_t>(impl_->lists[k].size());
        impl_->lists[k].push_back(&c);
    }
}

// Leaves a null instead of erasing, so that a Dispatch in progress and the indexes held by other
// components stay right.
void Engine::OnComponentDisabled(Component& c) {
    auto& st = c.Engine_();
    for (int k = 0; k < 3; ++k) {
        if (st.listIndex[k] < 0) continue;
        impl_->lists[k][static_cast<std::size_t>(st.listIndex[k])] = nullptr;
        st.listIndex[k] = -1;
        ++impl_->holes[k];
    }
}

std::size_t Engine::UpdateListSize() const {
    constexpr auto update = static_cast<std::size_t>(DispatchList::Update);
    // Nulls left by disabled components are still in the vector, so they are taken off the count.
    return impl_->lists[update].size() - impl_->holes[update];
}

void Engine::RunSystems(SystemPhase phase) {
    auto it = impl_->systems.find(phase);
    if (it == impl_->systems.end()) return;
    // Systems of one phase run in the order they were added.
    for (auto& system : it->second) Guarded(system);
}

void Engine::AddSystem(SystemPhase phase, std::function<void()> system) {
    impl_->systems[phase].push_back(std::move(system));
}

// ---- destruction ------------------------------------------------------------------

void Engine::QueueDestroy(const std::shared_ptr<Object>& target, double delaySeconds) {
    if (!target || target->IsDestroyed()) return;
    if (delaySeconds > 0) {
        impl_->delayedDestroys.push_back({Clock().time + delaySeconds, target});
        return;
    }
    // The same object may be queued twice; DestroyNow ignores the second turn.
    impl_->destroyAtEnd.push_back(target);
}

void Engine::RunDeferredDestroys() {
    const double now = Clock().time;
    for (auto it = impl_->delayedDestroys.begin(); it != impl_->delayedDestroys.end();) {
        if (it->at <= now) {
            // Delayed targets join the immediate ones, so both go through the loop below in this
            // frame.
            impl_->destroyAtEnd.push_back(it->target);
            it = impl_->delayedDestroys.erase(it);
        } else {
            ++it;
        }
    }
    // An OnDestroy may queue further objects; they are destroyed in this same pass, not a frame
    // later.
    while (!impl_->destroyAtEnd.empty()) {
        auto batch = std::move(impl_->destroyAtEnd);
        impl_->destroyAtEnd.clear();
        for (auto& target : batch) DestroyNow(target);
    }
}

namespace {
/// What a destroyed component lets go of, so that destroyed objects that
/// referred to each other (or to themselves) are freed: every described
/// reference to a scene object or component (assets stay). Its plain members
/// keep their values. Whether or not it ever woke.
void ReleaseReferences(Component& c) {
    Guarded([&] { ClearReferences(DescribeOf(c)); });
}
}  // namespace

// Destroys at once, in one of three ways: a GameObject with its whole subtree, a single component,
// or another object, which is only marked. Callbacks run before anything is marked destroyed, and
// references are released after that.
void Engine::DestroyNow(const std::shared_ptr<Object>& target) {
    if (!target || target->IsDestroyed()) return;
    if (auto go = std::dynamic_pointer_cast<GameObject>(target)) {
        std::vector<GameObject*> subtree;
        go->CollectSubtree(subtree);
        // An active subtree is put to sleep first; an inactive one only needs its routines
        // stopped.
        if (go->activeInHierarchy())
            detail::SleepSubtree(*go);
        else
            for (GameObject* g : subtree)
                for (auto& c : g->components()) c->StopAllRoutines();
        for (GameObject* g : subtree) {
            // A copy, as OnDestroy may add or remove components on the object.
            const auto components = g->components();
            for (const auto& c : components)
                if (c->Engine_().awoken) Guarded([&] { c->OnDestroy(); }, c);
        }
        // Keep the whole subtree alive while it is taken apart.
        std::vector<std::shared_ptr<GameObject>> keep;
        for (GameObject* g : subtree)
            keep.push_back(std::static_pointer_cast<GameObject>(g->shared_from_this()));
        // Only the root is unlinked; the links inside the subtree stay as they were.
        if (Transform* parent = go->transform().parent()) parent->RemoveChild(&go->transform());
        for (auto& g : keep) {
            // Marked only after the OnDestroy calls above, so that during them the components of
            // the subtree do not yet see each other as destroyed.
            for (auto& c : g->components()) c->MarkDestroyed();
            g->MarkDestroyed();
            if (Scene* scene = g->scene()) scene->Release(g.get());
        }
        detail::SceneChanged();
        // A destroyed object lets go of its components (a Ref to one keeps
        // that one), and they of their references; only the Transform stays,
        // which holds the hierarchy's links.
        for (auto& g : keep) {
            auto components = std::move(g->components_);
            g->components_.clear();
            for (auto& c : components) {
                if (c.get() == g->transform_) {
                    g->components_.push_back(c);
                    continue;
                }
                ReleaseReferences(*c);
                impl_->destroyed.push_back(std::move(c));
            }
            impl_->destroyed.push_back(std::move(g));
        }
        detail::SceneChanged();
        // Drops the delayed calls of the components just destroyed, and of those already gone.
        std::erase_if(impl_->invokes, [&](const Impl::Invocation& i) {
            auto c = i.target.lock();
            return !c || c->IsDestroyed();
        });
        return;
    }
    auto c = std::dynamic_pointer_cast<Component>(target);
    if (!c) {
        target->MarkDestroyed();
        detail::SceneChanged();
        return;
    }
    // A Transform goes only together with its GameObject, whose place in the hierarchy it holds.
    if (dynamic_cast<Transform*>(c.get())) {
        LogError("Can't destroy Transform component of '" + c->name() +
                 "'. If you want to destroy the game object, please call 'Destroy' on the game "
                 "object instead.");
        return;
    }
    auto& st = c->Engine_();
    if (st.enabledCalled) {
        // Cleared and taken off the lists before OnDisable runs, so that a Destroy from inside it
        // does not call OnDisable again.
        st.enabledCalled = false;
        OnComponentDisabled(*c);
        Guarded([&] { c->OnDisable(); }, c);
    }
    c->StopAllRoutines();
    // OnDestroy is paired with waking: a component that never woke gets none.
    if (st.awoken) Guarded([&] { c->OnDestroy(); }, c);
    c->MarkDestroyed();
    ReleaseReferences(*c);
    impl_->destroyed.push_back(c);
    // The owner is held weakly and may already be gone; then there is no list to remove it from.
    if (auto go = st.owner.lock()) std::erase(go->components_, c);
    detail::SceneChanged();
    std::erase_if(impl_->invokes, [&](const Impl::Invocation& i) { return i.target.lock() == c; });
}

// ---- post queue and application events ---------------------------------------------

void Engine::Post(std::function<void()> action) {
    auto& q = ThePostQueue();
    std::lock_guard lock(q.mutex);
    q.actions.push_back(std::move(action));
}

void Engine::DrainPostQueue() {
    std::vector<std::function<void()>> actions;
    {
        auto& q = ThePostQueue();
        std::lock_guard lock(q.mutex);
        // Only the swap happens under the lock. The actions run without it, so one of them may
        // call Post without a deadlock; what it posts waits for the next frame.
        actions.swap(q.actions);
    }
    for (auto& a : actions) Guarded(a);
}

namespace {
// Calls `f` on the woken components of active objects. They are collected first and checked again
// just before the call, because a handler may change the scenes or destroy a later one.
template <class F>
void ForAllComponents(SceneManager& scenes, F&& f) {
    std::vector<std::shared_ptr<Component>> all;
    for (Scene* scene : scenes.LoadedScenes())
        for (const auto& go : scene->objects())
            if (go->activeInHierarchy())
                for (const auto& c : go->components())
                    if (c->Engine_().awoken) all.push_back(c);
    for (auto& c : all)
        if (!c->IsDestroyed()) Guarded([&] { f(*c); }, c);
}
}  // namespace

void Engine::SendPause(bool paused) {
    ForAllComponents(*scenes_, [paused](Component& c) { c.OnApplicationPause(paused); });
    // Resuming only sends the callbacks; pausing also saves and waits for the writer, so nothing
    // is left queued when this returns.
    if (!paused) return;
    RunFrameEndCommits();
    Preferences::Save();
    impl_->writer->WaitForAll();
}

void Engine::SendFocus(bool focused) {
    ForAllComponents(*scenes_, [focused](Component& c) { c.OnApplicationFocus(focused); });
    Guarded([&] { impl_->focusChanged.Invoke(focused); });
}

// Focus is lost before the pause and comes back after it ends. Between the two the real clock
// moves on while no frame runs.
void Engine::RunBackgroundSpell(double seconds) {
    SendFocus(false);
    SendPause(true);
    AdvanceRealtimeWithoutFrames(seconds);
    SendPause(false);
    SendFocus(true);
}

// ---- Component's delayed calls ------------------------------------------------------

void Component::Invoke(std::string_view method, float seconds) {
    // A repeat of 0 means the call is made once.
    InvokeRepeating(method, seconds, 0);
}

// The method is kept by name and looked up when the call is due. A negative delay counts as 0:
// asked for in Update, such a call runs later in the same frame; asked for in LateUpdate, it runs
// in the next.
void Component::InvokeRepeating(std::string_view method, float seconds, float repeatRate) {
    ThrowIfDestroyed();
    auto& impl = *Engine::Get().impl_;
    impl.invokes.push_back({std::static_pointer_cast<Component>(shared_from_this()),
                            std::string(method), Clock().time + std::max(0.0f, seconds), repeatRate,
                            impl.invokeSeq++});
}

void Component::CancelInvoke() {
    // Returns quietly, where Get() would throw, so that it can be called while the engine is being
    // torn down.
    if (!Engine::IsRunning()) return;
    std::erase_if(Engine::Get().impl_->invokes,
                  [this](const auto& i) { return i.target.lock().get() == this; });
}

void Component::CancelInvoke(std::string_view method) {
    if (!Engine::IsRunning()) return;
    std::erase_if(Engine::Get().impl_->invokes, [&](const auto& i) {
        return i.target.lock().get() == this && i.method == method;
    });
}

bool Component::IsInvoking() const {
    if (!Engine::IsRunning()) return false;
    const auto& inv = Engine::Get().impl_->invokes;
    return std::any_of(inv.begin(), inv.end(),
                       [this](const auto& i) { return i.target.lock().get() == this; });
}

bool Component::IsInvoking(std::string_view method) const {
    if (!Engine::IsRunning()) return false;
    const auto& inv = Engine::Get().impl_->invokes;
    return std::any_of(inv.begin(), inv.end(), [&](const auto& i) {
        return i.target.lock().get() == this && i.method == method;
    });
}

// ---- Application -------------------------------------------------------------------

std::string Application::identifier() {
    // Like the other members here that go through Get(), this throws when no engine is running;
    // isPlaying() can be asked at any time.
    return Engine::Get().Device().bundleIdentifier;
}
std::string Application::productName() {
    return Engine::Get().Device().productName;
}
std::string Application::companyName() {
    return Engine::Get().Device().companyName;
}
std::string Application::version() {
    return Engine::Get().Device().version;
}
std::string Application::platform() {
    return Engine::Get().Device().platform;
}
bool Application::isMobilePlatform() {
    return Engine::Get().Device().isMobilePlatform;
}
bool Application::isPlaying() {
    return Engine::IsRunning();
}
std::filesystem::path Application::persistentDataPath() {
    return Engine::Get().Options().dataDir;
}
std::filesystem::path Application::streamingAssetsPath() {
    return Engine::Get().Options().assetsDir / "StreamingAssets";
}
std::filesystem::path Application::assetsPath() {
    return Engine::Get().Options().assetsDir;
}
int Application::targetFrameRate() {
    // Only stored and given back; Step does not read it.
    return Engine::Get().impl_->targetFrameRate;
}
void Application::SetTargetFrameRate(int fps) {
    Engine::Get().impl_->targetFrameRate = fps;
}
int Application::vSyncCount() {
    return Engine::Get().impl_->vSyncCount;
}
void Application::SetVSyncCount(int count) {
    Engine::Get().impl_->vSyncCount = count;
}
int Application::displayRefreshRate() {
    return Engine::Get().Device().displayRefreshRate;
}
NetworkReachability Application::internetReachability() {
    // Follows the real clock, so it also changes over time spent in the background.
    return Engine::Get().Device().ReachabilityAt(Clock().realtime);
}
std::string Application::systemLanguage() {
    return Engine::Get().Device().systemLanguage;
}
void Application::Quit() {
    Engine::Get().RequestQuit();
}
void Application::OpenURL(const std::string& url) {
    // Opens nothing; the address is only kept for lastOpenedURL().
    Engine::Get().impl_->lastUrl = url;
}
std::string Application::lastOpenedURL() {
    return Engine::Get().impl_->lastUrl;
}
Event<void(bool)>& Application::focusChanged() {
    // The event belongs to the engine, so its subscriptions end with Shutdown and the reference
    // must not be kept beyond it.
    return Engine::Get().impl_->focusChanged;
}
Event<void()>& Application::quitting() {
    return Engine::Get().impl_->quitting;
}

}  // namespace engine
