/*
 * Checks small UI widgets one at a time: text and slider views, buttons, indicators and an
 * animated toggle. Each test puts a widget on a game object, hands it the parts it controls,
 * changes its value or state or clicks it, and then reads the result from those parts. Clicks are
 * sent through the event system, so a widget's own rules decide whether they count. The toggle
 * takes time to switch, so its tests step frames and compare the knob position, the icons and the
 * raised events at chosen moments.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectables.h"
#include "engine/ui/Text.h"
#include "foundation/screens/ElementView.h"
#include "foundation/screens/Elements.h"
#include "foundation/screens/ModernToggleElement.h"
#include "foundation/utilities/NumberAnimator.h"
#include "support/EngineTest.h"

namespace {

using engine::GameObject;
using engine::Ref;
using engine::Vector3;

class WidgetsTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Launch();
    }
    // Goes through the current event system, which needs the engine that SetUp launched.
    static void Click(const engine::Component& target) {
        engine::ui::EventSystem::Current().SimulateClick(target);
    }
};

TEST_F(WidgetsTest, TextViewJoinsPrefixValueAndPostfixOnTheWidgetBesideIt) {
    auto go = GameObject::Create("Coins");
    auto label = go->AddComponent<engine::ui::RichText>();
    // The view is not handed the label; it finds the text widget on its own game object.
    auto view = go->AddComponent<Views::TextView>();
    view->Prefix = "x";
    view->Postfix = " coins";

    view->SetValue("12");
    EXPECT_EQ(label->text(), "x12 coins");
    // Reading and writing are not symmetrical. Writing this value back would wrap it a second time
    // and give "xx12 coins coins".
    EXPECT_EQ(view->Value(), "x12 coins") << "the read gives the whole text";
    EXPECT_EQ(view->Component(), label);

    // Counters animate a TextView like any text widget.
    NumberAnimator counter(view, 1.0f);
    // Shown without stepping a frame. The animator groups the digits, 1500 to "1,500", and the
    // view still adds its prefix and postfix.
    counter.InitializeValue(1500);
    EXPECT_EQ(label->text(), "x1,500 coins");
}

TEST_F(WidgetsTest, SliderViewReadsAndWritesTheSlider) {
    auto go = GameObject::Create("Volume");
    auto slider = go->AddComponent<engine::ui::Slider>();
    auto view = go->AddComponent<Views::SliderView>();
    // Starts outside the slider's range, so a listener that was not called cannot pass for one
    // that was.
    float notified = -1.0f;
    slider->onValueChanged().AddListener([&](float v) { notified = v; });

    view->SetValue(0.25f);
    EXPECT_FLOAT_EQ(slider->value(), 0.25f);
    EXPECT_FLOAT_EQ(notified, 0.25f);
    // Written to the slider itself, past the view: 3 is clamped to 1, and the view reads the
    // clamped value because it asks the slider.
    slider->SetValue(3.0f);
    EXPECT_FLOAT_EQ(view->Value(), 1.0f) << "the slider's own range holds";
}

// Each row: the flag changes applied in turn and the looks afterwards.
struct InteractableCase {
    std::vector<bool> changes;
    bool blackShown;
    bool lightShown;
};

// Prints the sequence of flags in failure messages, for example "off on ".
void PrintTo(const InteractableCase& c, std::ostream* os) {
    for (bool state : c.changes) *os << (state ? "on " : "off ");
}

class CustomButtonTest : public WidgetsTest,
                         public ::testing::WithParamInterface<InteractableCase> {};

TEST_P(CustomButtonTest, LooksChangeOnlyOnARealChange) {
    auto button = GameObject::Create("Buy")->AddComponent<Views::CustomButtonElement>();
    auto black = GameObject::Create("black");
    auto light = GameObject::Create("light");
    // The editor's look, deliberately both shown: it stays until the flag changes.
    button->SetBlackens({black, Ref<GameObject>()});
    // The list set before this one holds an empty reference as well, so each row also shows that
    // an unfilled slot is skipped.
    button->SetLightens({light});
    for (bool state : GetParam().changes) button->SetInteractable(state);
    EXPECT_EQ(black->activeSelf(), GetParam().blackShown);
    EXPECT_EQ(light->activeSelf(), GetParam().lightShown);
}

// A button starts interactable, so {true} is no change and both looks stay shown. {false} hides
// the light one. {false, false} equals {false}, as the repeat is ignored, and {false, true} ends
// with the light look alone.
INSTANTIATE_TEST_SUITE_P(Widgets, CustomButtonTest,
                         ::testing::Values(InteractableCase{{true}, true, true},
                                           InteractableCase{{false}, true, false},
                                           InteractableCase{{false, false}, true, false},
                                           InteractableCase{{false, true}, false, true}),
                         [](const auto& row) {
                             // Builds a distinct name from the flags, so {false, true} becomes
                             // SetOffOn; GoogleTest needs names that are unique and free of
                             // spaces.
                             std::string name = "Set";
                             for (bool state : row.param.changes) name += state ? "On" : "Off";
                             return name;
                         });

TEST_F(WidgetsTest, CustomButtonRaisesClicksOnlyWhileInteractable) {
    auto button = GameObject::Create("Buy")->AddComponent<Views::CustomButtonElement>();
    int clicks = 0;
    button->onClick().AddListener([&] { ++clicks; });

    Click(*button);
    button->SetInteractable(false);
    Click(*button);
    // Two clicks were sent, and the one made while the button was off is lost, not delivered when
    // it is switched on again.
    EXPECT_EQ(clicks, 1);
    button->SetInteractable(true);
    Click(*button);
    EXPECT_EQ(clicks, 2);
}

TEST_F(WidgetsTest, OnOffIndicatorShowsTheSpriteOfItsState) {
    auto passed = Ref<engine::ui::Sprite>(std::make_shared<engine::ui::Sprite>("passed", 8, 8));
    auto notPassed = Ref<engine::ui::Sprite>(std::make_shared<engine::ui::Sprite>("not", 8, 8));
    auto go = GameObject::Create("Pin");
    go->SetActive(false);  // fields are set before the component wakes, as scene data is
    auto image = go->AddComponent<engine::ui::Image>();
    auto pin = go->AddComponent<Views::OnOffIndicator>();
    pin->SetImage(image);
    pin->SetPassed(passed);
    pin->SetNotPassed(notPassed);
    go->SetActive(true);
    EXPECT_EQ(image->sprite(), notPassed) << "set once on creation";

    pin->SetState(true);
    EXPECT_EQ(image->sprite(), passed);
    // Puts the other sprite in the slot for the current state, so a refresh would be visible. The
    // image keeps the old one until SetSpriteForState is called.
    pin->SetPassed(notPassed);
    EXPECT_EQ(image->sprite(), passed) << "writing a sprite does not refresh";
    pin->SetSpriteForState();
    EXPECT_EQ(image->sprite(), notPassed);
}

TEST_F(WidgetsTest, PageIndicatorShowsItsHighlightForTheCurrentPage) {
    auto dot = GameObject::Create("Dot")->AddComponent<Views::PageIndicatorElement>();
    auto highlight = GameObject::Create("highlight");
    dot->SetIndicator(highlight);
    dot->SetState(false);
    EXPECT_FALSE(highlight->activeSelf());
    dot->SetState(true);
    EXPECT_TRUE(highlight->activeSelf());
    // An empty reference takes the highlight away, and changing the state must then still work.
    dot->SetIndicator({});
    EXPECT_NO_THROW(dot->SetState(false));
}

// Builds a toggle whose knob travels from x = 0 (off) to x = 100 (on) in 0.5 s, so half way is
// 0.25 s and about x = 50.
class ModernToggleTest : public WidgetsTest {
protected:
    void SetUp() override {
        WidgetsTest::SetUp();
        auto go = GameObject::Create("Sound");
        toggle = go->AddComponent<Views::ModernToggleElement>();
        auto make = [](const char* name) { return GameObject::Create(name); };
        Views::ModernToggleElement::Parts parts;
        parts.knob = RefTransform(make("knob"));
        parts.closed = RefTransform(make("closed"));
        parts.opened = RefTransform(make("opened"));
        parts.opened->SetLocalPosition(Vector3{100.0f, 0.0f, 0.0f});
        // The chained assignments keep handles to the parts that the tests look at later.
        parts.offIcon = offIcon = make("offIcon");
        parts.onIcon = onIcon = make("onIcon");
        parts.offKnob = make("offKnob");
        parts.onKnob = onKnob = make("onKnob");
        knob = parts.knob;
        toggle->SetParts(parts);
        toggle->SetAnimationDuration(0.5f);
        toggle->StateChanged() += [this](bool state) { raised.push_back(state); };
        // Puts the parts into the off look. Set raises an event even when the state stays the
        // same, so the list is cleared before a test starts.
        toggle->Set(false);
        raised.clear();
    }
    // Turns the plain reference a game object gives to its transform into the counted form that
    // the parts take.
    static Ref<engine::Transform> RefTransform(const Ref<GameObject>& go) {
        return engine::RefTo(&go->transform());
    }

    Ref<Views::ModernToggleElement> toggle;
    Ref<engine::Transform> knob;
    Ref<GameObject> offIcon, onIcon, onKnob;
    std::vector<bool> raised;
};

TEST_F(ModernToggleTest, AClickRaisesOnceHalfWayAndSetsTheStateAtTheEnd) {
    engine::Time::SetTimeScale(0);  // the switch runs on real time
    Click(*toggle);
    EXPECT_TRUE(toggle->IsAnimating());
    EXPECT_TRUE(offIcon->activeSelf()) << "the off icon shows in the first half";
    EXPECT_FALSE(onIcon->activeSelf());

    // At 0.2 s the switch is short of half way, so nothing has been raised. The next 0.1 s brings
    // it to 0.3 s, past 0.25 s, and the event and the icon change follow.
    StepSeconds(0.2);
    EXPECT_TRUE(raised.empty());
    Click(*toggle);  // ignored while switching
    StepSeconds(0.1);
    EXPECT_EQ(raised, std::vector<bool>{true});
    // During the second half the event has announced the new state while State() still gives the
    // old one, so a listener has to use the value it is passed.
    EXPECT_FALSE(toggle->State()) << "the state changes only at the end";
    EXPECT_TRUE(onIcon->activeSelf());
    EXPECT_TRUE(onKnob->activeSelf());
    EXPECT_FALSE(offIcon->activeSelf());
    EXPECT_GT(knob->localPosition().x, 50.0f);
    EXPECT_LT(knob->localPosition().x, 100.0f);

    // Brings the total to about 0.53 s, just over the duration. The event list must not grow at
    // the end of the switch.
    StepSeconds(0.2 + 2.0 / 60.0);  // a full switch takes the duration, give or take a frame
    EXPECT_FALSE(toggle->IsAnimating());
    EXPECT_TRUE(toggle->State());
    EXPECT_EQ(knob->localPosition().x, 100.0f);
    EXPECT_EQ(raised, std::vector<bool>{true});

    // Back again: the on icon goes at once, the off icon shows for the first half.
    Click(*toggle);
    EXPECT_FALSE(onIcon->activeSelf());
    EXPECT_TRUE(offIcon->activeSelf());
    StepSeconds(0.5 + 2.0 / 60.0);
    EXPECT_EQ(raised, (std::vector<bool>{true, false}));
    EXPECT_FALSE(toggle->State());
    EXPECT_EQ(knob->localPosition().x, 0.0f);
}

TEST_F(ModernToggleTest, SetShowsAtOnceRaisesAlwaysAndStopsASwitch) {
    toggle->Set(true);
    // The same state again still raises an event, unlike the button's flag, where a repeat is
    // ignored.
    toggle->Set(true);
    EXPECT_EQ(raised, (std::vector<bool>{true, true}));
    EXPECT_EQ(knob->localPosition().x, 100.0f);

    Click(*toggle);
    // Stops at 0.1 s, before the half-way event, so the third entry in the list comes from the Set
    // below and not from the click.
    StepSeconds(0.1);
    toggle->Set(true);
    EXPECT_FALSE(toggle->IsAnimating());
    EXPECT_TRUE(toggle->State());
    EXPECT_EQ(knob->localPosition().x, 100.0f);
    EXPECT_TRUE(onIcon->activeSelf());
    // Waits well past the duration to show that nothing of the stopped switch is left to move the
    // knob or raise an event.
    StepSeconds(1.0);
    EXPECT_EQ(raised, (std::vector<bool>{true, true, true})) << "the stopped switch raised nothing";
    EXPECT_EQ(knob->localPosition().x, 100.0f);
}

TEST_F(ModernToggleTest, AClickStillRaisesOnceWhenAFrameJumpsPastHalfWay) {
    // Both durations are shorter than a frame of about 0.017 s, so one step goes from the start
    // past the end. The half-way event must not be skipped, and a duration of zero must work too.
    for (const float duration : {0.01f, 0.0f}) {
        SCOPED_TRACE(duration);
        // The first pass leaves the toggle on, so each pass starts again from off.
        toggle->Set(false);
        raised.clear();
        toggle->SetAnimationDuration(duration);
        Click(*toggle);
        StepSeconds(0.2);
        EXPECT_EQ(raised, std::vector<bool>{true});
        EXPECT_TRUE(toggle->State());
        EXPECT_TRUE(onIcon->activeSelf());
        EXPECT_FALSE(offIcon->activeSelf());
    }
}

// With no distance to travel, the switch finishes inside the click and never passes a half-way
// point. The state changes but no event is raised, so a listener does not hear of this change.
TEST_F(ModernToggleTest, AKnobAlreadyAtItsTargetEndsAtOnceWithoutAnEvent) {
    knob->SetLocalPosition(Vector3{100.0f, 0.0f, 0.0f});  // state off, knob at the on end
    Click(*toggle);
    EXPECT_FALSE(toggle->IsAnimating());
    EXPECT_TRUE(toggle->State());
    EXPECT_TRUE(raised.empty());
}

}  // namespace
