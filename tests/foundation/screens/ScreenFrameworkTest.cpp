/*
 * Drives screens through opening and closing in a launched engine and checks the order in which
 * things happen. MakeScreen builds a view with its content and puts a screen on it, then
 * MakeModule registers and initialises the screens before a test opens them. Binds, unbinds,
 * activation events and callbacks add a line to one shared list, so a test can compare a whole
 * sequence at once. Animations move as a test steps frames, which is why many checks come in
 * pairs, straight after the call and again after the step. The last test needs no engine and looks
 * at type registration.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "foundation/screens/Screens.h"
#include "foundation/screens/UIModule.h"
#include "foundation/screens/ViewModel.h"
#include "foundation/screens/Views.h"
#include "support/EngineTest.h"

namespace {

using Bindmere::Animations::ScaleAnimation;
using Bindmere::Core::UIModule;
using Bindmere::Core::ViewModel;
using Bindmere::Views::AnimatedView;
using Bindmere::Views::SimpleView;
using Names = std::vector<std::string>;

// Every step of every screen lands here, in order.
Names* journal = nullptr;
// A null journal drops the step, so a call made outside a running test, for example during
// shutdown, writes nowhere.
void Note(const std::string& step) {
    if (journal) journal->push_back(step);
}

// Numbers its instances, so a test can tell a fresh model from a kept one by value. The counter is
// raised before it is read: after the reset in SetUp the first model gets 1, the second 2.
struct CountingModel {
    inline static int made = 0;
    CountingModel() : serial(++made) {}
    int serial;
};

// Records the two hooks a screen overrides. The activation lines come from the static events
// subscribed in SetUp, so the journal shows how hooks and events interleave.
template <class TView>
class RecordingViewModel : public ViewModel<TView, CountingModel> {
public:
    void Bind() override { Note("Bind"); }
    void Unbind() override { Note("Unbind"); }
};
class SimpleScreen final : public RecordingViewModel<SimpleView> {};
class PopupScreen final : public RecordingViewModel<AnimatedView> {};
// Shares its base class with PopupScreen but is a type of its own, which the exact-type lookup
// test relies on.
class ShopViewModel final : public RecordingViewModel<AnimatedView> {};

class ScreenFrameworkTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Launch();
        journal = &steps;
        CountingModel::made = 0;
        // The handlers capture nothing and reach the list through the global pointer, so one
        // called after TearDown finds null and records nothing.
        ViewModel<>::Activated() += [](ViewModel<>& vm) { Note("Activated " + vm.name()); };
        ViewModel<>::Deactivated() += [](ViewModel<>& vm) { Note("Deactivated " + vm.name()); };
    }
    void TearDown() override {
        // Cleared before the engine goes down, so that steps raised by the shutdown are not
        // recorded and the pointer does not outlive the fixture's list.
        journal = nullptr;
        EngineTest::TearDown();
    }

    // Returns a wired but uninitialised screen; MakeModule does the rest. The object's name
    // matters, as it comes back in the journal: a screen made as "S" is noted as "Activated S".
    template <class TScreen, class TView>
    engine::Ref<TScreen> MakeScreen(const std::string& name) {
        auto go = engine::GameObject::Create(name);
        auto view = go->template AddComponent<TView>();
        auto content = engine::GameObject::Create(name + " content");
        view->SetContentRoot(content);
        // Resolved at compile time, so the blocker setters are not instantiated for a SimpleView.
        if constexpr (std::is_same_v<TView, AnimatedView>) {
            view->SetBackgroundBlocker(engine::GameObject::Create(name + " backdrop"));
            view->SetScreenBlocker(engine::GameObject::Create(name + " blocker"));
        }
        auto screen = go->template AddComponent<TScreen>();
        screen->SetView(view);
        return screen;
    }

    // The list has to be set before InitializeModule, which walks it to register and initialise
    // the screens.
    engine::Ref<UIModule> MakeModule(std::vector<engine::Ref<ViewModel<>>> screens) {
        auto module = engine::GameObject::Create("UI")->AddComponent<UIModule>();
        module->SetViewModels(std::move(screens));
        module->InitializeModule();
        return module;
    }

    // Captures the step by value, because the callback may run many frames after the argument
    // string is gone.
    static std::function<void()> Callback(const std::string& step) {
        return [step] { Note(step); };
    }

    Names steps;
};

TEST_F(ScreenFrameworkTest, InitializeModuleHidesEveryViewAndMakesFreshModels) {
    auto simple = MakeScreen<SimpleScreen, SimpleView>("Top");
    auto popup = MakeScreen<PopupScreen, AnimatedView>("Popup");
    // Switched on beforehand, so the later check proves that initialising hides the backdrop,
    // whatever its state was.
    popup->View()->backgroundBlocker()->SetActive(true);
    MakeModule({simple, popup});

    EXPECT_FALSE(simple->View()->contentRoot()->activeSelf());
    EXPECT_FALSE(popup->View()->contentRoot()->activeSelf());
    EXPECT_FALSE(popup->View()->backgroundBlocker()->activeSelf());
    EXPECT_FALSE(popup->View()->screenBlocker()->activeSelf());
    EXPECT_FALSE(simple->View()->IsActive());
    EXPECT_TRUE(popup->View()->CanOpen());
    EXPECT_NE(simple->Model().serial, popup->Model().serial);

    // The number is copied out first, since the second Initialize replaces the model it belongs
    // to.
    const int before = popup->Model().serial;
    popup->Initialize();
    EXPECT_NE(popup->Model().serial, before);
    EXPECT_TRUE(steps.empty()) << "initialising binds nothing and raises nothing";
}

TEST_F(ScreenFrameworkTest, GetFindsExactTypesOnly) {
    auto shop = MakeScreen<ShopViewModel, AnimatedView>("Shop");
    auto module = MakeModule({shop});

    EXPECT_EQ(module->Get<ShopViewModel>(), shop);
    // The shop screen derives from both types asked for here, yet neither lookup returns it: the
    // match is on the concrete type, with no walk up the bases.
    EXPECT_FALSE(module->Get<RecordingViewModel<AnimatedView>>()) << "a base class is not found";
    EXPECT_FALSE(module->Get<ViewModel<>>());
    EXPECT_FALSE(module->Get<PopupScreen>()) << "not registered";
}

TEST_F(ScreenFrameworkTest, ATypeListedTwiceStopsRegistrationThere) {
    auto first = MakeScreen<SimpleScreen, SimpleView>("First");
    auto again = MakeScreen<SimpleScreen, SimpleView>("Again");
    auto after = MakeScreen<PopupScreen, AnimatedView>("After");
    // Shown on purpose as a marker. Initialising would hide it, so finding it still active shows
    // that registration stopped at the duplicate before reaching this screen.
    after->View()->contentRoot()->SetActive(true);
    auto module = MakeModule({first, again, after});

    EXPECT_TRUE(logs.Contains("listed twice"));
    EXPECT_EQ(module->Get<SimpleScreen>(), first);
    // Reading the model without an exception shows that the first of the two was fully initialised
    // before the duplicate was met.
    EXPECT_NO_THROW((void)first->Model());
    EXPECT_FALSE(module->Get<PopupScreen>());
    EXPECT_TRUE(after->View()->contentRoot()->activeSelf()) << "never initialised";
}

// Where the callback falls depends on whether the view opens at once.
struct CycleCase {
    const char* label;
    bool animated;
    // The four lists are the whole journal at each checkpoint. The journal is cleared between
    // opening and closing, so the two close lists hold closing steps alone.
    Names afterOpenCall;
    Names afterOpenAnimation;
    Names afterCloseCall;
    Names afterCloseAnimation;
};

// GoogleTest finds this by argument-dependent lookup and prints the label instead of the raw bytes
// of the case.
void PrintTo(const CycleCase& c, std::ostream* os) {
    *os << c.label;
}

class ScreenCycleTest : public ScreenFrameworkTest,
                        public ::testing::WithParamInterface<CycleCase> {};

TEST_P(ScreenCycleTest, OpenAndCloseRunTheirStepsInOrder) {
    const auto& c = GetParam();
    // Held through the base types, so one body of checks serves both kinds of view.
    engine::Ref<ViewModel<>> screen;
    engine::Ref<Bindmere::Core::View> view;
    if (c.animated) {
        auto popup = MakeScreen<PopupScreen, AnimatedView>("S");
        screen = popup;
        view = popup->View();
    } else {
        auto simple = MakeScreen<SimpleScreen, SimpleView>("S");
        screen = simple;
        view = simple->View();
    }
    MakeModule({screen});

    screen->Open(Callback("opened"));
    EXPECT_EQ(steps, c.afterOpenCall);
    // Half a second is well past the 0.12 s opening, so the animated view has settled; for the
    // simple view the wait must change nothing.
    StepSeconds(0.5);
    EXPECT_EQ(steps, c.afterOpenAnimation);
    EXPECT_TRUE(view->IsOpened());

    steps.clear();
    screen->Close(Callback("closed"));
    EXPECT_EQ(steps, c.afterCloseCall);
    StepSeconds(0.5);
    EXPECT_EQ(steps, c.afterCloseAnimation);
    EXPECT_TRUE(view->CanOpen());
}

// A simple view is open before Open returns, so its callback lands ahead of "Bind". An animated
// one binds within the call and runs the callback when the animation ends. Closing it leaves the
// list empty at first, because the screen stays bound until the view has shrunk; then unbinding,
// the event and the callback follow in the same order as for the simple view.
INSTANTIATE_TEST_SUITE_P(Views, ScreenCycleTest,
                         ::testing::Values(CycleCase{"Simple",
                                                     false,
                                                     {"Activated S", "opened", "Bind"},
                                                     {"Activated S", "opened", "Bind"},
                                                     {"Unbind", "Deactivated S", "closed"},
                                                     {"Unbind", "Deactivated S", "closed"}},
                                           CycleCase{"Animated",
                                                     true,
                                                     {"Activated S", "Bind"},
                                                     {"Activated S", "Bind", "opened"},
                                                     {},
                                                     {"Unbind", "Deactivated S", "closed"}}),
                         [](const auto& row) { return std::string(row.param.label); });

// The two blockers have different lifetimes. The screen blocker is up just while a transition
// runs, the background blocker from the start of opening to the end of closing.
TEST_F(ScreenFrameworkTest, BlockersFollowTheTransitions) {
    auto popup = MakeScreen<PopupScreen, AnimatedView>("P");
    MakeModule({popup});
    const auto& view = popup->View();

    popup->Open({});
    EXPECT_TRUE(view->screenBlocker()->activeSelf());
    EXPECT_TRUE(view->backgroundBlocker()->activeSelf());
    EXPECT_TRUE(view->contentRoot()->activeSelf());
    StepSeconds(0.5);
    EXPECT_FALSE(view->screenBlocker()->activeSelf());
    EXPECT_TRUE(view->backgroundBlocker()->activeSelf());

    popup->Close({});
    EXPECT_TRUE(view->screenBlocker()->activeSelf());
    EXPECT_TRUE(view->contentRoot()->activeSelf()) << "still shrinking";
    StepSeconds(0.5);
    EXPECT_FALSE(view->screenBlocker()->activeSelf());
    EXPECT_FALSE(view->backgroundBlocker()->activeSelf());
    EXPECT_FALSE(view->contentRoot()->activeSelf());
}

// Ignored requests are dropped together with their callbacks, not queued: "second" and "close" do
// not turn up later, even once the transition is over.
TEST_F(ScreenFrameworkTest, RequestsDuringATransitionAreIgnored) {
    auto popup = MakeScreen<PopupScreen, AnimatedView>("P");
    MakeModule({popup});
    const auto& view = popup->View();

    popup->Open(Callback("first"));
    popup->Open(Callback("second"));
    popup->Close(Callback("close"));
    view->ToggleView(false);
    // Shows that the direct ToggleView(false) was ignored too and did not cut the opening short.
    EXPECT_TRUE(view->IsOpeningOrClosing());
    EXPECT_TRUE(view->contentRoot()->activeSelf());
    StepSeconds(0.5);
    EXPECT_EQ(steps, (Names{"Activated P", "Bind", "first"}));

    steps.clear();
    popup->Open(Callback("again"));  // already open
    popup->Close({});
    // This arrives during the closing and the next one after it. Neither callback runs, and the
    // screen is unbound once.
    popup->Close(Callback("twice"));
    StepSeconds(0.5);
    popup->Close(Callback("closed already"));
    EXPECT_EQ(steps, (Names{"Unbind", "Deactivated P"}));
}

TEST_F(ScreenFrameworkTest, OnOpenedOnAnOpenViewRunsAtOnceAndAgainAtTheNextOpen) {
    auto top = MakeScreen<SimpleScreen, SimpleView>("T");
    MakeModule({top});
    const auto& view = top->View();
    // Works on the view directly, past the screen, so no bind or activation lines mix into the
    // journal.
    view->ToggleView(true);

    // Runs at once because the view is open, but stays registered as well. The next Open runs it a
    // second time and clears it, so the Open after that adds nothing and the count stays at two.
    view->OnOpened(Callback("now"));
    EXPECT_EQ(steps, Names{"now"});
    view->ToggleView(false);
    view->Open();
    EXPECT_EQ(steps, (Names{"now", "now"}));
    view->Close();
    view->Open();
    EXPECT_EQ(steps, (Names{"now", "now"})) << "one-shot: cleared by the Opened that ran it";

    view->OnClosed(Callback("closed now"));
    EXPECT_EQ(steps, (Names{"now", "now"})) << "the view is open";
}

TEST_F(ScreenFrameworkTest, ImmediateOpenAndCloseSkipTheViewCallbacks) {
    auto popup = MakeScreen<PopupScreen, AnimatedView>("P");
    MakeModule({popup});
    const auto& view = popup->View();
    view->OnOpened(Callback("opened"));

    // The immediate path binds before it raises Activated, the reverse of Open, where the event
    // comes first. The callback registered above is not run, although the view ends up open.
    popup->OpenImmediate();
    EXPECT_TRUE(view->IsOpened());
    EXPECT_TRUE(view->contentRoot()->activeSelf());
    EXPECT_TRUE(view->backgroundBlocker()->activeSelf());
    EXPECT_FALSE(view->screenBlocker()->activeSelf());
    // A repeated immediate call does nothing: the final list holds one "Bind" and one "Unbind".
    popup->OpenImmediate();

    view->OnClosed(Callback("closed"));
    popup->CloseImmediate();
    popup->CloseImmediate();
    EXPECT_FALSE(view->contentRoot()->activeSelf());
    EXPECT_EQ(steps, (Names{"Bind", "Activated P", "Unbind", "Deactivated P"}));
}

TEST_F(ScreenFrameworkTest, PopupOpensAndClosesOnRealTimeWhileTheGameIsFrozen) {
    auto popup = MakeScreen<PopupScreen, AnimatedView>("P");
    MakeModule({popup});
    auto& root = popup->View()->contentRoot()->transform();
    engine::Time::SetTimeScale(0);

    popup->Open(Callback("opened"));
    EXPECT_EQ(root.localScale().x, 0.0f);
    float peak = 0.0f;
    // Calling back() is valid here, since Open has already noted two steps. The limit of 12 frames
    // keeps a stuck animation from looping forever; at 60 frames a second 0.12 s is 7.2 frames, so
    // the end falls on about the eighth.
    for (int frame = 0; frame < 12 && steps.back() != "opened"; ++frame) {
        Step();
        // Sampled each frame, because the overshoot is gone again by the time the animation ends.
        peak = std::max(peak, root.localScale().x);
    }
    EXPECT_EQ(steps.back(), "opened") << "0.12 s of real time is about 8 frames";
    EXPECT_GT(peak, 1.0f) << "the back-out curve overshoots";
    const auto scale = root.localScale();
    // Compared exactly: the animation has to land on 1, not merely near it.
    EXPECT_EQ(scale.x, 1.0f);
    EXPECT_EQ(scale.y, 1.0f);
    EXPECT_EQ(scale.z, 1.0f);

    popup->Close(Callback("closed"));
    StepSeconds(0.2);
    EXPECT_EQ(steps.back(), "closed");
    EXPECT_EQ(root.localScale().x, 0.0f);
    EXPECT_FALSE(root.gameObject()->activeSelf());
}

// The counterpart of the popup test: here the animation follows the time scale, so it starts but
// does not advance while the scale is 0.
TEST_F(ScreenFrameworkTest, ScaleAnimationOnGameTimeWaitsWhileFrozen) {
    auto content = engine::GameObject::Create("content");
    content->SetActive(false);
    engine::Time::SetTimeScale(0);
    bool done = false;
    // The animation object is a temporary that is gone after this statement, while the playing it
    // started goes on. The flag is captured by reference and has to live until then.
    ScaleAnimation(true, 0.12f, engine::Ease::OutBack, true).Play(content->transform(), [&] {
        done = true;
    });
    EXPECT_TRUE(content->activeSelf());
    // A full second is over eight times the duration, so real time leaking in would have finished
    // the animation.
    StepSeconds(1.0);
    EXPECT_FALSE(done);
    EXPECT_EQ(content->transform().localScale().x, 0.0f);

    engine::Time::SetTimeScale(1);
    StepSeconds(0.2);
    EXPECT_TRUE(done);
    EXPECT_EQ(content->transform().localScale().x, 1.0f);
}

TEST(ScreenTypesTest, ScenesCanNameTheViewsAndTheirAnimations) {
    engine::TypeRegistry types;
    foundation::RegisterScreenTypes(types);
    for (const char* name :
         {"UIModule", "AnimatedView", "SimpleView", "TextView", "SliderView", "ItemElement",
          "CustomButtonElement", "OnOffIndicator", "PageIndicatorElement", "ModernToggleElement"})
        EXPECT_TRUE(types.Find(name)) << name;

    // Built on its own, with no game object, because describing its fields needs no running
    // engine.
    AnimatedView view;
    auto describe = engine::DescribeOf(view);
    EXPECT_EQ(engine::GetField(describe, "openAnimation"), std::nullopt)
        << "a record, not a scalar";
    Names fields;
    for (const auto& field : engine::ListFields(describe)) fields.push_back(field.name);
    // Compares names and order, so adding, renaming or moving a described field fails here.
    EXPECT_EQ(fields, (Names{"backgroundBlocker", "screenBlocker", "contentRoot", "openAnimation",
                             "closeAnimation"}));
}

}  // namespace
