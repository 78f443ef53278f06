// Widgets: slider clamping and change events, toggles, buttons, images, rich
// text links.

#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "engine/core/SceneManager.h"
#include "support/EngineTest.h"

namespace {

using engine::Vector2;
using engine::ui::EventSystem;
using ui_test::MakeCanvas;
using ui_test::MakeRect;
using ui_test::Screen;

// Drives the widgets through their setters and through injected pointer clicks, then checks both
// the state they hold and the events they send. The fixture launches the engine and makes one
// canvas, and each test hangs its widgets under it. Clicks go through the shared event system in
// screen coordinates, so a widget meant to be hit also carries an image. Listeners write into
// local variables of the test, which must therefore outlive every event the widget can still send.
class WidgetTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Launch();
        canvas = MakeCanvas("Canvas");
    }
    engine::Ref<engine::ui::Canvas> canvas;
};

TEST_F(WidgetTest, SliderClampsRoundsAndNotifiesOnlyOnChange) {
    struct Case {
        bool wholeNumbers;
        float set;
        float expected;
    };
    // The range is 0 to 10. With whole numbers the value is rounded as well as clamped, and a half
    // goes to the even neighbour, so 2.5 gives 2 and not 3.
    const Case cases[] = {
        {false, 12.0f, 10.0f}, {false, -3.0f, 0.0f}, {false, 3.6f, 3.6f},
        {true, 3.6f, 4.0f},    {true, 2.5f, 2.0f},   {true, 11.0f, 10.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.set) + (c.wholeNumbers ? " whole" : ""));
        auto go = MakeRect("Slider", canvas->transform(), {0, 0}, {400, 40});
        auto slider = go->AddComponent<engine::ui::Slider>();
        slider->SetMaxValue(10.0f);
        slider->SetWholeNumbers(c.wholeNumbers);
        // No case ends at 5, so starting there makes the first SetValue a real change with exactly
        // one event.
        slider->SetValueWithoutNotify(5.0f);
        std::vector<float> events;
        slider->onValueChanged().AddListener([&](float v) { events.push_back(v); });
        slider->SetValue(c.set);
        EXPECT_FLOAT_EQ(slider->value(), c.expected);
        EXPECT_EQ(events, std::vector<float>{c.expected});
        // The comparison is with the value after clamping: 12 becomes 10 again, which the slider
        // already holds.
        slider->SetValue(c.set);  // same value again: no event
        slider->SetValueWithoutNotify(1.0f);
        EXPECT_FLOAT_EQ(slider->value(), 1.0f);
        EXPECT_EQ(events.size(), 1u);
        // Destroyed at once, while the vector its listener refers to is still alive.
        engine::DestroyImmediate(go);
    }
}

TEST_F(WidgetTest, SliderRangeChangesReclampAndPressesSetTheValue) {
    auto go = MakeRect("Slider", canvas->transform(), {0, 0}, {400, 40});
    go->AddComponent<engine::ui::Image>();  // the raycast target
    auto slider = go->AddComponent<engine::ui::Slider>();
    auto fillGo = MakeRect("Fill", go->transform(), {0, 0}, {0, 0});
    auto fill = fillGo->GetComponent<engine::ui::RectTransform>();
    slider->SetFillRect(fill);
    slider->SetMaxValue(10.0f);
    // Set before the listener is added, so the recorded events begin with the range change below.
    slider->SetValue(8.0f);
    std::vector<float> events;
    slider->onValueChanged().AddListener([&](float v) { events.push_back(v); });
    // The value 8 no longer fits and is pulled down to 5, which notifies just as a direct set
    // would.
    slider->SetMaxValue(5.0f);
    EXPECT_FLOAT_EQ(slider->value(), 5.0f);
    EXPECT_EQ(events, std::vector<float>{5.0f});
    EXPECT_FLOAT_EQ(slider->normalizedValue(), 1.0f);
    // The slider spans -200 to 200 around the centre, so -100 lies 100 / 400 = 0.25 along, and
    // 0.25 of the range of 5 is 1.25.
    EventSystem::Current().InjectClick(Screen({-100, 0}));  // a quarter along
    EXPECT_NEAR(slider->value(), 1.25f, 1e-4f);
    EXPECT_NEAR(fill->anchorMax().x, 0.25f, 1e-5f);
    // The fill has no size of its own; its width comes from its anchors, 0.25 of 400.
    EXPECT_NEAR(fill->ScreenRect().width, 100.0f, 1e-3f);
    slider->SetDirection(engine::ui::SliderDirection::RightToLeft);
    // The same point now counts from the right edge: 0.75 of 5 is 3.75.
    EventSystem::Current().InjectClick(Screen({-100, 0}));
    EXPECT_NEAR(slider->value(), 3.75f, 1e-4f);
    slider->SetInteractable(false);
    // If it were accepted, this press would give 0.125 of 5, or 0.625, so an unchanged value shows
    // it was ignored.
    EventSystem::Current().InjectClick(Screen({150, 0}));
    EXPECT_NEAR(slider->value(), 3.75f, 1e-4f);
}

TEST_F(WidgetTest, ToggleFlipsOnClickAndNotifiesOnRealChanges) {
    auto go = MakeRect("Toggle", canvas->transform(), {0, 0}, {100, 100});
    go->AddComponent<engine::ui::Image>();
    auto toggle = go->AddComponent<engine::ui::Toggle>();
    std::vector<bool> events;
    // A toggle starts on, so the first click records false. The repeated false and the silent set
    // add nothing, which leaves the single true.
    toggle->onValueChanged().AddListener([&](bool on) { events.push_back(on); });
    EXPECT_TRUE(toggle->isOn());
    EventSystem::Current().InjectClick(Screen());
    EXPECT_FALSE(toggle->isOn());
    toggle->SetIsOn(false);  // no change, no event
    toggle->SetIsOn(true);
    toggle->SetIsOnWithoutNotify(false);
    EXPECT_EQ(events, (std::vector<bool>{false, true}));
    toggle->SetInteractable(false);
    EventSystem::Current().InjectClick(Screen());
    EXPECT_FALSE(toggle->isOn());
    EXPECT_EQ(events.size(), 2u);
}

// Counts the clicks that reach the handler, apart from those that reach the listeners. It has to
// pass the event on to Button, since that call is what raises onClick.
class CountingButton : public engine::ui::Button {
public:
    int handled = 0;
    void OnPointerClick(engine::ui::PointerEventData& e) override {
        ++handled;
        Button::OnPointerClick(e);
    }
};

TEST_F(WidgetTest, ButtonClickHandlerIsVirtualAndListenersAreRemovable) {
    auto go = MakeRect("Button", canvas->transform(), {0, 0}, {100, 100});
    go->AddComponent<engine::ui::Image>();
    auto button = go->AddComponent<CountingButton>();
    int clicks = 0;
    // Kept as a named object because removal needs the same listener that was added.
    engine::ui::UiEvent<>::Listener listener([&] { ++clicks; });
    button->onClick().AddListener(listener);
    EventSystem::Current().InjectClick(Screen());
    EXPECT_EQ(button->handled, 1);
    EXPECT_EQ(clicks, 1);
    button->onClick().RemoveListener(listener);
    EventSystem::Current().InjectClick(Screen());
    // The handler still runs after the removal; only the listener has gone.
    EXPECT_EQ(button->handled, 2);
    EXPECT_EQ(clicks, 1);
    button->SetEnabled(false);  // a disabled component receives nothing
    EventSystem::Current().InjectClick(Screen());
    EXPECT_EQ(button->handled, 2);
}

TEST_F(WidgetTest, ImageFillIsClampedAndColourIsNot) {
    auto go = MakeRect("Image", canvas->transform(), {0, 0}, {10, 10});
    auto image = go->AddComponent<engine::ui::Image>();
    image->SetFillAmount(1.5f);
    EXPECT_FLOAT_EQ(image->fillAmount(), 1.0f);
    image->SetFillAmount(-1.0f);
    EXPECT_FLOAT_EQ(image->fillAmount(), 0.0f);
    // Components outside 0 to 1 are stored as given, unlike the fill amount.
    image->SetColor({2.0f, -1.0f, 0.5f, 1.0f});
    EXPECT_FLOAT_EQ(image->color().r, 2.0f);
    EXPECT_FLOAT_EQ(image->color().g, -1.0f);
    auto sprite = std::make_shared<engine::ui::Sprite>("Star", 64, 32);
    image->SetSprite(sprite);
    // Takes the size from the sprite, replacing the 10 x 10 the rectangle was made with.
    image->SetNativeSize();
    EXPECT_EQ(go->GetComponent<engine::ui::RectTransform>()->rect().size(), (Vector2{64, 32}));
}

TEST_F(WidgetTest, RichTextStripsTagsAndFindsLinksWithTheFixedLayout) {
    // 40 units a character at font size 80; the rectangle holds 10 a line.
    auto go = MakeRect("Text", canvas->transform(), {0, 0}, {400, 200});
    auto text = go->AddComponent<engine::ui::RichText>();
    text->SetFontSize(80.0f);
    // Link ids are accepted with and without quotes, and the line break stays in the parsed text.
    text->SetText("<b>Read</b> the <link=\"terms\">terms</link>\n<link=privacy>privacy</link>");
    EXPECT_EQ(text->parsedText(), "Read the terms\nprivacy");
    const auto links = text->links();
    ASSERT_EQ(links.size(), 2u);
    EXPECT_EQ(links[0].id, "terms");
    EXPECT_EQ(links[0].text, "terms");
    EXPECT_EQ(links[1].id, "privacy");
    // Counted in the parsed text, not the tagged source: "Read the terms" takes 0 to 13 and the
    // line break 14.
    EXPECT_EQ(links[1].firstCharacter, 15);
    {
        // An unclosed link ends where the next one starts.
        auto other = MakeRect("Other", canvas->transform(), {0, 0}, {400, 200})
                         ->AddComponent<engine::ui::RichText>();
        other->SetText("<link=a>one <link=b>two</link>");
        const auto unclosed = other->links();
        ASSERT_EQ(unclosed.size(), 2u);
        EXPECT_EQ(unclosed[0].text, "one ");
        EXPECT_EQ(unclosed[0].length, 4);
        EXPECT_EQ(unclosed[1].text, "two");
    }
    // The rectangle spans 340..740 x 1070..1270 on screen; lines are 96 high.
    const float top = 1270.0f;
    EXPECT_EQ(text->FindIntersectingLink({340 + 20, top - 10}), -1);  // "R"
    EXPECT_EQ(text->FindIntersectingLink({340 + 9 * 40 + 20, top - 10}),
              0);  // "t" of terms, end of line 1
    EXPECT_EQ(text->FindIntersectingLink({340 + 20, top - 96 - 10}),
              0);  // "erms" wrapped to line 2
    // "privacy" begins on the third line, 192 below the top. This point is 202 below, past the
    // rectangle's height of 200, so the link is not found there.
    EXPECT_EQ(text->FindIntersectingLink({340 + 20, top - 2 * 96 - 10}),
              -1);  // outside the rectangle
    EXPECT_EQ(text->FindIntersectingLink({2000, 2000}), -1);
}

}  // namespace
