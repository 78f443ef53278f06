#pragma once
// The path mover: moves its object along a path container's waypoints as a
// path tween and raises `events[i]` as waypoint i of the container is passed.
// Speed is in units per second, or the whole path's duration in seconds
// (`timeValue`). At the end the mover stops, restarts, turns back, walks the
// waypoints in a new random order, or swings back and forth (`loopType`).
// With `moveToPath` it first travels from where it stands to the start
// waypoint. Pauses may resume on their own after a delay of game time.
// Main thread only; callbacks run inside the tween phase of a frame.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneEvent.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Ease.h"
#include "engine/tween/PathTween.h"
#include "platform/paths/PathManager.h"

namespace gameplay {

enum class TimeValue { time = 0, speed = 1 };
enum class LoopType { none = 0, loop = 1, pingPong = 2, random = 3, yoyo = 4 };
enum class RotationType { none = 0, all = 1 };

constexpr auto EnumNames(TimeValue) {
    return std::array{engine::EnumEntry<TimeValue>{TimeValue::time, "time"},
                      engine::EnumEntry<TimeValue>{TimeValue::speed, "speed"}};
}
constexpr auto EnumNames(LoopType) {
    return std::array{engine::EnumEntry<LoopType>{LoopType::none, "none"},
                      engine::EnumEntry<LoopType>{LoopType::loop, "loop"},
                      engine::EnumEntry<LoopType>{LoopType::pingPong, "pingPong"},
                      engine::EnumEntry<LoopType>{LoopType::random, "random"},
                      engine::EnumEntry<LoopType>{LoopType::yoyo, "yoyo"}};
}
constexpr auto EnumNames(RotationType) {
    return std::array{engine::EnumEntry<RotationType>{RotationType::none, "none"},
                      engine::EnumEntry<RotationType>{RotationType::all, "all"}};
}

/// One waypoint's event (wired in data, or handed over by the waypoint's
/// cover); shared so that a waypoint's owner can install its own.
using WaypointEvent = engine::SceneEvent<>;

class splineMove : public engine::Component {
public:
    splineMove() = default;
    /// A copy (Instantiate) takes the settings, not the running animation or
    /// timed resumes; its waypoint events are the original's until replaced.
    splineMove(const splineMove& other);

    void Start() override;
    void OnDestroy() override;
    void Describe(engine::Describer& d) override;

    // ---- moving ----
    /// Reads the path and starts the animation (warns and does nothing without a path).
    void StartMove();
    /// Stops this mover's timed routines and kills the animation.
    void Stop();
    /// Stops, raises event 0 and puts the object on the first waypoint.
    void ResetToStart();
    /// Stops, takes `newPath` and starts it.
    void SetPath(engine::Ref<platform::PathManager> newPath);
    /// Jumps to waypoint `index` of the container and plays from there.
    void GoToWaypoint(int index);
    /// Turns back where the object stands.
    void Reverse();

    // ---- speed ----
    void ChangeSpeed(float value);
    void SetOriginSpeed();

    // ---- pausing ----
    /// Pauses; resumes after `seconds` of game time when above 0. Replaces a pending resume.
    void Pause(float seconds = 0.0f);
    /// Pauses; after `seconds` resumes and hands `anim` to `resumeAnimation`.
    void PauseAndNextAnimstring(float seconds, std::string anim);
    /// Pauses until Resume (`seconds` is not used).
    void EnemyPause(float seconds);
    void Resume();

    // ---- fields ----
    engine::Ref<platform::PathManager> pathContainer;
    bool onStart = false;
    bool moveToPath = false;
    bool reverse = false;
    int startPoint = 0;
    int currentPoint = 0;
    bool closeLoop = false;
    bool local = false;
    float lookAhead = 0.0f;
    float sizeToAdd = 0.0f;
    TimeValue timeValue = TimeValue::speed;
    float speed = 5.0f;
    engine::EaseFunction animEaseType;  // used when easeType is unset
    LoopType loopType = LoopType::none;
    std::vector<engine::Vector3> waypoints;
    std::vector<std::shared_ptr<WaypointEvent>> events;
    engine::PathType pathType = engine::PathType::CatmullRom;
    engine::PathMode pathMode = engine::PathMode::Full3D;
    engine::Ease easeType = engine::Ease::Linear;
    int lockPosition = engine::AxisNone;
    int lockRotation = engine::AxisNone;
    RotationType waypointRotation = RotationType::none;
    engine::Ref<engine::Transform> rotationTarget;
    engine::PathTweenPtr pathAnimation;
    std::vector<engine::Vector3> wpPos;
    float originSpeed = 0.0f;
    engine::Quaternion originRot;
    std::vector<int> rndArray;
    /// Plays the resume animation of PauseAndNextAnimstring (the player's
    /// animator trigger and third-person camera request are wired here).
    std::function<void(const std::string&)> resumeAnimation;

private:
    void Initialize(int startAt);
    void CreateTween();
    void OnWaypointReached(int index);
    void OnWaypointChange(int index);
    void OnWaypointRotation();
    void ReachedEnd();
    void RandomizeWaypoints();
    engine::Routine Wait(float secs);
    engine::Routine WaitAndAnim(float secs, std::string anim);

    [[nodiscard]] float TimeScaleFor(float value) const;
    [[nodiscard]] engine::Quaternion WaypointRotation(int index) const;
    void CancelWait();

    engine::RoutineHandle wait_;
    engine::RoutineHandle waitAndAnim_;
    bool reversing_ = false;  // inside Reverse: its jumps report no waypoint
};

}  // namespace gameplay
