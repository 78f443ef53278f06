/*
 * Checks small helpers for game code: layer masks, camera projection, child lookups, log lines,
 * culture-aware casing, list reads, identifier text and debug scene keys. Plain functions run as
 * TEST tables, while checks that touch game objects, captured logs or the current culture use a
 * fixture that launches the engine first. The scene-key test has its own fixture, which registers
 * types and loads test data before adding the component. It then drives that component with
 * injected key presses and stepped frames.
 */
#include <climits>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Culture.h"
#include "engine/core/SceneManager.h"
#include "engine/input/InputInjector.h"
#include "foundation/Foundation.h"
#include "foundation/utilities/CrashReportUtility.h"
#include "foundation/utilities/EngineExtensions.h"
#include "foundation/utilities/ListExtensions.h"
#include "foundation/utilities/SceneSwitch.h"
#include "foundation/utilities/StringUtils.h"
#include "foundation/utilities/Utilities.h"
#include "foundation/utilities/UtilitiesTestTypes.h"
#include "support/EngineTest.h"

namespace {

using engine::GameObject;
using engine::Vector3;

// Has no behaviour: tests ask only whether a child carries it, and its class name is part of the
// log texts expected below.
class Marker : public engine::Component {};

/// A camera stand-in: its screen point is the world point's x and y.
class FlatCamera : public engine::Component {
public:
    // Handing the point back unchanged leaves the result of the projection step visible to the
    // test.
    [[nodiscard]] Vector3 WorldToScreenPoint(const Vector3& p) const { return p; }
};

class ExtensionsTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Launch();
    }
};

TEST(Includes, EveryLayerOfTheMaskCountsLayer31Too) {
    struct Case {
        std::int32_t mask;
        int layer;
        bool included;
    };
    // Layer 31 is the sign bit, so INT32_MIN holds that layer alone and -1 holds all 32. Layer
    // numbers wrap at 32: layer 35 tests bit 35 - 32 = 3, which is set in that row.
    const Case cases[] = {
        {1, 0, true},       {1, 1, false},         {1 << 8, 8, true},
        {1 << 3, 35, true}, {INT32_MIN, 31, true}, {INT32_MIN, 30, false},
        {-1, 31, true},     {0, 31, false},        {~(1 << 2), 2, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "mask " << c.mask << ", layer " << c.layer);
        EXPECT_EQ(EngineExtensions::Includes(c.mask, c.layer), c.included);
    }
}

TEST(ProjectInFrontOfCamera, PointsBehindTheCameraEndJustInFront) {
    struct Case {
        Vector3 point, expected;
    };
    const Vector3 forward{0, 0, 1};
    // A point behind the camera moves along the forward axis only, to a hundredth of its depth on
    // the other side: 10 behind becomes 0.1 in front and 1 becomes 0.01. Its sideways offset
    // stays, so x and y keep their values.
    const Case cases[] = {
        {{0, 0, -10}, {0, 0, 0.1f}},  // 10 behind -> 0.1 in front
        {{3, 2, -1}, {3, 2, 0.01f}},
        {{5, 0, 0}, {5, 0, 0}},  // on the plane: stays
        {{1, 1, 4}, {1, 1, 4}},  // in front: untouched
    };
    for (const auto& c : cases)
        EXPECT_EQ(EngineExtensions::ProjectInFrontOfCamera(Vector3::zero(), forward, c.point),
                  c.expected);
}

TEST_F(ExtensionsTest, WorldToScreenPointProjectedUsesTheCameraPose) {
    auto camera = GameObject::Create("Camera")->AddComponent<FlatCamera>();
    camera->transform().SetPosition({0, 0, 10});
    camera->transform().SetEulerAngles({0, 180, 0});  // looking down -z
    const auto screen = EngineExtensions::WorldToScreenPointProjected(*camera, {2, 3, 20});
    EXPECT_NEAR(screen.x, 2, 1e-4);
    EXPECT_NEAR(screen.y, 3, 1e-4);
    // The camera stands at z 10 and looks down, so z 20 is 10 units behind it. The point lands 0.1
    // in front, at 10 - 0.1 = 9.9.
    EXPECT_NEAR(EngineExtensions::ProjectInFrontOfCamera({0, 0, 10}, camera->transform().forward(),
                                                         {2, 3, 20})
                    .z,
                9.9f, 1e-4);
}

TEST_F(ExtensionsTest, ChildLookupsStayInRange) {
    auto parent = GameObject::Create("Parent");
    for (int i = 0; i < 3; ++i) {
        auto child = GameObject::Create("Child " + std::to_string(i));
        child->transform().SetParent(&parent->transform());
        // Child 1 gets no Marker, so index 1 tests a child that exists but lacks the component,
        // while 3 and -1 test both ends of the range.
        if (i != 1) child->AddComponent<Marker>();
    }
    engine::Ref<Marker> found;
    EXPECT_TRUE(EngineExtensions::TryGetComponentInChildrenAt(parent->transform(), 2, found));
    EXPECT_EQ(found->name(), "Child 2");
    EXPECT_FALSE(EngineExtensions::TryGetComponentInChildrenAt(parent->transform(), 1, found));
    EXPECT_FALSE(EngineExtensions::TryGetComponentInChildrenAt(parent->transform(), 3, found));
    // The first lookup left Child 2 in this reference, so a failed lookup has to clear it and not
    // just return false.
    EXPECT_FALSE(found);
    EXPECT_FALSE(EngineExtensions::TryGetComponentInChildrenAt(parent->transform(), -1, found));

    std::set<std::string> picked;
    // With even odds, 60 draws miss a given child with a chance of (2/3)^60, about 3 in 100
    // billion, so the check is random but practically stable.
    for (int i = 0; i < 60; ++i)
        picked.insert(EngineExtensions::RandomChild(parent->transform())->name());
    EXPECT_EQ(picked.size(), 3u) << "every child can be picked";
    auto lonely = GameObject::Create("Lonely");
    EXPECT_FALSE(EngineExtensions::RandomChild(lonely->transform()));
    EXPECT_FALSE(EngineExtensions::TryGetComponentInRandomChild(lonely->transform(), found));
}

TEST_F(ExtensionsTest, LogLinesCarryTheComponentAndTheApp) {
    auto marker = GameObject::Create("Gun")->AddComponent<Marker>();
    EngineExtensions::LogWarning(marker, "jammed");
    Utilities::Utilities::Print(marker, "fired");
    EXPECT_TRUE(logs.Contains("[Gun (Marker)]: jammed"));
    EXPECT_TRUE(logs.Contains("<scopeline>Gun (Marker): fired"));
    ASSERT_FALSE(logs.Entries().empty());
    // The text checks above ignore severity. LogWarning ran before Print, so its line is the front
    // entry and must carry the warning type.
    EXPECT_EQ(logs.Entries().front().type, engine::LogType::Warning);
}

TEST_F(ExtensionsTest, CasingFollowsTheCurrentCulture) {
    struct Case {
        const char* culture;
        const char* input;
        const char* firstUpper;
        const char* title;
    };
    // Title case lowers the rest of each word, while FirstCharToUpper changes the first character
    // and nothing else. An apostrophe does not start a new word. Turkish pairs i with İ and ı with
    // I, so the same letters need another result there.
    const Case cases[] = {
        {"en-US", "HELLO WORLD", "HELLO WORLD", "Hello World"},
        {"en-US", "sniper's nest", "Sniper's nest", "Sniper's Nest"},
        {"en-US", "élan vital", "Élan vital", "Élan Vital"},
        {"en-US", "", "", ""},
        {"tr-TR", "istanbul ıssız", "İstanbul ıssız", "İstanbul Issız"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        // The casing helpers take no culture argument, so it has to be set before they are called.
        engine::Culture::SetCurrent(c.culture);
        EXPECT_EQ(StringUtils::FirstCharToUpper(c.input), c.firstUpper);
        EXPECT_EQ(StringUtils::ToTitleCase(c.input), c.title);
    }
}

TEST(ListExtensions, LoopedReadsRunThroughTheFirstListThenLoopTheSecond) {
    const std::vector<int> first{1, 2, 3}, looped{10, 20}, none;
    struct Case {
        int index, looped, loopedIndex, plain;
    };
    // Index 8 is 5 past the three entries of the first list, and 5 % 2 = 1 picks 20 from the
    // second. The one-list overload wraps on its own length: 8 % 3 = 2 gives 3.
    const Case cases[] = {{0, 1, 0, 1},  {2, 3, 2, 3},  {3, 10, 0, 1},
                          {4, 20, 1, 2}, {5, 10, 2, 3}, {8, 20, 2, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(ListExtensions::GetLooped(first, looped, c.index), c.looped);
        EXPECT_EQ(ListExtensions::GetLoopedIndex(first, looped, c.index), c.loopedIndex);
        EXPECT_EQ(ListExtensions::GetLooped(first, c.index), c.plain);
    }
    // Empty lists are accepted input. Reads give the element type's default, 0 for int and null
    // for a Ref, and the index comes back unchanged.
    EXPECT_EQ(ListExtensions::GetLooped(none, looped, 4), 0);
    EXPECT_EQ(ListExtensions::GetLoopedIndex(none, looped, 4), 4);
    EXPECT_EQ(ListExtensions::Random(none), 0);
    EXPECT_EQ(ListExtensions::Random(std::vector<engine::Ref<Marker>>{}), nullptr);
}

TEST(Utilities, SafeIdentifiersAndListTests) {
    struct Case {
        const char* text;
        const char* safe;
    };
    // Each unsuitable character becomes one underscore, counted by character and not by byte, so Ö
    // and ü give one each. A leading digit is kept and gets an underscore in front.
    const Case cases[] = {
        {"my-level 2", "my_level_2"}, {"3d_map", "_3d_map"}, {"Ölü", "_l_"}, {"", "_"}};
    for (const auto& c : cases) EXPECT_EQ(Utilities::Utilities::MakeSafeForCode(c.text), c.safe);

    // Both a typed C++ vector and a Value that holds a list count. A string does not, although it
    // is a sequence too.
    EXPECT_TRUE(Utilities::Utilities::IsGenericList(std::vector<int>{}));
    EXPECT_FALSE(Utilities::Utilities::IsGenericList(std::string("list")));
    EXPECT_TRUE(Utilities::Utilities::IsGenericList(engine::Value::MakeList()));
    EXPECT_FALSE(Utilities::Utilities::IsGenericList(engine::Value(3)));
    EXPECT_EQ(CrashReportUtility::LastPlayedLevel, "LastPlayedLevel");
    CrashReportUtility::SetLastPlayedLevel(4);  // no crash reporter: nothing happens
}

class SceneSwitchTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Launch(
            [](engine::TypeRegistry& types, engine::LoadHooks&) {
                foundation::RegisterFoundationTypes(types);
                types.Register<PlacedSingleton>();
            },
            TestData("utilities"));
        auto go = GameObject::Create("Debug keys");
        go->AddComponent<SceneSwitch>();
        // The digit key replaces the active scene. Without this the key handler would go with the
        // old scene, and the later Escape press would find no listener.
        engine::DontDestroyOnLoad(go);
    }
};

TEST_F(SceneSwitchTest, DigitOneLoadsStructureAndEscapeQuits) {
    engine::InputInjector::PressKey(engine::KeyCode::Alpha1);
    Step(3);
    EXPECT_EQ(engine::SceneManager::GetActiveScene()->name(), "Structure_01");
    // Checked before Escape is pressed, so the quit request seen afterwards can only come from
    // that key.
    EXPECT_FALSE(engine::Engine::Get().QuitRequested());
    engine::InputInjector::PressKey(engine::KeyCode::Escape);
    Step();
    EXPECT_TRUE(engine::Engine::Get().QuitRequested());
}

}  // namespace
