// Pointer routing: topmost target, canvas groups, handler bubbling, event
// order, pointer-over-UI and selection.

#include <functional>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "engine/core/SceneManager.h"
#include "support/EngineTest.h"

namespace {

using engine::Ref;
using engine::Vector2;
using engine::ui::EventSystem;
using ui_test::MakeButton;
using ui_test::MakeCanvas;
using ui_test::MakeRect;
using ui_test::Screen;

// Launches the engine for each test. Most tests wire buttons to a shared log with Clicks, then
// inject a click at a screen point and compare the names that were logged.
class EventSystemTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Launch();
    }
    // The listener keeps its own copy of the name but only a reference to the log, so the log has
    // to outlive the clicks. The return value carries no information.
    static int Clicks(const Ref<engine::ui::Button>& b, std::vector<std::string>& log) {
        b->onClick().AddListener([&log, name = b->name()] { log.push_back(name); });
        return 0;
    }
    static std::vector<std::string> ClickAt(Vector2 point, std::vector<std::string>& log) {
        // Clearing first means the result holds the names of this click alone.
        log.clear();
        EventSystem::Current().InjectClick(point);
        return log;
    }
};

using Names = std::vector<std::string>;

// Buttons here are 200 x 100 around their centre, so A covers x from -100 to 100 and B from -50 to
// 150. They overlap at 40, and only A reaches -80.
TEST_F(EventSystemTest, ClickGoesToTheTopmostTargetBySortOrderThenSiblingOrder) {
    Names log;
    auto canvas = MakeCanvas("Canvas");
    auto a = MakeButton("A", canvas->transform());
    auto b = MakeButton("B", canvas->transform(), {50, 0});
    Clicks(a, log);
    Clicks(b, log);
    EXPECT_EQ(ClickAt(Screen({40, 0}), log), Names{"B"});   // overlap: later sibling on top
    EXPECT_EQ(ClickAt(Screen({-80, 0}), log), Names{"A"});  // only A there
    EXPECT_EQ(ClickAt(Screen({0, 300}), log), Names{});     // nothing there
    // Only the sibling order changes, not the positions, so the same point now has to hit A.
    a->transform().SetAsLastSibling();
    EXPECT_EQ(ClickAt(Screen({40, 0}), log), Names{"A"});

    // A second canvas: its sorting order decides, whatever the hierarchy order.
    auto overlay = MakeCanvas("Overlay", 1);
    auto c = MakeButton("C", overlay->transform(), {40, 0});
    Clicks(c, log);
    EXPECT_EQ(ClickAt(Screen({40, 0}), log), Names{"C"});
    // Below the first canvas, C no longer gets the click. It goes to A, which was made the last
    // sibling above.
    overlay->SetSortingOrder(-1);
    EXPECT_EQ(ClickAt(Screen({40, 0}), log), Names{"A"});
    overlay->SetSortingOrder(0);  // equal orders: the later canvas is on top
    EXPECT_EQ(ClickAt(Screen({40, 0}), log), Names{"C"});
}

// The cover lies over the button with nothing listening to it, so an empty log means the cover
// took the click. Each step undoes the previous switch before it tries the next, so that only one
// reason is at work at a time.
TEST_F(EventSystemTest, NonTargetsInactiveAndDisabledGraphicsLetClicksThrough) {
    Names log;
    auto canvas = MakeCanvas("Canvas");
    auto below = MakeButton("Below", canvas->transform());
    Clicks(below, log);
    auto cover = MakeRect("Cover", canvas->transform(), {0, 0}, {400, 400});
    auto image = cover->AddComponent<engine::ui::Image>();
    EXPECT_EQ(ClickAt(Screen(), log), Names{});  // covered: the cover takes it, nothing listens
    image->SetRaycastTarget(false);
    EXPECT_EQ(ClickAt(Screen(), log), Names{"Below"});
    image->SetRaycastTarget(true);
    image->SetEnabled(false);
    EXPECT_EQ(ClickAt(Screen(), log), Names{"Below"});
    image->SetEnabled(true);
    cover->SetActive(false);
    EXPECT_EQ(ClickAt(Screen(), log), Names{"Below"});
    // A zero scale (a popup before it opens) covers nothing.
    cover->SetActive(true);
    // The cover is active, enabled and a raycast target again at this point, which leaves the
    // scale as the only reason for the click to pass.
    cover->transform().SetLocalScale(engine::Vector3::zero());
    EXPECT_EQ(ClickAt(Screen(), log), Names{"Below"});
}

TEST_F(EventSystemTest, CanvasGroupBlocksRaycastsOrInteraction) {
    Names log;
    auto canvas = MakeCanvas("Canvas");
    auto below = MakeButton("Below", canvas->transform());
    auto panel = MakeRect("Panel", canvas->transform(), {0, 0}, {600, 600});
    auto top = MakeButton("Top", panel->transform());
    Clicks(below, log);
    Clicks(top, log);
    auto group = panel->AddComponent<engine::ui::CanvasGroup>();
    // A freshly added group changes nothing by itself.
    EXPECT_EQ(ClickAt(Screen(), log), Names{"Top"});

    group->SetInteractable(false);  // still hit, but the button refuses
    // IsInteractable takes the groups above into account, while interactable is the button's own
    // flag and stays as it was set.
    EXPECT_FALSE(top->IsInteractable());
    EXPECT_TRUE(top->interactable());
    // Below gets nothing either: Top still takes the hit, and a refused click is not handed to
    // what lies under it.
    EXPECT_EQ(ClickAt(Screen(), log), Names{});

    group->SetBlocksRaycasts(false);  // passes through to what lies below
    EXPECT_EQ(ClickAt(Screen(), log), Names{"Below"});

    // A nested group that ignores its parents restores interaction below it.
    group->SetBlocksRaycasts(true);
    auto inner = top->gameObject()->AddComponent<engine::ui::CanvasGroup>();
    // The panel's group is still not interactable, so Top can answer only because its own group
    // cuts it off from the panel's setting.
    inner->SetIgnoreParentGroups(true);
    EXPECT_EQ(ClickAt(Screen(), log), Names{"Top"});
}

// Checks the batch query against the single one instead of fixed names, so the two must agree
// after every kind of change to the scene.
TEST_F(EventSystemTest, ManyPointsAtOnceFindWhatOnePointAtATimeFinds) {
    auto canvas = MakeCanvas("Canvas");
    auto a = MakeButton("A", canvas->transform());
    MakeButton("B", canvas->transform(), {50, 0});
    auto panel = MakeRect("Panel", canvas->transform(), {0, 200}, {300, 100});
    MakeButton("Inside", panel->transform());
    auto group = panel->AddComponent<engine::ui::CanvasGroup>();
    auto overlay = MakeCanvas("Overlay", 1);
    MakeButton("C", overlay->transform(), {60, 0});
    // The points cover an overlap of all three buttons, a place only A reaches, empty space above
    // the panel, and the button inside the panel.
    const std::vector<Vector2> points = {Screen({40, 0}),  Screen({-80, 0}), Screen({0, 300}),
                                         Screen({0, 200}), Screen({90, 0}),  Screen({60, 10})};
    // A miss becomes "-", so hits and misses can be compared in one list and a failure prints
    // readable names.
    const auto names = [](const std::vector<Ref<engine::GameObject>>& tops) {
        Names out;
        for (const auto& top : tops) out.push_back(top ? top->name() : "-");
        return out;
    };
    const auto oneByOne = [&] {
        std::vector<Ref<engine::GameObject>> tops;
        for (const auto& point : points) tops.push_back(EventSystem::Current().RaycastTop(point));
        return names(tops);
    };
    // The changes build on each other, since nothing is reset between them. The order of the
    // entries is therefore part of the test.
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"as built", [] {}},
        {"a sibling moved last", [&] { a->transform().SetAsLastSibling(); }},
        {"the overlay sorted below", [&] { overlay->SetSortingOrder(-1); }},
        {"a group letting raycasts through", [&] { group->SetBlocksRaycasts(false); }},
        {"a panel scaled to nothing",
         [&] {
             // Undoes the change before it; otherwise the panel would already let raycasts through
             // and the zero scale would prove nothing.
             group->SetBlocksRaycasts(true);
             panel->transform().SetLocalScale(engine::Vector3::zero());
         }},
    };
    for (const auto& [what, change] : changes) {
        SCOPED_TRACE(what);
        change();
        EXPECT_EQ(names(EventSystem::Current().RaycastTopEach(points)), oneByOne());
    }
    // No points give an empty result, not an error.
    EXPECT_TRUE(EventSystem::Current().RaycastTopEach({}).empty());
}

// Writes every pointer event into one list under the object's name, so a test can check the order
// across different handlers. Clicks also carry their count, as in "Parent.click1".
class Recorder : public engine::Component,
                 public engine::ui::IPointerDownHandler,
                 public engine::ui::IPointerUpHandler,
                 public engine::ui::IPointerClickHandler,
                 public engine::ui::IPointerEnterHandler,
                 public engine::ui::IPointerExitHandler {
public:
    std::vector<std::string> events;
    void OnPointerDown(engine::ui::PointerEventData&) override {
        events.push_back(name() + ".down");
    }
    void OnPointerUp(engine::ui::PointerEventData&) override { events.push_back(name() + ".up"); }
    void OnPointerClick(engine::ui::PointerEventData& e) override {
        events.push_back(name() + ".click" + std::to_string(e.clickCount));
    }
    void OnPointerEnter(engine::ui::PointerEventData&) override {
        events.push_back(name() + ".enter");
    }
    void OnPointerExit(engine::ui::PointerEventData&) override {
        events.push_back(name() + ".exit");
    }
};

class ClickOnly : public engine::Component, public engine::ui::IPointerClickHandler {
public:
    int clicks = 0;
    void OnPointerClick(engine::ui::PointerEventData&) override {
        // Counts before throwing, so the number shows how often the handler was entered even
        // though it does not return normally.
        ++clicks;
        throw engine::InvalidOperationException("handler failed");
    }
};

// The image on the child takes the hit, but the handlers sit on its parent, so every event in the
// list has climbed one level.
TEST_F(EventSystemTest, HandlersBubbleUpAndRunInPointerOrder) {
    auto canvas = MakeCanvas("Canvas");
    auto parent = MakeRect("Parent", canvas->transform(), {0, 0}, {300, 300});
    auto recorder = parent->AddComponent<Recorder>();
    auto child = MakeRect("Child", parent->transform(), {0, 0}, {100, 100});
    child->AddComponent<engine::ui::Image>();  // the hit object has no handler of its own
    EventSystem::Current().InjectClick(Screen());
    EXPECT_EQ(recorder->events,
              (Names{"Parent.enter", "Parent.down", "Parent.up", "Parent.click1", "Parent.exit"}));

    // A release elsewhere is no click.
    recorder->events.clear();
    EventSystem::Current().InjectPointerDown(Screen());
    // The parent reaches only 150 up from the centre, so this release is outside it. It still gets
    // the up event because it took the press, but no click follows.
    EventSystem::Current().InjectPointerUp(Screen({0, 500}));
    EXPECT_EQ(recorder->events, (Names{"Parent.enter", "Parent.down", "Parent.up", "Parent.exit"}));

    // A throwing handler is logged; routing goes on for the next click.
    auto other = MakeRect("Other", canvas->transform(), {0, 400}, {100, 100});
    other->AddComponent<engine::ui::Image>();
    auto thrower = other->AddComponent<ClickOnly>();
    EventSystem::Current().InjectClick(Screen({0, 400}));
    // The second click shows that the first exception did not stop routing: the handler runs again
    // and a second log entry appears.
    EventSystem::Current().InjectClick(Screen({0, 400}));
    EXPECT_EQ(thrower->clicks, 2);
    EXPECT_EQ(logs.Count("handler failed"), 2);

    // SimulateClick runs the same sequence without a raycast.
    recorder->events.clear();
    // The child is named directly, yet the events still climb to the parent just as they do for a
    // click that was aimed by position.
    EventSystem::Current().SimulateClick(*child);
    EXPECT_EQ(recorder->events,
              (Names{"Parent.enter", "Parent.down", "Parent.up", "Parent.click1", "Parent.exit"}));
}

// Ids 0 and 1 stand for fingers and -1 for the mouse. A finger is over something only while it is
// down; the mouse needs no press.
TEST_F(EventSystemTest, PointerOverUiFollowsTouchesAndTheMouse) {
    auto canvas = MakeCanvas("Canvas");
    MakeButton("A", canvas->transform());
    auto& es = EventSystem::Current();
    EXPECT_FALSE(es.IsPointerOverGameObject());
    es.InjectPointerDown(Screen(), 0);
    EXPECT_TRUE(es.IsPointerOverGameObject(0));
    // Without an id the call also reports the finger that is down.
    EXPECT_TRUE(es.IsPointerOverGameObject());
    es.InjectPointerUp(Screen(), 0);
    EXPECT_FALSE(es.IsPointerOverGameObject(0));  // a lifted finger is over nothing
    // Well above the button, so this finger is down but over nothing.
    es.InjectPointerDown(Screen({0, 900}), 1);
    EXPECT_FALSE(es.IsPointerOverGameObject(1));
    es.InjectPointerUp(Screen({0, 900}), 1);
    es.InjectPointerMove(Screen(), -1);
    EXPECT_TRUE(es.IsPointerOverGameObject(-1));  // the mouse hovers on
    // Asks about a point without involving a pointer. The button reaches 100 to the side and 50
    // up, so 99, 49 is just inside and 101 just outside.
    EXPECT_TRUE(es.IsPointOverUi(Screen({99, 49})));
    EXPECT_FALSE(es.IsPointOverUi(Screen({101, 0})));
}

// Selection moves on a press: to the button that was hit, or to none if the press finds nothing
// that can be selected.
TEST_F(EventSystemTest, PressSelectsInteractableSelectablesAndElsewhereDeselects) {
    auto canvas = MakeCanvas("Canvas");
    auto a = MakeButton("A", canvas->transform());
    auto b = MakeButton("B", canvas->transform(), {0, 300});
    auto& es = EventSystem::Current();
    es.InjectClick(Screen());
    EXPECT_EQ(es.currentSelectedGameObject(), a->gameObject());
    es.InjectClick(Screen({0, 300}));
    EXPECT_EQ(es.currentSelectedGameObject(), b->gameObject());
    es.InjectClick(Screen({0, -800}));  // empty screen
    EXPECT_FALSE(es.currentSelectedGameObject());
    // A is still hit, but a button that is not interactable does not become the selection.
    a->SetInteractable(false);
    es.InjectClick(Screen());
    EXPECT_FALSE(es.currentSelectedGameObject());
    // A destroyed selection reads as none.
    es.InjectClick(Screen({0, 300}));
    // B was selected again just before, so an empty answer can only come from its destruction.
    engine::DestroyImmediate(b->gameObject());
    EXPECT_FALSE(es.currentSelectedGameObject());
}

}  // namespace
