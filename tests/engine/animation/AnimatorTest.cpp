/*
 * Drives the Animator with small controllers built in code and with ones loaded from test data,
 * then checks states, clip times, events and log lines. Free helpers build clips, events, states
 * and transitions; the fixture assembles them into a one-layer controller and puts it on a new
 * object beside a recorder that the tests read back. Expected numbers rest on a frame of 1/60 s. A
 * Play request or a parameter that opens a transition changes the state at the next step, so tests
 * set first, step, then look.
 */
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/animation/AnimationSystem.h"
#include "engine/animation/Animator.h"
#include "engine/core/Asset.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "support/EngineTest.h"

namespace {

using engine::AnimationClip;
using engine::AnimationEvent;
using engine::AnimationEventArgument;
using engine::Animator;
using engine::AnimatorCondition;
using engine::AnimatorConditionMode;
using engine::AnimatorController;
using engine::AnimatorControllerLayer;
using engine::AnimatorState;
using engine::AnimatorStateTransition;
using engine::Ref;
using engine::Value;
using PT = engine::AnimatorControllerParameterType;

/// Records every animation event it receives, with the engine time.
class EventRecorder : public engine::Component {
public:
    // One delivered event: the receiver's name, the engine time in seconds at delivery, and the
    // argument, which is null for an event that carries an object.
    struct Call {
        std::string name;
        double time;
        Value argument;
    };
    std::vector<Call> calls;
    // Runs after the call has been recorded, and only for "ShotAnimIsDone", so a handler that
    // destroys the object still leaves its own event in the list.
    std::function<void()> onShot;  // extra work inside a receiver

    // Registers one receiver per name, all feeding the same list, so the order of calls across
    // names is kept. The lambda may hold the bare pointer n because it points to a string literal,
    // which lives as long as the program. An event with a name outside this list is not recorded.
    void Describe(engine::Describer& d) override {
        for (const char* n : {"ShotAnimIsDone", "ReloadStarted", "ReloadAnimCompleted", "Tick",
                              "Start0", "Upper", "Arg"}) {
            d.Receiver(n, [this, n](const Value& v) {
                calls.push_back({n, engine::Time::timeAsDouble(), v});
                if (onShot && std::string(n) == "ShotAnimIsDone") onShot();
            });
        }
    }
    [[nodiscard]] int Count(const std::string& n) const {
        int k = 0;
        for (const auto& c : calls) k += c.name == n;
        return k;
    }
};

/// Sets a trigger from Update on a chosen frame, as gameplay code does.
class TriggerInUpdate : public engine::Component {
public:
    std::string trigger;
    // Compared for equality with the frame count, so a frame that has already passed when this is
    // set never fires.
    int atFrame = -1;
    // Engine time at which the trigger was set; -1 means it has not happened yet, which tests
    // check before they subtract it from an event time.
    double setAt = -1;
    void Update() override {
        if (engine::Time::frameCount() != atFrame) return;
        GetComponent<Animator>()->SetTrigger(trigger);
        setAt = engine::Time::timeAsDouble();
    }
};

std::shared_ptr<AnimationClip> Clip(std::string name, float length, bool loop,
                                    std::vector<AnimationEvent> events = {}) {
    return std::make_shared<AnimationClip>(std::move(name), length, loop, std::move(events));
}

// The time is in seconds from the clip's start, not a fraction of its length: 0.25 in a 0.5 s clip
// is its middle. The kind of argument is left at its default; tests that need one set it
// afterwards.
AnimationEvent Event(float time, std::string fn) {
    AnimationEvent e;
    e.time = time;
    e.functionName = std::move(fn);
    return e;
}

AnimatorState State(std::string name, std::shared_ptr<AnimationClip> clip,
                    std::vector<AnimatorStateTransition> transitions = {}, std::string tag = {}) {
    AnimatorState s;
    s.name = std::move(name);
    s.clip = std::move(clip);
    s.transitions = std::move(transitions);
    s.tag = std::move(tag);
    return s;
}

// Sets no exit time and no duration. A caller that wants an exit time sets hasExitTime and
// exitTime on the result. With the duration left alone, the tests see the destination as the
// current state in the very step that takes the transition, unlike a cross-fade.
AnimatorStateTransition To(std::string dest, std::vector<AnimatorCondition> conditions = {}) {
    AnimatorStateTransition t;
    t.destination = std::move(dest);
    t.conditions = std::move(conditions);
    return t;
}

class AnimatorTest : public testing_support::EngineTest {
protected:
    // The base set-up comes before the launch. The asset folder given here is the one from which
    // "Animators/Aim" and "Animators/Broken" are loaded.
    void SetUp() override {
        EngineTest::SetUp();
        Launch({}, TestData("animation"));
    }

    // Puts the recorder on the same object as the animator, before any step can deliver an event.
    // Each call replaces the fixture's recorder, so with several animators it refers to the one
    // made last.
    Ref<Animator> Make(const std::shared_ptr<AnimatorController>& controller,
                       const std::string& name = "Model") {
        auto go = engine::GameObject::Create(name);
        recorder = go->AddComponent<EventRecorder>();
        auto animator = go->AddComponent<Animator>();
        animator->SetController(controller);
        return animator;
    }

    // Names no default state: the tests rely on the first state in the list being the one an
    // animator starts in.
    static std::shared_ptr<AnimatorController> Controller(
        std::vector<engine::AnimatorControllerParameter> params, std::vector<AnimatorState> states,
        std::vector<AnimatorStateTransition> any = {}) {
        auto c = std::make_shared<AnimatorController>();
        c->SetName("Test");
        c->parameters = std::move(params);
        AnimatorControllerLayer layer;
        // The name is part of a state's full path, which one test checks as "Base Layer.Idle".
        layer.name = "Base Layer";
        layer.states = std::move(states);
        layer.anyStateTransitions = std::move(any);
        c->layers.push_back(std::move(layer));
        // Comes last, once the parameters, states and transitions are all in place.
        c->Build();
        return c;
    }

    // The recorder made by the latest Make call; a test may destroy it to leave events without a
    // receiver.
    Ref<EventRecorder> recorder;
};

TEST_F(AnimatorTest, DataAuthoredClipEventFiresPointEightSecondsAfterTheTrigger) {
    auto controller = engine::Resources::Load<AnimatorController>("Animators/Aim");
    ASSERT_TRUE(controller);
    auto animator = Make(controller);
    auto trigger = animator->gameObject()->AddComponent<TriggerInUpdate>();
    trigger->trigger = "StandAim";
    // Ten frames let the animator settle in Idle first. The trigger then comes at about 0.17 s and
    // the 1 s StandAim clip ends at about 1.17 s, which leaves a third of a second of the 1.5 s
    // for the return to Idle.
    trigger->atFrame = engine::Time::frameCount() + 10;

    StepSeconds(1.5);

    // Were the trigger never set, setAt would still be -1 and the difference below would mean
    // nothing.
    ASSERT_GE(trigger->setAt, 0);
    ASSERT_EQ(recorder->Count("ShotAnimIsDone"), 1);
    EXPECT_NEAR(recorder->calls[0].time - trigger->setAt, 0.8, 1e-6);
    // The exit-time transition brought it back, and the trigger was used up.
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    // GetBool on a trigger tells whether it is still waiting to be used.
    EXPECT_FALSE(animator->GetBool("StandAim"));
    EXPECT_FALSE(logs.Contains("has no receiver"));
}

// Animation runs after Update within a frame, so one step is enough for both. The step that enters
// a state does not advance its clip, hence the normalized time of exactly 0; the 0.8 s measured in
// the test above relies on this too.
TEST_F(AnimatorTest, TriggerSetInUpdateActsInTheSameFrame) {
    auto animator = Make(engine::Resources::Load<AnimatorController>("Animators/Aim"));
    auto trigger = animator->gameObject()->AddComponent<TriggerInUpdate>();
    trigger->trigger = "StandAim";
    trigger->atFrame = engine::Time::frameCount() + 1;
    Step();
    const auto info = animator->GetCurrentAnimatorStateInfo(0);
    EXPECT_EQ(info.name(), "StandAim");
    EXPECT_TRUE(info.IsTag("Aim"));
    EXPECT_EQ(info.tagHash(), Animator::StringToHash("Aim"));
    EXPECT_FLOAT_EQ(info.normalizedTime(), 0);
}

TEST_F(AnimatorTest, TriggerWaitsUntilATransitionUsesItThenIsConsumed) {
    // Only B listens to "Go"; while in A the trigger stays set.
    auto c = Controller(
        {{"Go", PT::Trigger}, {"ToB", PT::Bool}},
        {State("A", Clip("a", 1, true), {To("B", {{AnimatorConditionMode::If, "ToB"}})}),
         State("B", Clip("b", 1, true), {To("C", {{AnimatorConditionMode::If, "Go"}})}),
         State("C", Clip("c", 1, true), {To("B", {{AnimatorConditionMode::If, "Go"}})})});
    auto animator = Make(c);
    animator->SetTrigger("Go");
    Step(5);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("A"));
    EXPECT_TRUE(animator->GetBool("Go"));

    animator->SetBool("ToB", true);
    // One transition at most is taken per step: Go is already set when B is entered, yet B -> C
    // waits for the next step.
    Step();  // A -> B; the trigger is still waiting
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("B"));
    EXPECT_TRUE(animator->GetBool("Go"));
    Step();  // B -> C uses it
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("C"));
    EXPECT_FALSE(animator->GetBool("Go"));
    Step(3);  // consumed: C does not bounce back to B
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("C"));

    // C does listen to Go, so staying in C shows that a reset before the next step withdraws the
    // trigger.
    animator->SetTrigger("Go");
    animator->ResetTrigger("Go");
    Step();
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("C"));
}

TEST_F(AnimatorTest, ExitTimeTransitions) {
    // A 0.5 s clip leaves at its end; a looping one with exit time 0.5 and a
    // bool leaves at the next half-way point once the bool holds.
    auto once = To("Loop");
    once.hasExitTime = true;
    // Exit time is a fraction of the clip's length: 1 means the end, here 0.5 s or 30 frames.
    once.exitTime = 1;
    auto half = To("Done", {{AnimatorConditionMode::If, "Leave"}});
    half.hasExitTime = true;
    // In a looping clip the fraction comes round again in each loop, here at normalized 0.5, 1.5
    // and so on. A condition that turns true between two of these points waits for the next one.
    half.exitTime = 0.5f;
    auto c = Controller({{"Leave", PT::Bool}}, {State("Shot", Clip("shot", 0.5f, false), {once}),
                                                State("Loop", Clip("loop", 1, true), {half}),
                                                State("Done", Clip("done", 1, true))});
    auto animator = Make(c);

    Step(29);  // 29/60 s < 0.5 s
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Shot"));
    // The 30th frame reaches 0.5 s and enters Loop at time 0, so the frame counts below start from
    // here.
    Step();
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Loop"));

    Step(40);  // Loop at 40/60: its half-way point has passed with the bool off
    animator->SetBool("Leave", true);
    Step(49);  // up to 89/60: before the next half-way point (1.5)
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Loop"));
    Step();  // 90/60 = 1.5
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Done"));
}

// One row of the table: a parameter "p" of the given type, one condition on it, the value to set
// before the single step, and whether the state must change. The threshold is 0 in rows whose mode
// is If or IfNot.
struct ConditionCase {
    const char* label;
    PT type;
    AnimatorConditionMode mode;
    float threshold;
    std::function<void(Animator&)> set;
    bool transitions;
};

TEST_F(AnimatorTest, ConditionsTable) {
    using M = AnimatorConditionMode;
    // Greater and Less are strict: with a threshold of 0.5, a value of 0.5 passes neither. Rows
    // with an empty setter check the starting value, which is false for a bool and unset for a
    // trigger.
    const std::vector<ConditionCase> cases = {
        {"bool If true", PT::Bool, M::If, 0, [](Animator& a) { a.SetBool("p", true); }, true},
        {"bool If false", PT::Bool, M::If, 0, [](Animator&) {}, false},
        {"bool IfNot false", PT::Bool, M::IfNot, 0, [](Animator&) {}, true},
        {"bool IfNot true", PT::Bool, M::IfNot, 0, [](Animator& a) { a.SetBool("p", true); },
         false},
        {"trigger If set", PT::Trigger, M::If, 0, [](Animator& a) { a.SetTrigger("p"); }, true},
        {"trigger If unset", PT::Trigger, M::If, 0, [](Animator&) {}, false},
        {"float Greater above", PT::Float, M::Greater, 0.5f,
         [](Animator& a) { a.SetFloat("p", 0.6f); }, true},
        {"float Greater equal", PT::Float, M::Greater, 0.5f,
         [](Animator& a) { a.SetFloat("p", 0.5f); }, false},
        {"float Less below", PT::Float, M::Less, 0.5f, [](Animator& a) { a.SetFloat("p", 0.4f); },
         true},
        {"float Less equal", PT::Float, M::Less, 0.5f, [](Animator& a) { a.SetFloat("p", 0.5f); },
         false},
        {"float Equals", PT::Float, M::Equals, 2, [](Animator& a) { a.SetFloat("p", 2); }, true},
        {"float NotEqual same", PT::Float, M::NotEqual, 2, [](Animator& a) { a.SetFloat("p", 2); },
         false},
        {"int Greater", PT::Int, M::Greater, 3, [](Animator& a) { a.SetInteger("p", 4); }, true},
        {"int Greater equal", PT::Int, M::Greater, 3, [](Animator& a) { a.SetInteger("p", 3); },
         false},
        {"int Less", PT::Int, M::Less, 3, [](Animator& a) { a.SetInteger("p", 2); }, true},
        {"int Equals", PT::Int, M::Equals, 3, [](Animator& a) { a.SetInteger("p", 3); }, true},
        {"int Equals other", PT::Int, M::Equals, 3, [](Animator& a) { a.SetInteger("p", 4); },
         false},
        {"int NotEqual", PT::Int, M::NotEqual, 3, [](Animator& a) { a.SetInteger("p", 4); }, true},
        {"int NotEqual same", PT::Int, M::NotEqual, 3, [](Animator& a) { a.SetInteger("p", 3); },
         false},
        // A condition that does not fit its parameter never holds.
        {"float with If", PT::Float, M::If, 0, [](Animator& a) { a.SetFloat("p", 1); }, false},
    };
    // Each row gets its own controller and animator, so no parameter value or state carries over
    // from the row before.
    for (const auto& k : cases) {
        SCOPED_TRACE(k.label);
        auto c =
            Controller({{"p", k.type}},
                       {State("From", Clip("f", 1, true), {To("To", {{k.mode, "p", k.threshold}})}),
                        State("To", Clip("t", 1, true))});
        auto animator = Make(c);
        k.set(*animator);
        Step();
        EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).IsName("To"), k.transitions);
        // Removed at once, so that the animators of finished rows do not run along in later steps.
        engine::DestroyImmediate(animator->gameObject());
    }
}

TEST_F(AnimatorTest, PlayAndCrossFadeWithStateInfo) {
    auto c = Controller({}, {State("Idle", Clip("idle", 1, true), {}, "Calm"),
                             State("Run", Clip("run", 2, true), {}, "Move"),
                             State("Jump", Clip("jump", 0.5f, false))});
    auto animator = Make(c);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Base Layer.Idle"));

    // The last argument is a normalized start time: 0.5 of the 2 s clip starts it 1 s in.
    animator->Play("Run", 0, 0.5f);
    // Requests act at the next animation step.
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    Step();
    auto info = animator->GetCurrentAnimatorStateInfo(0);
    EXPECT_EQ(info.name(), "Run");
    EXPECT_TRUE(info.IsTag("Move"));
    EXPECT_FLOAT_EQ(info.length(), 2);
    EXPECT_TRUE(info.loop());
    EXPECT_FLOAT_EQ(info.normalizedTime(), 0.5f);
    // Normalized time adds seconds divided by length: 0.5 + 1/2 = 1.0. It is not wrapped at the
    // end of a loop, which is why the check after the next step can expect more than 1.
    Step(60);  // 1 s of a 2 s clip
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime(), 1.0, 1e-5);

    animator->Play("Run");  // already current, no time given: keeps going
    Step();
    EXPECT_GT(animator->GetCurrentAnimatorStateInfo(0).normalizedTime(), 1.0f);

    // The fade time is in seconds here, while CrossFade below takes a fraction of the current
    // state's length. During the fade Run stays the current state and Jump is the next one; Jump
    // becomes current only when the fade is over.
    animator->CrossFadeInFixedTime("Jump", 0.25f);
    Step();
    EXPECT_TRUE(animator->IsInTransition(0));
    EXPECT_TRUE(animator->GetNextAnimatorStateInfo(0).IsName("Jump"));
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Run"));
    Step(15);  // 0.25 s
    EXPECT_FALSE(animator->IsInTransition(0));
    // Outside a transition there is no next state, and the info returned says so through valid().
    EXPECT_FALSE(animator->GetNextAnimatorStateInfo(0).valid());
    info = animator->GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(info.IsName("Jump"));
    // Jump's clip runs during the fade as well, so it is half done when it becomes the current
    // state.
    EXPECT_NEAR(info.normalizedTime(), 0.5, 1e-5);  // 0.25 s of 0.5 s
    Step(60);                                       // a clip that does not loop counts on past 1
    EXPECT_GT(animator->GetCurrentAnimatorStateInfo(0).normalizedTime(), 1.0f);

    animator->CrossFade("Idle", 0.5f);  // half of Jump's 0.5 s
    Step(15);                           // the step that starts it, then 14 of the 15 it lasts
    EXPECT_TRUE(animator->IsInTransition(0));
    Step();
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Idle"));

    // An unknown state name is only logged; the animator stays where it was.
    animator->Play("Nowhere");
    Step();
    EXPECT_TRUE(logs.Contains("could not be found"));
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
}

TEST_F(AnimatorTest, EventsFireAtStateStartAndOnEveryLoop) {
    auto clip = Clip("loop", 0.5f, true, {Event(0, "Start0"), Event(0.25f, "Tick")});
    auto c = Controller({}, {State("Idle", Clip("idle", 1, true)), State("Loop", clip)});
    auto animator = Make(c);
    Step();
    // The explicit start time of 0 asks for the clip's beginning, where the first event lies.
    animator->Play("Loop", 0, 0);
    Step();  // entered: the time-0 event fires in the entering step
    EXPECT_EQ(recorder->Count("Start0"), 1);
    EXPECT_EQ(recorder->Count("Tick"), 0);
    // The 60 frames end exactly on the second loop boundary, and the start event on that boundary
    // counts: one on entry plus those at 0.5 and 1.0 make three.
    StepSeconds(1.0);  // two more loops: ticks at 0.25, 0.75; starts at 0.5, 1.0
    EXPECT_EQ(recorder->Count("Tick"), 2);
    EXPECT_EQ(recorder->Count("Start0"), 3);
}

TEST_F(AnimatorTest, EventArgumentsReachTheReceiver) {
    auto marker = std::make_shared<AnimationClip>("Marker", 1, false);
    // All four events share time 0, so they are delivered in one step, in the order in which the
    // clip lists them; the indexes checked below depend on that.
    AnimationEvent f = Event(0, "Arg"), i = Event(0, "Arg"), s = Event(0, "Arg"),
                   o = Event(0, "Arg");
    f.argument = AnimationEventArgument::Float;
    f.floatParameter = 1.5f;
    i.argument = AnimationEventArgument::Int;
    i.intParameter = 7;
    s.argument = AnimationEventArgument::String;
    s.stringParameter = "left";
    o.argument = AnimationEventArgument::Object;
    o.objectReferenceParameter = marker;
    auto c = Controller({}, {State("S", Clip("s", 1, false, {f, i, s, o}))});
    auto animator = Make(c);
    const engine::Asset* seenObject = nullptr;
    recorder->onShot = nullptr;
    auto go = animator->gameObject();
    // The object argument is read from the event being delivered.
    struct ObjectReader : engine::Component {
        // Points to the test's local variable and is set right after the component is added,
        // before the step that delivers the events.
        const engine::Asset** out = nullptr;
        void Describe(engine::Describer& d) override {
            d.Receiver("Arg", [this] {
                // Float, int and string events carry no object and are passed over, so only the
                // fourth one writes the result.
                if (const auto* e = AnimationEvent::Current(); e && e->objectReferenceParameter)
                    *out = e->objectReferenceParameter.get();
            });
        }
    };
    go->AddComponent<ObjectReader>()->out = &seenObject;
    Step();
    // Four calls, although a second component on the object also receives "Arg": one receiver does
    // not keep the event from the other. The size is asserted because the lines below index the
    // list.
    ASSERT_EQ(recorder->calls.size(), 4u);
    EXPECT_TRUE(recorder->calls[0].argument.Equals(Value(1.5f)));
    EXPECT_TRUE(recorder->calls[1].argument.Equals(Value(7)));
    EXPECT_TRUE(recorder->calls[2].argument.Equals(Value("left")));
    EXPECT_TRUE(recorder->calls[3].argument.IsNull());
    EXPECT_EQ(seenObject, marker.get());
    // The current event is set only while one is being delivered.
    EXPECT_EQ(AnimationEvent::Current(), nullptr);
}

TEST_F(AnimatorTest, AssetClipEventsAndMissingReceiver) {
    auto animator = Make(engine::Resources::Load<AnimatorController>("Animators/Aim"));
    animator->Play("Reload");
    Step(31);  // the step that starts it, then 0.5 s
    EXPECT_EQ(recorder->Count("ReloadStarted"), 1);
    ASSERT_EQ(recorder->Count("ReloadAnimCompleted"), 1);
    // The 7 comes from the event in the loaded clip data.
    EXPECT_TRUE(recorder->calls.back().argument.Equals(Value(7)));
    // Reload fades back to Idle over 0.25 s.
    EXPECT_TRUE(animator->IsInTransition(0));
    StepSeconds(0.25);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Idle"));

    // Only the component goes; the object and its animator live on, so the next Reload meets an
    // object without receivers.
    engine::DestroyImmediate(recorder);
    // The start time is given so that Reload begins at 0 and its first event is due in the very
    // next step.
    animator->Play("Reload", 0, 0);
    Step();
    EXPECT_TRUE(
        logs.Contains("AnimationEvent 'ReloadStarted' on animation 'Reload' has no receiver!"));
}

TEST_F(AnimatorTest, BlendTreeFollowsItsParameter) {
    auto animator = Make(engine::Resources::Load<AnimatorController>("Animators/Aim"));
    // Set before the tree is entered, so the weights are already right in the first step.
    animator->SetFloat("Value", 0.25f);
    animator->Play("Blend Tree", 0, 0);
    Step();
    // Children sorted by threshold: Idle (2 s) at 0.75, StandAim (1 s) at 0.25.
    auto info = animator->GetCurrentAnimatorStateInfo(0);
    // The length is the weighted mean of the children's lengths: 0.75 * 2 s + 0.25 * 1 s = 1.75 s.
    EXPECT_FLOAT_EQ(info.length(), 1.75f);
    const auto clips = animator->GetCurrentAnimatorClipInfo(0);
    ASSERT_EQ(clips.size(), 2u);
    EXPECT_EQ(clips[0].clip->name(), "Idle");
    EXPECT_FLOAT_EQ(clips[0].weight, 0.75f);
    // Events come from the heaviest child only: StandAim's event stays silent.
    StepSeconds(2);
    // Two seconds is more than one full pass of the 1.75 s blend, so the lighter child's event
    // time has certainly gone by.
    EXPECT_EQ(recorder->Count("ShotAnimIsDone"), 0);
}

TEST_F(AnimatorTest, LayersWeightsAndDampedFloats) {
    auto animator = Make(engine::Resources::Load<AnimatorController>("Animators/Aim"));
    ASSERT_EQ(animator->layerCount(), 2);
    EXPECT_EQ(animator->GetLayerIndex("Upper"), 1);
    EXPECT_FLOAT_EQ(animator->GetLayerWeight(0), 1);
    // This starting weight comes from the controller data.
    EXPECT_FLOAT_EQ(animator->GetLayerWeight(1), 0.25f);
    // Weights are limited to 1 at the top, so 3 is stored as 1.
    animator->SetLayerWeight(1, 3);
    EXPECT_FLOAT_EQ(animator->GetLayerWeight(1), 1);
    animator->SetLayerWeight(0, 0);  // the base layer always weighs 1
    EXPECT_FLOAT_EQ(animator->GetLayerWeight(0), 1);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(1).IsName("Empty"));
    // An index past the last layer gives 0 and a log line.
    EXPECT_FLOAT_EQ(animator->GetLayerWeight(5), 0);
    EXPECT_TRUE(logs.Contains("invalid layer index 5"));

    float previous = 0;
    for (int i = 0; i < 30; ++i) {
        // The damped form moves the value part of the way to the target at each call, using the
        // time step passed in, so no engine step is needed. Thirty calls of 1/60 s make 0.5 s,
        // five times the damping time: the value must rise at every call, never pass 1, and end
        // close to it.
        animator->SetFloat("Value", 1, 0.1f, 1.0f / 60);
        const float now = animator->GetFloat("Value");
        EXPECT_GT(now, previous);
        EXPECT_LE(now, 1);
        previous = now;
    }
    EXPECT_GT(previous, 0.95f);
}

TEST_F(AnimatorTest, UnknownParametersWarnOncePerAnimator) {
    auto animator = Make(engine::Resources::Load<AnimatorController>("Animators/Aim"));
    // Gameplay code may repeat a bad name every frame, so five calls must give a single log line.
    for (int i = 0; i < 5; ++i) animator->SetTrigger("Nope");
    EXPECT_EQ(logs.Count("does not exist"), 1);
    animator->SetFloat("StandAim", 1);  // a trigger is not a float
    EXPECT_TRUE(logs.Contains("is a Trigger; SetFloat does not apply"));
    EXPECT_FLOAT_EQ(animator->GetFloat("Value"), 0);
}

TEST_F(AnimatorTest, StateBehavioursSeeEnterUpdateExit) {
    // Notes enter, update and exit in one list, so their order across states can be compared.
    // Repeated updates of the same state are folded into one entry, which keeps the expected list
    // independent of how many frames each state runs.
    struct Probe : engine::StateMachineBehaviour {
        std::vector<std::string> seen;
        void OnStateEnter(Animator&, const engine::AnimatorStateInfo& i, int) override {
            seen.push_back("enter " + i.name());
        }
        void OnStateUpdate(Animator&, const engine::AnimatorStateInfo& i, int) override {
            if (seen.empty() || seen.back() != "update " + i.name())
                seen.push_back("update " + i.name());
        }
        void OnStateExit(Animator&, const engine::AnimatorStateInfo& i, int) override {
            seen.push_back("exit " + i.name());
        }
    };
    auto c =
        Controller({{"Go", PT::Trigger}},
                   {State("A", Clip("a", 1, true), {To("B", {{AnimatorConditionMode::If, "Go"}})}),
                    State("B", Clip("b", 1, true))});
    auto animator = Make(c);
    auto probe = animator->AddBehaviour<Probe>("A");
    // The same instance is attached to both states; with two probes, the order of A's exit and B's
    // entry could not be seen.
    animator->AddBehaviour("B", probe);
    Step(3);
    animator->SetTrigger("Go");
    Step(3);
    // The starting state gets an enter call too, and the old state's exit comes before the new
    // state's enter.
    EXPECT_EQ(probe->seen,
              (std::vector<std::string>{"enter A", "update A", "exit A", "enter B", "update B"}));
    EXPECT_EQ(animator->GetBehaviour<Probe>(), probe);
}

TEST_F(AnimatorTest, DeactivationResetsButDisablingPauses) {
    auto c =
        Controller({{"Go", PT::Trigger}},
                   {State("A", Clip("a", 1, true), {To("B", {{AnimatorConditionMode::If, "Go"}})}),
                    State("B", Clip("b", 1, true))});
    auto animator = Make(c);
    animator->SetTrigger("Go");
    // The first step enters B at time 0, the other 30 bring its 1 s clip to 0.5.
    Step(31);
    ASSERT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("B"));

    animator->SetEnabled(false);
    Step(30);
    animator->SetEnabled(true);
    // Still 0.5: the 30 frames spent disabled added nothing, and the state was kept.
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime(), 0.5, 1e-5);

    animator->gameObject()->SetActive(false);
    animator->gameObject()->SetActive(true);
    // Holds without a step in between: switching the object off and on puts the animator back in
    // its starting state at once.
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("A"));
}

TEST_F(AnimatorTest, ScaledAndUnscaledTime) {
    // The three animators share one controller; state, time, speed and update mode belong to each
    // animator.
    auto c = Controller({}, {State("A", Clip("a", 1, true))});
    auto scaled = Make(c, "Scaled");
    auto unscaled = Make(c, "Unscaled");
    unscaled->SetUpdateMode(engine::AnimatorUpdateMode::UnscaledTime);
    auto fast = Make(c, "Fast");
    fast->SetSpeed(2);
    engine::Time::SetTimeScale(0.5f);
    Step();  // the scale applies from the next step
    // The starting points are read after the step in which the scale changes, so that frame does
    // not enter the differences below.
    const float s0 = scaled->GetCurrentAnimatorStateInfo(0).normalizedTime();
    const float u0 = unscaled->GetCurrentAnimatorStateInfo(0).normalizedTime();
    const float f0 = fast->GetCurrentAnimatorStateInfo(0).normalizedTime();
    Step(60);
    // Sixty frames are 1 s of unscaled time and the clip lasts 1 s, so the differences read as
    // seconds: 1 * 0.5 = 0.5 scaled, 1.0 unscaled, and 1 * 0.5 * 2 = 1.0 at double speed.
    EXPECT_NEAR(scaled->GetCurrentAnimatorStateInfo(0).normalizedTime() - s0, 0.5, 1e-4);
    EXPECT_NEAR(unscaled->GetCurrentAnimatorStateInfo(0).normalizedTime() - u0, 1.0, 1e-4);
    EXPECT_NEAR(fast->GetCurrentAnimatorStateInfo(0).normalizedTime() - f0, 1.0, 1e-4);
}

TEST_F(AnimatorTest, ReceiverThatDestroysItsObjectEndsTheStepSafely) {
    // Both events are due in the same step, and the first one's handler destroys the object before
    // the second is delivered.
    auto clip = Clip("s", 1, false, {Event(0, "ShotAnimIsDone"), Event(0, "Tick")});
    auto c = Controller({}, {State("S", clip)});
    auto animator = Make(c);
    // This shared pointer keeps the recorder's memory alive after its object is destroyed, so its
    // counts can still be read.
    const std::shared_ptr<EventRecorder> rec = recorder.shared();
    rec->onShot = [go = animator->gameObject()] { engine::DestroyImmediate(go); };
    Step();
    EXPECT_EQ(rec->Count("ShotAnimIsDone"), 1);
    EXPECT_EQ(rec->Count("Tick"), 0);  // the rest of the step was dropped
    // Further frames must run without the destroyed animator.
    Step(3);
    rec->onShot = nullptr;  // the handler held its own object
}

TEST_F(AnimatorTest, BadControllerDataIsLoggedAndLeftOut) {
    auto c = engine::Resources::Load<AnimatorController>("Animators/Broken");
    ASSERT_TRUE(c);
    // These lines are logged by the load itself, before any animator uses the controller, and the
    // load still returns a controller.
    EXPECT_TRUE(logs.Contains("default state 'Nowhere' does not exist"));
    EXPECT_TRUE(logs.Contains("motion 'NoSuchClip'"));
    EXPECT_TRUE(logs.Contains("transition A -> Missing: no such state"));
    EXPECT_TRUE(logs.Contains("condition If does not fit parameter 'Speed'"));
    EXPECT_TRUE(logs.Contains("transition A -> B: no condition and no exit time"));
    auto animator = Make(c);
    animator->SetTrigger("Go");
    animator->SetFloat("Speed", 1);
    Step(5);
    // Even with both parameters set, none of the rejected transitions may take the animator out of
    // A, which it starts in although the named default state does not exist.
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("A"));
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).length(), 1);
}

TEST_F(AnimatorTest, InstantiatedAnimatorStartsFresh) {
    auto c =
        Controller({{"Go", PT::Trigger}},
                   {State("A", Clip("a", 1, true), {To("B", {{AnimatorConditionMode::If, "Go"}})}),
                    State("B", Clip("b", 1, true))});
    auto animator = Make(c);
    animator->SetSpeed(1.5f);
    animator->SetTrigger("Go");
    // Takes the original to B, so that finding the copy in A shows that the current state is not
    // copied.
    Step();
    auto copy = engine::Instantiate(animator->gameObject())->GetComponent<Animator>();
    ASSERT_TRUE(copy);
    // The copy refers to the same controller object and keeps the speed, but begins in the
    // starting state, even before its first step.
    EXPECT_EQ(copy->controller(), c);
    EXPECT_FLOAT_EQ(copy->speed(), 1.5f);
    EXPECT_TRUE(copy->GetCurrentAnimatorStateInfo(0).IsName("A"));
    EXPECT_FALSE(copy->GetBool("Go"));
}

}  // namespace
