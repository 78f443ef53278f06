/*
 * Builds a path tween from a container's points and turns the tween's callbacks into waypoint
 * events. StartMove reads the points and, through Initialize and CreateTween, lays out wpPos and
 * starts the tween; OnWaypointChange translates tween indices back to container waypoints, and
 * ReachedEnd prepares the next leg. These steps share the order of wpPos: reverse and rndArray
 * have to describe it, or events and rotations land on the wrong waypoint. A speed change only
 * rescales the running tween's time, and pauses act on whichever tween is current when they start
 * or end.
 */
#include "game/combat/world/splineMove.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"

namespace gameplay {

namespace {
constexpr int kCurveResolution = 10;  // path segments per curved span
}

// Members are listed by hand, so a new setting has to be added here or copies get its default.
// pathAnimation and the routine handles are left out on purpose: with a shared tween, stopping the
// copy would kill the original's movement.
splineMove::splineMove(const splineMove& other)
    : engine::Component(other),
      pathContainer(other.pathContainer),
      onStart(other.onStart),
      moveToPath(other.moveToPath),
      reverse(other.reverse),
      startPoint(other.startPoint),
      currentPoint(other.currentPoint),
      closeLoop(other.closeLoop),
      local(other.local),
      lookAhead(other.lookAhead),
      sizeToAdd(other.sizeToAdd),
      timeValue(other.timeValue),
      speed(other.speed),
      animEaseType(other.animEaseType),
      loopType(other.loopType),
      waypoints(other.waypoints),
      events(other.events),
      pathType(other.pathType),
      pathMode(other.pathMode),
      easeType(other.easeType),
      lockPosition(other.lockPosition),
      lockRotation(other.lockRotation),
      waypointRotation(other.waypointRotation),
      rotationTarget(other.rotationTarget),
      wpPos(other.wpPos),
      originSpeed(other.originSpeed),
      originRot(other.originRot),
      rndArray(other.rndArray),
      resumeAnimation(other.resumeAnimation) {}

void splineMove::Start() {
    if (onStart) StartMove();
}

void splineMove::OnDestroy() {
    // The tween's callbacks point at this mover: it must not outlive it.
    if (pathAnimation) pathAnimation->Kill();
    pathAnimation = nullptr;
}

void splineMove::Describe(engine::Describer& d) {
    d.Field("pathContainer", pathContainer);
    d.Field("onStart", onStart);
    d.Field("moveToPath", moveToPath);
    d.Field("reverse", reverse);
    d.Field("startPoint", startPoint);
    d.Field("currentPoint", currentPoint);
    d.Field("closeLoop", closeLoop);
    d.Field("local", local);
    d.Field("lookAhead", lookAhead);
    d.Field("sizeToAdd", sizeToAdd);
    d.Field("timeValue", timeValue);
    d.Field("speed", speed);
    d.Field("loopType", loopType);
    d.Field("pathType", pathType);
    d.Field("pathMode", pathMode);
    d.Field("easeType", easeType);
    d.Field("lockPosition", lockPosition);
    d.Field("lockRotation", lockRotation);
    d.Field("waypointRotation", waypointRotation);
    d.Field("rotationTarget", rotationTarget);
}

// ---- moving --------------------------------------------------------------------------

void splineMove::StartMove() {
    if (!pathContainer) {
        engine::LogWarning(name() + " has no path! Please set Path Container.");
        return;
    }
    waypoints = pathContainer->GetPathPoints(local);
    // originSpeed is the rate the tween is built with and the base TimeScaleFor works from, so it
    // is fixed here before later speed changes.
    originSpeed = speed;
    originRot = transform().rotation();

    const int count = static_cast<int>(waypoints.size());
    // The inner max keeps the upper bound at 0 for an empty path, since std::clamp needs its low
    // bound not above the high one.
    startPoint = std::clamp(startPoint, 0, std::max(0, count - 1));
    int startAt = startPoint;
    if (reverse) {
        std::reverse(waypoints.begin(), waypoints.end());
        // The same spot counted from the other end: with 5 points and startPoint 1 it is index 3.
        // An empty path gives -1, which Initialize raises to 0.
        startAt = count - 1 - startPoint;
    }
    Initialize(startAt);
    // The old tween has to go before CreateTween overwrites pathAnimation, or both would move the
    // object.
    Stop();
    CreateTween();
}

void splineMove::Initialize(int startAt) {
    // Only an approach begins part-way along. Otherwise wpPos holds the whole path and CreateTween
    // jumps to the start waypoint, so later laps still cover every point.
    if (!moveToPath) startAt = 0;
    wpPos.clear();
    for (std::size_t i = static_cast<std::size_t>(std::max(0, startAt)); i < waypoints.size(); ++i)
        wpPos.push_back(waypoints[i] + engine::Vector3{0.0f, sizeToAdd, 0.0f});
    // The event list is padded to the waypoint count but not cut, so events installed before the
    // start keep their slots.
    const int needed = pathContainer ? pathContainer->GetWaypointCount() : 0;
    while (static_cast<int>(events.size()) < needed)
        events.push_back(std::make_shared<WaypointEvent>());
}

void splineMove::CreateTween() {
    if (wpPos.empty()) {
        engine::LogWarning(name() + " has an empty path: nothing to move along.");
        return;
    }
    engine::Transform& self = transform();
    if (!moveToPath) {
        // The shuffle comes first because it rewrites wpPos, whose front is where the object is
        // placed next.
        if (loopType == LoopType::random) RandomizeWaypoints();
        // With local set, wpPos is in the container's space and has to be converted for the
        // world-space SetPosition.
        self.SetPosition(local ? pathContainer->transform().TransformPoint(wpPos.front())
                               : wpPos.front());
    }
    const bool speedBased = timeValue == TimeValue::speed;
    auto getter = local
                      ? engine::PathTween::PositionGetter([&self] { return self.localPosition(); })
                      : engine::PathTween::PositionGetter([&self] { return self.position(); });
    auto setter = local ? engine::PathTween::PositionSetter(
                              [&self](const engine::Vector3& p) { self.SetLocalPosition(p); })
                        : engine::PathTween::PositionSetter(
                              [&self](const engine::Vector3& p) { self.SetPosition(p); });
    // The base rate is originSpeed even when speed has changed since, so a tween rebuilt for a new
    // lap matches what TimeScaleFor expects. The last step of this method then applies the current
    // speed.
    auto tween = engine::TweenPath(wpPos, originSpeed, speedBased, pathType, pathMode,
                                   kCurveResolution, std::move(getter), std::move(setter));
    pathAnimation = tween;
    tween->SetTarget(self);
    if (easeType == engine::Ease::Unset && animEaseType)
        tween->SetEase(animEaseType);
    else
        tween->SetEase(easeType);
    if (loopType == LoopType::yoyo) tween->SetLoops(-1, engine::LoopType::Yoyo);

    // An approach listens only for its arrival: no waypoint event is raised until
    // OnWaypointReached has rebuilt the path with moveToPath off.
    if (moveToPath) {
        tween->OnWaypointChange([this](int index) { OnWaypointReached(index); });
    } else {
        // A yoyo swings one tween instead of building another, so each finished leg has to flip
        // reverse from the step callback.
        if (loopType == LoopType::yoyo) tween->OnStepComplete([this] { ReachedEnd(); });
        tween->OnWaypointChange([this](int index) { OnWaypointChange(index); });
        tween->OnComplete([this] { ReachedEnd(); });
    }
    if (pathMode == engine::PathMode::Ignore && waypointRotation == RotationType::all) {
        if (!rotationTarget) rotationTarget = engine::RefTo(&self);
        tween->OnUpdate([this] { OnWaypointRotation(); });
    }
    tween->SetCloseLoop(closeLoop).SetLockPosition(lockPosition).SetLockRotation(lockRotation);
    tween->SetLookAhead(
        lookAhead,
        local ? engine::PathTween::RotationGetter([&self] { return self.localRotation(); })
              : engine::PathTween::RotationGetter([&self] { return self.rotation(); }),
        local ? engine::PathTween::RotationSetter(
                    [&self](const engine::Quaternion& q) { self.SetLocalRotation(q); })
              : engine::PathTween::RotationSetter(
                    [&self](const engine::Quaternion& q) { self.SetRotation(q); }));

    // The start waypoint counts once. Clearing it makes laps rebuilt by ReachedEnd begin at the
    // front of wpPos.
    if (!moveToPath && startPoint > 0) {
        GoToWaypoint(startPoint);
        startPoint = 0;
    }
    // Keeps a changed speed across laps: built at 5 units per second with speed now 10, the new
    // tween runs at time scale 2.
    if (pathAnimation && originSpeed != speed) pathAnimation->SetTimeScale(TimeScaleFor(speed));
}

void splineMove::OnWaypointReached(int index) {
    // The start waypoint is index 1 after the prepended start position, or
    // index 0 when the object already stood on it.
    const bool prepended =
        pathAnimation && pathAnimation->WaypointCount() > static_cast<int>(wpPos.size());
    if (index < (prepended ? 1 : 0)) return;
    Stop();
    // Cleared before the two calls below, which both read it. They lay out the full path, and a
    // startPoint above 0 makes CreateTween jump to the waypoint just reached.
    moveToPath = false;
    Initialize(0);
    CreateTween();
}

void splineMove::OnWaypointChange(int index) {
    if (!pathContainer) return;
    const int points = static_cast<int>(wpPos.size());
    const int count = pathContainer->GetWaypointCount();
    bool lastOfRandomWalk = false;
    if (loopType == LoopType::random) {
        // The walk visits path points in shuffled order; the order holds their
        // places in `waypoints`, which a reversed path holds back to front.
        if (index < 0 || index >= static_cast<int>(rndArray.size())) return;
        // With 4 waypoints and rndArray {2, 0, 3, 1}, tween index 1 is slot 0, which is waypoint
        // 0, or waypoint 3 when reversed.
        const int slot = rndArray[static_cast<std::size_t>(index)];
        lastOfRandomWalk = slot == rndArray.back();
        index = reverse ? count - 1 - slot : slot;
    } else if (reverse && loopType != LoopType::yoyo) {
        // Mapped back through the container's own point order.
        index = pathContainer->GetWaypointIndex(points - 1 - index);
    } else {
        index = pathContainer->GetWaypointIndex(index);
    }
    // A negative index stands for no waypoint: currentPoint keeps the last one passed and nothing
    // fires.
    if (index < 0) return;
    // Set before the early returns below, because the next shuffle starts from currentPoint even
    // when this point's event is held back.
    currentPoint = index;
    if (index >= static_cast<int>(events.size())) return;
    // Held by value: a handler may replace the list's entry while it runs.
    const auto event = events[static_cast<std::size_t>(index)];
    // The last point of a random walk is the first of the next one: it fires then.
    if (!event || lastOfRandomWalk) return;
    event->Invoke();
}

// Prepares the next leg according to loopType. A loop reuses wpPos as it stands, while pingPong
// and random lay it out again before building a tween. With none, the completed tween stays in
// pathAnimation until Stop or a new start.
void splineMove::ReachedEnd() {
    switch (loopType) {
        case LoopType::none:
            break;
        case LoopType::loop:
            currentPoint = 0;
            CreateTween();
            break;
        case LoopType::pingPong:
            reverse = !reverse;
            // The points are turned together with the flag, so the new leg starts at the point
            // where the last one ended.
            std::reverse(waypoints.begin(), waypoints.end());
            Initialize(0);
            CreateTween();
            break;
        case LoopType::random:
            RandomizeWaypoints();
            CreateTween();
            break;
        case LoopType::yoyo:
            reverse = !reverse;
            break;
    }
}

// Shuffles wpPos and rndArray with the same swaps, so rndArray[i] keeps telling which place of the
// unshuffled path wpPos[i] came from.
void splineMove::RandomizeWaypoints() {
    Initialize(0);
    const int n = static_cast<int>(wpPos.size());
    rndArray.resize(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) rndArray[static_cast<std::size_t>(i)] = i;
    // A Fisher-Yates shuffle from the back: j is drawn from 0 to k - 1, so a point may also stay
    // where it is. Initialize above restores path order, which the fresh 0..n-1 indices rely on.
    for (int k = n; k >= 2; --k) {
        const int j = engine::Random::Range(0, k);
        std::swap(wpPos[static_cast<std::size_t>(k - 1)], wpPos[static_cast<std::size_t>(j)]);
        std::swap(rndArray[static_cast<std::size_t>(k - 1)], rndArray[static_cast<std::size_t>(j)]);
    }
    // The walk goes on from the waypoint last passed.
    const int count = pathContainer ? pathContainer->GetWaypointCount() : n;
    // currentPoint is a container index, so a reversed path needs it counted from the other end:
    // with 4 waypoints, current 1 is place 2.
    const int here = reverse ? count - 1 - currentPoint : currentPoint;
    for (int i = 0; i < n; ++i) {
        // Brings that place to the front. For here = 1, {2, 0, 3, 1} becomes {1, 0, 3, 2}, and the
        // walk starts without a jump.
        if (rndArray[static_cast<std::size_t>(i)] == here) {
            std::swap(wpPos[0], wpPos[static_cast<std::size_t>(i)]);
            std::swap(rndArray[0], rndArray[static_cast<std::size_t>(i)]);
            break;
        }
    }
    if (n > 0) rndArray[0] = here;
}

engine::Quaternion splineMove::WaypointRotation(int index) const {
    const auto wp = pathContainer->GetWaypoint(index);
    return wp ? wp->rotation() : engine::Quaternion::identity();
}

// Turns rotationTarget a little on each tween update, blending between the rotations of two
// neighbouring waypoints by the distance travelled between them. It relies on currentPoint, which
// OnWaypointChange keeps up to date.
void splineMove::OnWaypointRotation() {
    if (!pathContainer || !rotationTarget) return;
    const int count = pathContainer->GetWaypointCount();
    if (count == 0) return;
    // Only real waypoints: the last one (the first under reverse) has no next.
    const int i = std::clamp(currentPoint, 0, count - 1);
    const auto& tween = pathAnimation;
    // Without a running, initialised tween there is no distance to blend by, so the current
    // waypoint's rotation is held.
    if (!tween || !tween->IsInitialized() || tween->IsComplete()) {
        rotationTarget->SetRotation(WaypointRotation(i));
        return;
    }
    const float d = tween->PathLength() * tween->ElapsedPercentage(false);
    if (moveToPath) {
        const float first = tween->WaypointDistance(1);
        // On the approach the blend starts from the rotation saved by StartMove. A zero distance
        // counts as arrived, which avoids dividing by zero.
        const float f = first > 0.0f ? engine::Mathf::Clamp01(d / first) : 1.0f;
        rotationTarget->SetRotation(engine::Quaternion::Lerp(originRot, WaypointRotation(0), f));
        return;
    }
    const int next = reverse ? i - 1 : i + 1;
    if (next < 0 || next >= count) {
        rotationTarget->SetRotation(WaypointRotation(i));
        return;
    }
    const int points = static_cast<int>(wpPos.size());
    // Distance along the tween at which a waypoint lies. The tween knows only points in wpPos
    // order, so a reversed path mirrors the point index.
    auto along = [&](int waypoint) {
        const int p = pathContainer->GetPointIndex(waypoint);
        return tween->WaypointDistance(reverse ? points - 1 - p : p);
    };
    const float from = along(i);
    const float span = along(next) - from;
    // With from at 10, the next waypoint at 30 and d at 15, span is 20 and f is 0.25. Waypoints at
    // the same distance go straight to the next rotation.
    const float f = span > 0.0f ? engine::Mathf::Clamp01((d - from) / span) : 1.0f;
    rotationTarget->SetRotation(
        engine::Quaternion::Lerp(WaypointRotation(i), WaypointRotation(next), f));
}

// Clears both handles along with the routines, so a later pause does not try to stop one that has
// already ended. Any pending resume or animation hand-off is dropped.
void splineMove::Stop() {
    StopAllRoutines();
    wait_ = {};
    waitAndAnim_ = {};
    if (pathAnimation) pathAnimation->Kill();
    pathAnimation = nullptr;
}

// Leaves speed at 0 while originSpeed keeps the former value. Call SetOriginSpeed before StartMove
// to move again at that rate, since StartMove copies speed over originSpeed.
void splineMove::ResetToStart() {
    Stop();
    currentPoint = 0;
    ChangeSpeed(0.0f);
    if (const auto first = events.empty() ? nullptr : events.front()) first->Invoke();
    if (pathContainer) {
        const auto first = pathContainer->GetWaypoint(0);
        if (first)
            transform().SetPosition(first->position() + engine::Vector3{0.0f, sizeToAdd, 0.0f});
    }
}

// A null path still stops the current movement; StartMove then only warns.
void splineMove::SetPath(engine::Ref<platform::PathManager> newPath) {
    Stop();
    pathContainer = std::move(newPath);
    StartMove();
}

void splineMove::GoToWaypoint(int index) {
    if (!pathAnimation || !pathContainer) return;
    // The container numbers waypoints, the tween numbers every path point. Under reverse the point
    // is mirrored to match the turned wpPos.
    int point = pathContainer->GetPointIndex(index);
    if (reverse) point = static_cast<int>(wpPos.size()) - 1 - point;
    // The tween is initialised by force because a jump may come right after it is built, before
    // its first update.
    pathAnimation->ForceInit();
    // A turn-back only lines the new path up: it passes no waypoint.
    pathAnimation->GoToWaypoint(point, true, !reversing_);
}

void splineMove::Reverse() {
    reverse = !reverse;
    // Read before StartMove, which kills the tween that knows it.
    const float remaining = pathAnimation ? 1.0f - pathAnimation->ElapsedPercentage(false) : 0.0f;
    const int count = pathContainer ? pathContainer->GetWaypointCount() : 0;
    startPoint = count - 1 - currentPoint;
    reversing_ = true;
    StartMove();
    reversing_ = false;
    if (!pathAnimation) return;
    pathAnimation->ForceInit();
    // Puts the object back where it turned: 30% along a path means 70% along the reversed one, so
    // a 10 second tween continues from second 7. This position replaces the jump CreateTween made
    // to startPoint.
    pathAnimation->GotoQuietly(remaining * pathAnimation->Duration(false));
}

// ---- speed ---------------------------------------------------------------------------

float splineMove::TimeScaleFor(float value) const {
    // A zero divisor holds the path still rather than giving an endless time scale.
    if (timeValue == TimeValue::speed) return originSpeed > 0.0f ? value / originSpeed : 0.0f;
    // In time mode the value is a duration, so the ratio is inverted: a path built for 4 seconds
    // and changed to 2 runs at scale 2.
    return value > 0.0f ? originSpeed / value : 0.0f;
}

// Without a tween only the field changes, and the next StartMove takes it as its base rate.
void splineMove::ChangeSpeed(float value) {
    speed = value;
    if (pathAnimation) pathAnimation->SetTimeScale(TimeScaleFor(value));
}

// Sets the field alone; a running tween keeps its time scale until ChangeSpeed or a rebuild.
void splineMove::SetOriginSpeed() {
    speed = originSpeed;
}

// ---- pausing -------------------------------------------------------------------------

void splineMove::CancelWait() {
    if (wait_) StopRoutine(wait_);
    wait_ = {};
}

void splineMove::Pause(float seconds) {
    CancelWait();
    if (pathAnimation) pathAnimation->Pause();
    if (seconds > 0.0f) wait_ = StartRoutine(Wait(seconds));
}

// Uses its own handle, so Resume and Pause do not cancel a pending hand-off; a newer call replaces
// it and Stop ends it. With seconds at 0 or below, the mover stays paused and anim is not handed
// on.
void splineMove::PauseAndNextAnimstring(float seconds, std::string anim) {
    if (waitAndAnim_) StopRoutine(waitAndAnim_);
    waitAndAnim_ = {};
    if (pathAnimation) pathAnimation->Pause();
    if (seconds > 0.0f) waitAndAnim_ = StartRoutine(WaitAndAnim(seconds, std::move(anim)));
}

void splineMove::EnemyPause(float /*seconds*/) {
    CancelWait();
    if (pathAnimation) pathAnimation->Pause();
}

void splineMove::Resume() {
    CancelWait();
    if (pathAnimation)
        pathAnimation->Play();
    else
        engine::LogInfo("NULLL TWEEN");
}

engine::Routine splineMove::Wait(float secs) {
    co_await engine::WaitSeconds(secs);
    wait_ = {};  // this routine is ending: Resume must not stop it
    Resume();
}

// The string is taken by value because the routine outlives the call that started it; a reference
// could dangle after the wait.
engine::Routine splineMove::WaitAndAnim(float secs, std::string anim) {
    co_await engine::WaitSeconds(secs);
    // Cleared before the hand-off, since that callback may call PauseAndNextAnimstring, which
    // would otherwise stop the routine it is running in.
    waitAndAnim_ = {};
    Resume();
    if (resumeAnimation)
        resumeAnimation(anim);
    else
        engine::LogWarning(name() + ": no player animation hand-off set; \"" + anim +
                           "\" was not played.");
}

}  // namespace gameplay
