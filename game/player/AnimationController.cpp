/*
 * Turns requests from game code and clip events into animator calls, and remembers the last names
 * so that repeats can be dropped. Two memories do this: triggerState for triggers and currentState
 * for states played by name. They hold what was last requested here, not what the animator is
 * really playing. The two-name random pick writes both, so it also affects which trigger is
 * accepted next.
 */
#include "game/player/AnimationController.h"
#include "engine/core/GameObject.h"

#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/StaticRegistry.h"
#include "engine/core/Time.h"

namespace Controller {

// Returned by reference so that Awake can assign through it; the reset registered beside it
// empties the same Ref.
engine::Ref<AnimationController>& AnimationController::animationController() {
    static engine::Ref<AnimationController> latest;
    static engine::ResetOnce reset([] { latest.Reset(); });
    return latest;
}

void AnimationController::Awake() {
    animationController() = engine::RefTo(this);
}

void AnimationController::Start() {
    currAnimState = AnimState::Idle;
    currSpeed = speed;
}

void AnimationController::Describe(engine::Describer& d) {
    d.Field("speed", speed)
        .Field("animAll", animAll)
        .Field("currAnimState", currAnimState)
        .Field("currentState", currentState)
        .Field("triggerState", triggerState)
        .Field("randomAnimInt", randomAnimInt);
    d.Receiver("AnimeStart", [this] { AnimeStart(); });
    // Clip events pass the state by number or by member name.
    d.Receiver("ChangeAnimState", [this](const engine::Value& v) {
        // A number is tried first and a name second; a name that does not parse changes nothing.
        int number = 0;
        std::string name;
        AnimState state{};
        if (v.TryGet(number))
            ChangeAnimState(static_cast<AnimState>(number));
        else if (v.TryGet(name) && engine::EnumTryParse(name, state))
            ChangeAnimState(state);
    });
}

void AnimationController::AnyStateAnimControl(const std::string& state, const std::string& trigger,
                                              bool applyRootMotion) {
    if (!animAll) return;
    const bool reload = trigger == "CoverReload" || trigger == "ReloadNoneCover";
    // The comparison uses `trigger`, but the animator is given `state`. After ("A", "X"), a call
    // with ("B", "X") is dropped, and its root motion setting with it.
    if (trigger == triggerState && !reload) return;
    triggerState = trigger;
    animAll->SetTrigger(state);
    animAll->SetApplyRootMotion(applyRootMotion);
}

void AnimationController::ChangeAnimStateString(const std::string& newState) {
    if (newState == currentState || !animAll) return;
    animAll->Play(newState);
    currentState = newState;
}

// Tests both names, so repeating the call with the same pair keeps the first pick instead of
// switching between the two.
void AnimationController::ChangeAnimStateStringRandom(const std::string& newState,
                                                      const std::string& newState2) {
    if (newState == currentState || newState2 == currentState || !animAll) return;
    // Gives 0 or 1, as the upper bound is left out.
    randomAnimInt = engine::Random::Range(0, 2);
    const std::string& pick = randomAnimInt == 0 ? newState : newState2;
    animAll->Play(pick);
    currentState = pick;
    // A later AnyStateAnimControl call with this name as its trigger counts as a repeat, while the
    // trigger fired before may fire again.
    triggerState = pick;
}

void AnimationController::ChangeAnimStateStringRandom(const std::vector<engine::Value>& t) {
    if (t.size() < 2) return;  // no name to draw from
    // Index 0 holds the play flag, so the draw starts at 1: for a flag and two names the size is 3
    // and k is 1 or 2.
    const auto k = static_cast<std::size_t>(engine::Random::Range(1, static_cast<int>(t.size())));
    // Comes before the play flag is read, so a call with the flag off still rebinds animAll.
    animAll = GetComponent<engine::Animator>();
    bool play = false;
    (void)t.front().TryGet(play);
    const std::string name = t[k].ToString();
    if (!play || !animAll) return;
    // Drawing the state already playing plays it again; the animator stays
    // bound so later requests still reach it.
    if (name != currentState) currentState = name;
    animAll->Play(name);
}

// Records the state even without an animator. currentState is left alone, so the by-name requests
// do not know of this play.
void AnimationController::ChangeAnimState(AnimState state) {
    currAnimState = state;
    if (animAll) animAll->Play(engine::EnumToString(state));
}

void AnimationController::AnimeStart() {
    currAnimState = AnimState::RifleSprintStart;
}

engine::Routine AnimationController::BlendTreeAnimControl(float value, float time) {
    if (!animAll) co_return;
    animAll->Play("Blend Tree");
    const bool towardOne = value == 1.0f;
    // Targets other than 0 and 1 start the blend tree but leave "Value" as it is.
    if (!towardOne && value != 0.0f) co_return;
    while (animAll && std::abs(animAll->GetFloat("Value") - value) > 0.01f) {
        co_await engine::WaitRealtime(0.01);
        // The animator may have gone during the wait.
        if (!animAll) co_return;
        // `time` is the length of a full 0 to 1 move: a frame of 0.02 s with time 0.5 gives steps
        // of 0.04, about 25 in all. The lower limit prevents a division by zero; the clamp below
        // then ends the move in one step.
        const float step = engine::Time::unscaledDeltaTime() / std::max(time, 1e-4f);
        const float current = animAll->GetFloat("Value");
        animAll->SetFloat(
            "Value", towardOne ? std::min(1.0f, current + step) : std::max(0.0f, current - step));
    }
}

}  // namespace Controller
