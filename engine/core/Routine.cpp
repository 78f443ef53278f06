/*
 * Runs coroutines in steps spread over the engine's frame phases. Start takes over a coroutine
 * frame and runs it to its first wait; the awaitable hands the routine's state to the scheduler,
 * which files it in the queue for that kind of wait, and a later phase drains the queue and
 * resumes what is due. A wait raises the state's waitToken and keeps a copy in its entry, so an
 * entry whose copy no longer matches is dropped. A child shares its parent's state, whose
 * `current` is the innermost frame.
 */
#include "engine/core/Routine.h"

#include <algorithm>
#include <queue>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Task.h"
#include "engine/core/Time.h"

namespace engine {
namespace {
// Set by the scheduler constructed last; the awaitables reach it through Current().
RoutineScheduler* currentScheduler = nullptr;

struct TimedEntry {
    double wake;
    std::uint64_t seq;
    int issueFrame;
    std::uint64_t token;
    std::shared_ptr<RoutineState> state;
};
// priority_queue keeps the greatest entry on top, so the comparison is reversed to put the
// earliest wake there. Equal wakes go by seq, in the order they were issued.
struct Later {
    bool operator()(const TimedEntry& a, const TimedEntry& b) const {
        return a.wake != b.wake ? a.wake > b.wake : a.seq > b.seq;
    }
};
struct ListEntry {
    int issueFrame;
    std::uint64_t token;
    std::shared_ptr<RoutineState> state;
    // Set by WaitPredicate; an empty one counts as ready in DrainList.
    std::function<bool()> pred;
};

void DestroyFrames(RoutineState& s) {
    if (s.top) {
        // The handles are cleared first, so a destructor inside the frame that comes back to this
        // state finds nothing to free twice.
        auto top = std::exchange(s.top, {});
        s.current = {};
        top.destroy();  // destroys the active child through the parent's awaiter
    }
}

/// Adds a routine to its host's list (read only by StopAllRoutines, which skips
/// ended ones). Ended entries are pruned only when the list is full, and the
/// prune leaves at least half the list free, so n starts on one host cost O(n).
void TrackOnHost(std::vector<std::weak_ptr<RoutineState>>& list,
                 const std::shared_ptr<RoutineState>& s) {
    if (list.size() == list.capacity()) {
        std::erase_if(list, [](const auto& w) { return w.expired(); });
        // With a capacity of 8, a prune that leaves 3 entries keeps the storage, and one that
        // leaves 4 asks for 17. The + 1 lets a list of capacity 0 grow.
        if (2 * list.size() >= list.capacity()) list.reserve(2 * list.capacity() + 1);
    }
    list.push_back(s);
}

}  // namespace

// ---- Routine ------------------------------------------------------------------

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle_) handle_.destroy();
        handle_ = std::exchange(other.handle_, {});
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

// Makes the child the frame that the next resume enters. Returning its handle starts it by
// symmetric transfer, without nesting another resume call on the stack.
std::coroutine_handle<> Routine::await_suspend(Handle parent) noexcept {
    auto& child = handle_.promise();
    child.state = parent.promise().state;
    child.parent = parent;
    if (child.state) child.state->current = handle_;
    return handle_;
}

// An error ends the whole routine even when a child threw it: the parent is not resumed, so a
// catch around its co_await does not see the exception. Frames are not freed here; Resume does
// that once control is back.
std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
    auto& p = h.promise();
    RoutineState* s = p.state;
    if (p.error) {
        std::shared_ptr<const Object> context;
        if (s) context = s->host.lock();
        try {
            std::rethrow_exception(p.error);
        } catch (const std::exception& e) {
            LogException(e, context);
        } catch (...) {
            Log(LogType::Exception, "Exception: unknown exception in a routine", {}, context);
        }
        if (s) s->finished = true;
        return std::noop_coroutine();
    }
    if (p.parent) {
        if (s) s->current = p.parent;
        return p.parent;
    }
    if (s) s->finished = true;
    return std::noop_coroutine();
}

bool RoutineHandle::IsRunning() const {
    auto s = state_.lock();
    // A waiting routine counts as running, and so does one that stopped itself until it next
    // suspends.
    return s && !s->finished;
}

RoutineState::~RoutineState() {
    DestroyFrames(*this);
}

// ---- scheduler ------------------------------------------------------------------

struct RoutineScheduler::Impl {
    std::priority_queue<TimedEntry, std::vector<TimedEntry>, Later> scaled, real;
    std::vector<ListEntry> nextFrame, endOfFrame, fixed, predicates;
    std::uint64_t seq = 0;
    std::size_t running = 0;

    void Resume(const std::shared_ptr<RoutineState>& s) {
        if (s->finished || !s->current) return;
        // While this is set, Stop only leaves a request, because a frame must not be destroyed
        // while it executes. The request is carried out below, after the resume returns.
        s->running = true;
        s->current.resume();
        s->running = false;
        if (s->finished || s->stopRequested) {
            s->finished = true;
            DestroyFrames(*s);
        }
    }

    static bool Stale(const std::shared_ptr<RoutineState>& s, std::uint64_t token) {
        // A wait queued with token 3 goes stale once Stop or a newer wait raises the state's token
        // to 4.
        return s->finished || s->waitToken != token;
    }

    void DrainTimed(std::priority_queue<TimedEntry, std::vector<TimedEntry>, Later>& q,
                    double now) {
        const int frame = Clock().frameCount;
        std::vector<TimedEntry> due, deferred;
        // All due entries leave the queue before any routine runs, since a resumed routine may
        // push new waits into it.
        while (!q.empty() && q.top().wake <= now) {
            due.push_back(q.top());
            q.pop();
        }
        for (auto& e : due) {
            if (Stale(e.state, e.token)) continue;
            // A zero wait issued in frame 10 is already due in that frame, but 10 >= 10 holds it
            // back until frame 11.
            if (e.issueFrame >= frame) {
                deferred.push_back(std::move(e));
                continue;
            }
            Resume(e.state);
        }
        for (auto& e : deferred) q.push(std::move(e));
    }

    void DrainList(std::vector<ListEntry>& list, bool requireEarlierFrame) {
        if (list.empty()) return;
        const int frame = Clock().frameCount;
        std::vector<ListEntry> taken;
        // Resumed routines may append to `list`, which would break a loop running over it. Their
        // new entries are left for the next drain, so a routine that waits again in a loop
        // advances once per drain.
        taken.swap(list);
        std::vector<ListEntry> keep;
        for (auto& e : taken) {
            if (Stale(e.state, e.token)) continue;
            if (requireEarlierFrame && e.issueFrame >= frame) {
                keep.push_back(std::move(e));
                continue;
            }
            if (e.pred) {
                bool ready = false;
                Guarded([&] { ready = e.pred(); }, e.state->host.lock());
                if (!ready) {
                    keep.push_back(std::move(e));
                    continue;
                }
            }
            // The predicate may itself have stopped the routine; Resume then finds it finished and
            // does nothing.
            Resume(e.state);
        }
        // Entries added while draining stay after the kept ones.
        keep.insert(keep.end(), std::make_move_iterator(list.begin()),
                    std::make_move_iterator(list.end()));
        list.swap(keep);
    }
};

RoutineScheduler::RoutineScheduler() : impl_(std::make_unique<Impl>()) {
    currentScheduler = this;
}
RoutineScheduler::~RoutineScheduler() {
    // An older scheduler going away must not unset a newer one.
    if (currentScheduler == this) currentScheduler = nullptr;
}

RoutineScheduler& RoutineScheduler::Current() {
    if (!currentScheduler) throw InvalidOperationException("No engine is running routines.");
    return *currentScheduler;
}

std::shared_ptr<RoutineState> RoutineScheduler::Start(Routine routine,
                                                      const std::shared_ptr<Component>& host,
                                                      std::uint64_t tag) {
    if (!routine.Valid()) return {};
    auto s = std::make_shared<RoutineState>();
    s->top = routine.Release();
    s->current = s->top;
    s->top.promise().state = s.get();
    s->host = host;
    s->hasHost = static_cast<bool>(host);
    s->tag = tag;
    // Tracked before the first step, so the host's list already holds the routine while that step
    // runs.
    if (host) TrackOnHost(host->Engine_().routines, s);
    impl_->Resume(s);
    return s;
}

void RoutineScheduler::Stop(const std::shared_ptr<RoutineState>& s) {
    if (!s || s->finished) return;
    s->stopRequested = true;
    // Makes the queued entry stale. It stays in its queue until a drain reaches it, holding the
    // state but no longer the frames.
    ++s->waitToken;
    if (!s->running) {
        s->finished = true;
        DestroyFrames(*s);
    }
}

namespace {
// A waiting routine is owned by the queue it waits in; its frame belongs to it.
std::shared_ptr<RoutineState> Owning(RoutineState& s) {
    return s.shared_from_this();
}
}  // namespace

void RoutineScheduler::WaitScaled(RoutineState& s, double seconds) {
    // A routine that stopped itself and then waits is not queued; it just suspends, and Resume
    // frees it.
    if (s.stopRequested) return;
    const auto token = ++s.waitToken;
    impl_->scaled.push(
        {Clock().time + seconds, impl_->seq++, Clock().frameCount, token, Owning(s)});
}
void RoutineScheduler::WaitReal(RoutineState& s, double seconds) {
    if (s.stopRequested) return;
    const auto token = ++s.waitToken;
    impl_->real.push(
        {Clock().realtime + seconds, impl_->seq++, Clock().frameCount, token, Owning(s)});
}
void RoutineScheduler::WaitNextFrame(RoutineState& s) {
    if (s.stopRequested) return;
    impl_->nextFrame.push_back({Clock().frameCount, ++s.waitToken, Owning(s), {}});
}
void RoutineScheduler::WaitEndOfFrame(RoutineState& s) {
    if (s.stopRequested) return;
    impl_->endOfFrame.push_back({Clock().frameCount, ++s.waitToken, Owning(s), {}});
}
void RoutineScheduler::WaitFixed(RoutineState& s) {
    if (s.stopRequested) return;
    impl_->fixed.push_back({Clock().frameCount, ++s.waitToken, Owning(s), {}});
}
void RoutineScheduler::WaitPredicate(RoutineState& s, std::function<bool()> pred) {
    if (s.stopRequested) return;
    impl_->predicates.push_back({Clock().frameCount, ++s.waitToken, Owning(s), std::move(pred)});
}

void RoutineScheduler::ResumeIfWaiting(const std::shared_ptr<RoutineState>& s,
                                       std::uint64_t token) {
    if (!s || Impl::Stale(s, token)) return;
    impl_->Resume(s);
}

namespace detail {
void PostToMainThread(std::function<void()> action) {
    Engine::Post(std::move(action));
}

// The caller passes this token back to ResumeRoutineIfWaiting, which ignores it if the routine was
// stopped or began another wait meanwhile. No queue entry is made, so the scheduler does not keep
// the state alive during such a wait.
std::uint64_t BeginExternalWait(RoutineState& state) {
    return ++state.waitToken;
}

void ResumeRoutineIfWaiting(const std::shared_ptr<RoutineState>& state, std::uint64_t token) {
    if (Engine::IsRunning()) Engine::Get().Routines().ResumeIfWaiting(state, token);
}
}  // namespace detail

void RoutineScheduler::RunFixedStep() {
    // No frame test: a wait issued earlier in this frame may resume in this step, and so may one
    // issued by a previous step of the same frame.
    impl_->DrainList(impl_->fixed, false);
}

void RoutineScheduler::RunAfterUpdate() {
    // A routine resumed here may join a queue drained below; the frame test there holds it until
    // the next frame.
    impl_->DrainList(impl_->nextFrame, true);
    impl_->DrainTimed(impl_->scaled, Clock().time);
    impl_->DrainTimed(impl_->real, Clock().realtime);
    impl_->DrainList(impl_->predicates, true);
}

void RoutineScheduler::RunEndOfFrame() {
    impl_->DrainList(impl_->endOfFrame, false);
}

std::size_t RoutineScheduler::WaitingOnTime() const {
    // Includes entries of stopped routines until their wake time passes and a drain drops them.
    return impl_->scaled.size() + impl_->real.size();
}

// ---- awaitables ----------------------------------------------------------------

void WaitSeconds::await_suspend(Routine::Handle h) const {
    // The state is set by Start for the top frame and handed down to each child when it is
    // awaited.
    RoutineScheduler::Current().WaitScaled(*h.promise().state, seconds);
}
void WaitRealtime::await_suspend(Routine::Handle h) const {
    RoutineScheduler::Current().WaitReal(*h.promise().state, seconds);
}
void NextFrame::await_suspend(Routine::Handle h) const {
    RoutineScheduler::Current().WaitNextFrame(*h.promise().state);
}
void EndOfFrame::await_suspend(Routine::Handle h) const {
    RoutineScheduler::Current().WaitEndOfFrame(*h.promise().state);
}
void WaitFixedUpdate::await_suspend(Routine::Handle h) const {
    RoutineScheduler::Current().WaitFixed(*h.promise().state);
}
void WaitUntil::await_suspend(Routine::Handle h) {
    RoutineScheduler::Current().WaitPredicate(*h.promise().state, std::move(pred));
}

}  // namespace engine
