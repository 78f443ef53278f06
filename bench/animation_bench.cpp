// Animation phase cost: 1,000 animators on a small controller (two looping
// states, an any-state trigger transition, one clip event) stepping one frame.

#include <benchmark/benchmark.h>

#include "BenchEngine.h"

#include <filesystem>
#include <memory>
#include <vector>

#include "engine/animation/AnimationSystem.h"
#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace {

// Times the animation phase alone on many objects that share one controller. MakeController builds
// the state graph once, and the benchmark hands it to every Animator, each beside a Receiver whose
// "Step" entry bears the name of the clip event. Nothing here sets "Aim" or "Speed", so the timed
// work is playback and transition checks with no parameter changes.
class Receiver : public engine::Component {
public:
    void Describe(engine::Describer& d) override {
        d.Receiver("Step", [this] { ++steps; });
    }
    long steps = 0;
};

std::shared_ptr<engine::AnimatorController> MakeController() {
    using namespace engine;
    auto c = std::make_shared<AnimatorController>();
    c->parameters = {{"Aim", AnimatorControllerParameterType::Trigger},
                     {"Speed", AnimatorControllerParameterType::Float}};
    AnimationEvent step;
    step.time = 0.5f;
    step.functionName = "Step";
    AnimatorControllerLayer layer;
    layer.name = "Base Layer";
    AnimatorState idle;
    idle.name = "Idle";
    idle.clip =
        std::make_shared<AnimationClip>("Idle", 2.0f, true, std::vector<AnimationEvent>{step});
    AnimatorState aim;
    aim.name = "Aim";
    aim.clip = std::make_shared<AnimationClip>("Aim", 1.0f, true);
    AnimatorStateTransition back;
    back.destination = "Idle";
    back.hasExitTime = true;
    back.exitTime = 1;
    back.conditions = {{AnimatorConditionMode::Greater, "Speed", 0.5f}};
    aim.transitions = {back};
    // The braces copy the states, so clips and transitions must be complete before this line; a
    // later edit to `idle` or `aim` would not reach the layer.
    layer.states = {idle, aim};
    AnimatorStateTransition toAim;
    toAim.destination = "Aim";
    toAim.conditions = {{AnimatorConditionMode::If, "Aim"}};
    layer.anyStateTransitions = {toAim};
    c->layers = {layer};
    c->Build();
    return c;
}

void BM_AnimationPhaseWith1000Animators(benchmark::State& state) {
    // Declared first so that it is destroyed last: the animator references and the controller go
    // before the engine shuts down.
    BenchEngine e("scopeline-animation-bench");
    auto controller = MakeController();
    std::vector<engine::Ref<engine::Animator>> animators;
    for (int i = 0; i < 1000; ++i) {
        auto go = engine::GameObject::Create("A");
        go->AddComponent<Receiver>();
        auto a = go->AddComponent<engine::Animator>();
        a->SetController(controller);
        animators.push_back(a);
    }
    // Two whole frames run untimed, keeping first-frame work out of the figure.
    engine::Engine::Get().StepFrames(2);
    // Calls the phase directly rather than Step, which leaves the rest of the frame out of the
    // time.
    for (auto _ : state) engine::detail::RunAnimationPhase();
    state.counters["animators"] = static_cast<double>(animators.size());
}
BENCHMARK(BM_AnimationPhaseWith1000Animators)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
