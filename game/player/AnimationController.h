#pragma once
// The animator wrapper every character carries. Triggers fire once until a
// different trigger has fired in between (the two reload triggers always
// fire); states play by name only when they differ from the last one played;
// random picks choose between state names. A wrapper without an animator
// ignores every request except the array form of the random pick, which
// fetches the animator on its own object first. The static
// `animationController` names the wrapper created last (any character).
// Main thread only.

#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Enum.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Value.h"

namespace Controller {

class AnimationController : public engine::Component {
public:
    enum class AnimState {
        Idle = 0,
        RifleSprintStart = 1,
        RifleSprintLoop = 2,
        RifleWalkStop = 3,
        FiretoCrouch = 4,
        CrouchtoFire = 5,
        RifleCrouchLoop = 6,
        Crawl_Start = 7,
        Crawl_Stop = 8,
        Jump = 9,
        Dead = 10,
        SprintStopPB = 11,
        VaultPB = 12,
        PaintballDead = 13,
    };

    /// The wrapper created last; the level end plays "Stop" on it.
    [[nodiscard]] static engine::Ref<AnimationController>& animationController();

    void Awake() override;
    void Start() override;
    void Describe(engine::Describer& d) override;

    // ---- requests ----
    /// Sets the trigger `state` when `trigger` differs from the last trigger
    /// fired (or is a reload trigger), with root motion on or off.
    void AnyStateAnimControl(const std::string& state, const std::string& trigger,
                             bool applyRootMotion);
    /// Plays `newState` when it differs from the state played last.
    void ChangeAnimStateString(const std::string& newState);
    /// Plays one of two states at random when neither is the state played last.
    void ChangeAnimStateStringRandom(const std::string& newState, const std::string& newState2);
    /// `t`: a play flag, then state names; plays a random one of the names.
    void ChangeAnimStateStringRandom(const std::vector<engine::Value>& t);
    /// Animation events only.
    void ChangeAnimState(AnimState state);
    void AnimeStart();
    /// No caller: plays "Blend Tree" and moves its float "Value" toward 0 or 1
    /// every 0.01 s of real time.
    engine::Routine BlendTreeAnimControl(float value, float time);

    // ---- fields ----
    float speed = 0.0f;
    engine::Ref<engine::Animator> animAll;
    AnimState currAnimState = AnimState::Idle;
    std::string currentState;
    std::string triggerState;
    float currSpeed = 0.0f;
    int randomAnimInt = 0;
};

constexpr auto EnumNames(AnimationController::AnimState) {
    using S = AnimationController::AnimState;
    using E = engine::EnumEntry<S>;
    return std::array{E{S::Idle, "Idle"},
                      E{S::RifleSprintStart, "RifleSprintStart"},
                      E{S::RifleSprintLoop, "RifleSprintLoop"},
                      E{S::RifleWalkStop, "RifleWalkStop"},
                      E{S::FiretoCrouch, "FiretoCrouch"},
                      E{S::CrouchtoFire, "CrouchtoFire"},
                      E{S::RifleCrouchLoop, "RifleCrouchLoop"},
                      E{S::Crawl_Start, "Crawl_Start"},
                      E{S::Crawl_Stop, "Crawl_Stop"},
                      E{S::Jump, "Jump"},
                      E{S::Dead, "Dead"},
                      E{S::SprintStopPB, "SprintStopPB"},
                      E{S::VaultPB, "VaultPB"},
                      E{S::PaintballDead, "PaintballDead"}};
}

}  // namespace Controller
