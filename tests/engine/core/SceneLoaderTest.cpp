// The scene loader reads every value type-checked: whatever is mistyped, at
// whichever level of a scene file, it logs the file, object and key, skips
// what it cannot read and loads the rest; the game goes on.

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "support/EngineTest.h"

namespace {

using engine::GameObject;
using engine::SceneManager;

// Component with one field for each kind the loader converts: number, text, object reference,
// component reference and list.
class Probe : public engine::Component {
public:
    int number = 0;
    std::string label;
    engine::Ref<GameObject> other;
    engine::Ref<Probe> peer;
    std::vector<int> counts;
    // Counts wake-ups over all probes. Being static it survives a scene change, so it is reset
    // before each load.
    static inline int awakened = 0;
    // These names are what the table's warnings quote, so the table, the JSON texts and this list
    // must change together.
    void Describe(engine::Describer& d) override {
        d.Field("number", number)
            .Field("label", label)
            .Field("other", other)
            .Field("peer", peer)
            .Field("counts", counts);
    }
    void Awake() override { ++awakened; }
};

void RegisterProbe(engine::TypeRegistry& t, engine::LoadHooks&) {
    t.Register<Probe>();
}

// The object under test (id 1) comes first; a well-formed one (id 2) follows,
// so every case also shows that the rest of the file still loads.
const char* kGoodObject = R"({"id": 2, "name": "Good", "components": [
    {"type": "Probe", "fields": {"label": "good", "number": 4}}]})";

// One row of the table: a single broken object and the warning it must cause.
struct Case {
    // Only labels the row in failure output; it does not affect how the case runs.
    const char* level;
    const char* object;  // the first entry of "objects"
    // An empty text means that the object is valid and no warning may appear. Such rows guard
    // against a loader that rejects correct references or overrides.
    const char* logged;  // a fragment of the one warning expected
};

// clang-format off: one case a line reads as a table
const Case kCases[] = {
    // object
    {"object", R"(5)", "Bad.json: object #0 is not a JSON object; skipped."},
    {"object", R"(["A"])", "Bad.json: object #0 is not a JSON object; skipped."},
    {"object", R"({"id": 1, "name": 5})", "Bad.json: object #0: \"name\" is not text"},
    {"object", R"({"id": 1, "name": {"text": "A"}})", "Bad.json: object #0: \"name\" is not text"},
    {"object", R"({"id": 1, "name": "A", "tag": 3})", "object 'A': \"tag\" is not text"},
    {"object", R"({"id": 1, "name": "A", "layer": "UI"})", "object 'A': \"layer\" is not a layer"},
    {"object", R"({"id": 1, "name": "A", "layer": 99})",
     "object 'A': \"layer\" is not a layer number in 0..31"},
    {"object", R"({"id": 1, "name": "A", "active": "yes"})",
     "object 'A': \"active\" is not true or false"},
    {"object", R"({"id": "1", "name": "A"})", "object 'A': \"id\" is not a whole number"},
    {"object", R"({"id": 1, "name": "A", "parent": "2"})",
     "object 'A': \"parent\" is not a whole number"},
    {"object", R"({"id": 1, "name": "A", "transform": [1, 2, 3]})",
     "object 'A': \"transform\" is not a JSON object"},
    {"object", R"({"id": 1, "name": "A", "transform": {"position": "up"}})",
     "object 'A': field 'position' is not a 3D vector"},
    // component
    {"component", R"({"id": 1, "name": "A", "components": {"type": "Probe"}})",
     "object 'A': \"components\" is not a list"},
    {"component", R"({"id": 1, "name": "A", "components": ["Probe"]})",
     "object 'A': \"components[0]\" is not a JSON object"},
    {"component", R"({"id": 1, "name": "A", "components": [{"type": 7}]})",
     "object 'A': \"components[0].type\" is not text"},
    {"component", R"({"id": 1, "name": "A", "components": [{"fields": {}}]})",
     "object 'A': \"components[0].type\" is not present"},
    {"component", R"({"id": 1, "name": "A", "components": [{"type": "Probe", "enabled": 0}]})",
     "object 'A': \"components[0].enabled\" is not true or false"},
    {"component", R"({"id": 1, "name": "A", "components": [{"type": "Probe", "fields": [1]}]})",
     "object 'A': \"components[0].fields\" is not a JSON object"},
    // field
    {"field",
     R"({"id": 1, "name": "A", "components": [{"type": "Probe", "fields": {"number": "three"}}]})",
     "object 'A' Probe: field 'number' is not an integer"},
    {"field",
     R"({"id": 1, "name": "A", "components": [{"type": "Probe", "fields": {"label": ["x"]}}]})",
     "object 'A' Probe: field 'label' is not a string"},
    {"field",
     R"({"id": 1, "name": "A", "components": [{"type": "Probe", "fields": {"counts": {"0": 1}}}]})",
     "object 'A' Probe: field 'counts' is not a list"},
    {"field",
     R"({"id": 1, "name": "A", "components": [{"type": "Probe", "fields": {"counts": [1, "two"]}}]})",
     "object 'A' Probe.counts[1] is not an integer"},
    // reference
    {"reference",
     R"({"id": 1, "name": "A", "components": [{"type": "Probe", "fields": {"other": 2}}]})",
     "field 'other' is not a resolvable reference"},
    {"reference",
     R"({"id": 1, "name": "A", "components": [{"type": "Probe", "fields": {"other": {"ref": "2"}}}]})",
     "field 'other' is not a resolvable reference"},
    {"reference",
     R"({"id": 1, "name": "A", "components": [{"type": "Probe", "fields": {"peer": {"ref": 2, "component": 5}}}]})",
     "field 'peer' is not a resolvable reference"},
    {"reference",
     R"({"id": 1, "name": "A", "components": [{"type": "Probe", "fields": {"peer": {"ref": 2, "component": "Probe", "index": "0"}}}]})",
     "field 'peer' is not a resolvable reference"},
    {"reference",
     R"({"id": 1, "name": "A", "components": [{"type": "Probe", "fields": {"other": {"asset": 5}}}]})",
     "field 'other' is not a resolvable reference"},
    {"reference",
     R"({"id": 1, "name": "A", "components": [{"type": "Probe", "fields": {"other": {"ref": 2}, "peer": {"ref": 2, "component": "Probe", "index": 0}}}]})",
     ""},
    // prefab instance and its overrides (Prefabs/Crate: "Crate" with a Probe, child "Lid" id 2)
    {"prefab", R"({"id": 1, "name": "A", "prefab": 5})", "object 'A': \"prefab\" is not text"},
    {"prefab", R"({"id": 1, "name": "A", "prefab": "Prefabs/Missing"})",
     "object 'A': prefab 'Prefabs/Missing' is missing or unreadable; skipped."},
    {"prefab",
     R"({"id": 1, "name": "A", "prefab": "Prefabs/Crate", "overrides": {"component": "Probe"}})",
     "object 'A': \"overrides\" is not a list"},
    {"prefab", R"({"id": 1, "name": "A", "prefab": "Prefabs/Crate", "overrides": [5]})",
     "object 'A': \"overrides[0]\" is not a JSON object"},
    {"prefab",
     R"({"id": 1, "name": "A", "prefab": "Prefabs/Crate", "overrides": [{"object": "2", "active": false}]})",
     "object 'A': \"overrides[0].object\" is not a whole number"},
    {"prefab",
     R"({"id": 1, "name": "A", "prefab": "Prefabs/Crate", "overrides": [{"object": 99, "active": false}]})",
     "object 'A': \"overrides[0].object\" is not an id in the prefab"},
    {"prefab",
     R"({"id": 1, "name": "A", "prefab": "Prefabs/Crate", "overrides": [{"object": 2, "active": 0}]})",
     "object 'A': \"overrides[0].active\" is not true or false"},
    {"prefab",
     R"({"id": 1, "name": "A", "prefab": "Prefabs/Crate", "overrides": [{"component": 5}]})",
     "object 'A': \"overrides[0].component\" is not text"},
    {"prefab",
     R"({"id": 1, "name": "A", "prefab": "Prefabs/Crate", "overrides": [{"component": "Nope"}]})",
     "object 'A': \"overrides[0].component\" is not a registered component type"},
    {"prefab",
     R"({"id": 1, "name": "A", "prefab": "Prefabs/Crate", "overrides": [{"component": "Probe", "index": "0"}]})",
     "object 'A': \"overrides[0].index\" is not a whole number"},
    {"prefab",
     R"({"id": 1, "name": "A", "prefab": "Prefabs/Crate", "overrides": [{"component": "Probe", "index": 3}]})",
     "object 'A': \"overrides[0]\" is not a component the prefab object has"},
    {"prefab",
     R"({"id": 1, "name": "A", "prefab": "Prefabs/Crate", "overrides": [{"component": "Probe", "enabled": "no"}]})",
     "object 'A': \"overrides[0].enabled\" is not true or false"},
    {"prefab",
     R"({"id": 1, "name": "A", "prefab": "Prefabs/Crate", "overrides": [{"component": "Probe", "fields": [1]}]})",
     "object 'A': \"overrides[0].fields\" is not a JSON object"},
    {"prefab",
     R"({"id": 1, "name": "A", "prefab": "Prefabs/Crate", "overrides": [{"component": "Probe", "fields": {"number": "five"}}]})",
     "object 'A' overrides[0] Probe: field 'number' is not an integer"},
    {"prefab",
     R"({"id": 1, "name": "A", "prefab": "Prefabs/Crate", "overrides": [{"component": "Probe", "fields": {"other": {"ref": "2"}}}]})",
     "object 'A' overrides[0] Probe: field 'other' is not a resolvable reference"},
    {"prefab",
     R"({"id": 1, "name": "A", "prefab": "Prefabs/Crate", "overrides": [{"object": 2, "component": "Probe", "fields": {"number": 8}}]})",
     ""},
    {"prefab", R"({"id": 1, "name": "A", "prefab": "../Scenes/Start"})",
     "prefab '../Scenes/Start' is not a name inside the Resources folder; skipped."},
};
// clang-format on

const char* kCratePrefab = R"({"objects": [
    {"id": 1, "name": "Crate", "components": [{"type": "Probe", "fields":
        {"label": "crate", "number": 1, "peer": {"ref": 2, "component": "Probe"}}}]},
    {"id": 2, "name": "Lid", "parent": 1, "components": [{"type": "Probe", "fields": {"label": "lid"}}]}]})";

// A prefab that places itself: the loader stops at its nesting limit.
const char* kLoopPrefab = R"({"objects": [
    {"id": 1, "name": "Loop"}, {"id": 2, "prefab": "Prefabs/Loop", "parent": 1}]})";

// Builds a small asset folder on disk for each test, launches on an empty start scene, and then
// lets tests swap in a scene text of their own through LoadBad.
class SceneLoaderTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Probe::awakened = 0;
        // Lies within the test's data folder, so the files are separate from the shared test data.
        assets_ = DataDir() / "assets";
        std::filesystem::create_directories(assets_ / "Scenes");
        // Bad.json is listed here although it does not exist yet. It has to be known as a scene so
        // that LoadBad can later load it by name.
        std::ofstream(assets_ / "ProjectSettings.json")
            << R"({"scenes": ["Scenes/Start.json", "Scenes/Bad.json"]})";
        // An empty first scene means that no probe or warning comes from the launch itself.
        std::ofstream(assets_ / "Scenes" / "Start.json") << R"({"objects": []})";
        std::filesystem::create_directories(assets_ / "Resources" / "Prefabs");
        // Prefabs are named relative to the Resources folder and without extension, so this file
        // is "Prefabs/Crate" in the scene texts.
        std::ofstream(assets_ / "Resources" / "Prefabs" / "Crate.json") << kCratePrefab;
        std::ofstream(assets_ / "Resources" / "Prefabs" / "Loop.json") << kLoopPrefab;
        // Comes last, because the engine reads the project settings and first scene from the files
        // written above.
        Launch(RegisterProbe, assets_);
    }

    /// Writes Bad.json and loads it as the only scene.
    void LoadBad(const std::string& file) {
        // Opening the stream truncates the old text, and the temporary closes at the end of the
        // statement, so the whole file is on disk before the load begins. Repeated calls rely on
        // the scene being read from disk again each time.
        std::ofstream(assets_ / "Scenes" / "Bad.json") << file;
        // Cleared just before the load, so what Warnings returns afterwards belongs to this file
        // alone.
        logs.Clear();
        Probe::awakened = 0;
        SceneManager::LoadScene("Bad");
        // Gives the load, the change of scene and the waking of the new objects frames in which to
        // happen.
        Step(3);
    }

    // Returns everything logged above the plain level, in order. Tests compare the size of this
    // list, so an extra warning fails them just as a missing one does.
    [[nodiscard]] std::vector<std::string> Warnings() const {
        std::vector<std::string> out;
        for (const auto& e : logs.Entries())
            if (e.type != engine::LogType::Log) out.push_back(e.Printed());
        return out;
    }

    std::filesystem::path assets_;
};

// Runs every row through the same steps: the broken object goes first and a good one after it,
// then the one warning is checked, and then the good object. A loader that gave up at the first
// error would lose the second object.
TEST_F(SceneLoaderTest, AMistypedValueAtAnyLevelIsNamedSkippedAndTheRestLoads) {
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::string(c.level) + ": " + c.object);
        // For the row whose object is 5, the file reads {"objects": [5, {"id": 2, "name": "Good",
        // ...}]}, and the warning must name object #0.
        LoadBad(std::string(R"({"objects": [)") + c.object + ", " + kGoodObject + "]}");
        auto* scene = SceneManager::GetActiveScene();
        ASSERT_NE(scene, nullptr);
        EXPECT_EQ(scene->name(), "Bad");
        const auto warnings = Warnings();
        // Tests the first character, so an empty text takes the branch that expects silence.
        if (*c.logged) {
            // Must stop the test on failure, because the next line reads the first warning and an
            // empty list has none.
            ASSERT_EQ(warnings.size(), 1u) << (warnings.empty() ? "" : warnings[0]);
            EXPECT_NE(warnings[0].find(c.logged), std::string::npos) << warnings[0];
        } else {
            EXPECT_TRUE(warnings.empty());
        }
        // Each load replaces the previous scene, so this is the object from the current row, not
        // one left from the row before.
        auto good = engine::FindGameObject("Good");
        ASSERT_TRUE(good);
        auto probe = good->GetComponent<Probe>();
        ASSERT_TRUE(probe);
        EXPECT_EQ(probe->label, "good");
        EXPECT_EQ(probe->number, 4);
        // Only a lower bound fits all rows: with object 5 the good probe alone wakes, while a row
        // that places the crate prefab can wake its probes too.
        EXPECT_GE(Probe::awakened, 1);  // the objects read woke
    }
}

// Puts several faults into one object to show that each costs only its own value: the probe's
// number and reference are still read, though the name, layer and label around them are not.
TEST_F(SceneLoaderTest, AMistypedObjectKeepsWhatItCouldRead) {
    LoadBad(R"({"objects": [{"id": 1, "name": 5, "layer": "UI", "components": [
        "Probe", {"type": "Probe", "fields": {"number": 9, "label": 3, "other": {"ref": 2}}}]},)" +
            std::string(kGoodObject) + "]}");
    // One each for the name, the layer, the first component entry and the label.
    EXPECT_EQ(Warnings().size(), 4u);
    // An object whose name cannot be read gets this default name.
    auto unnamed = engine::FindGameObject("GameObject");
    ASSERT_TRUE(unnamed);
    // "UI" is not accepted as a layer, since the file must give a number, so the object stays on
    // layer 0.
    EXPECT_EQ(unnamed->layer(), 0);
    auto probe = unnamed->GetComponent<Probe>();
    ASSERT_TRUE(probe);
    EXPECT_EQ(probe->number, 9);
    EXPECT_EQ(probe->label, "");
    // The reference points to id 2, which comes later in the file, so it can only be resolved once
    // the later object is known.
    ASSERT_TRUE(probe->other);
    EXPECT_EQ(probe->other->name(), "Good");
    // With no readable name the warnings fall back to the object's position in the list, counted
    // from 0; objects with a name are quoted by it instead.
    EXPECT_TRUE(logs.Contains("Bad.json: object #0: \"components[0]\" is not a JSON object"));
    EXPECT_TRUE(logs.Contains("Bad.json: object #0 Probe: field 'label' is not a string"));
}

TEST_F(SceneLoaderTest, AFileWithoutAnObjectListLoadsAnEmptySceneAndTheGameGoesOn) {
    // All four are valid JSON of the wrong shape: a list at the top, a number or a single object
    // in place of the list, and a bare number.
    for (const char* file : {R"([])", R"({"objects": 5})", R"({"objects": {"id": 1}})", "7"}) {
        SCOPED_TRACE(file);
        LoadBad(file);
        ASSERT_NE(SceneManager::GetActiveScene(), nullptr);
        // The scene still becomes the active one, so code waiting for the change is not left in
        // the old scene.
        EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Bad");
        EXPECT_EQ(SceneManager::GetActiveScene()->rootCount(), 0);
        EXPECT_TRUE(logs.Contains("Bad.json: no \"objects\" list; nothing loaded."));
        // One more frame shows that the engine keeps running with an empty scene.
        Step();
    }
}

// Shows where each value of an instance comes from. The scene's name and transform apply to the
// root, the overrides change single fields, and what they leave out keeps the prefab's value.
TEST_F(SceneLoaderTest, APrefabInstanceTakesItsOverridesAndSceneReferences) {
    // The raw string needs its own delimiter because the name "Crate (1)" contains a bracket
    // followed by a quote, which would end a plain one. An override without "object" targets the
    // prefab's root; "object": 2 is the prefab's own id for the lid, not the scene's object 2.
    LoadBad(R"json({"objects": [{"id": 1, "prefab": "Prefabs/Crate", "name": "Crate (1)",
        "transform": {"position": [1, 2, 3]}, "overrides": [
            {"component": "Probe", "fields": {"number": 5, "other": {"ref": 3}}},
            {"object": 2, "component": "Probe", "enabled": false},
            {"object": 2, "active": false}]},
        {"id": 2, "name": "Good", "components": [{"type": "Probe", "fields":
            {"label": "good", "number": 4, "other": {"ref": 1}}}]},
        {"id": 3, "name": "Post"}]})json");
    EXPECT_TRUE(Warnings().empty());
    auto crate = engine::FindGameObject("Crate (1)");
    ASSERT_TRUE(crate);
    EXPECT_EQ(crate->transform().position(), (engine::Vector3{1, 2, 3}));
    auto probe = crate->GetComponent<Probe>();
    ASSERT_TRUE(probe);
    EXPECT_EQ(probe->label, "crate");  // from the prefab
    EXPECT_EQ(probe->number, 5);       // overridden
    ASSERT_TRUE(probe->other);
    // The scene and the prefab both use id 2, so ids must be looked up in the right file:
    // overrides use the scene's ids, and references stored in the prefab use its own.
    EXPECT_EQ(probe->other->name(), "Post");  // an override reference names a scene object
    ASSERT_TRUE(probe->peer);                 // a prefab reference stays inside the instance
    EXPECT_EQ(probe->peer->label, "lid");
    // Comes from the second override, and the inactive object below from the third, so several
    // overrides can address the same child.
    EXPECT_FALSE(probe->peer->enabled());
    EXPECT_FALSE(probe->peer->gameObject()->activeSelf());
    // (No two objects here refer to each other: references hold their targets alive.)
    auto good = engine::FindGameObject("Good")->GetComponent<Probe>();
    ASSERT_TRUE(good->other);
    EXPECT_TRUE(good->other.SameObject(crate.get()));  // the instance id names its root
    // The two are the crate's own probe and the one on "Good"; "Post" has no probe.
    EXPECT_EQ(Probe::awakened, 2);                     // the inactive lid does not wake
}

// Guards against endless recursion: each "Loop" contains another "Loop", so without a limit the
// load would never finish.
TEST_F(SceneLoaderTest, APrefabThatPlacesItselfStopsAtTheNestingLimit) {
    LoadBad(R"({"objects": [{"id": 1, "prefab": "Prefabs/Loop"}, )" + std::string(kGoodObject) +
            "]}");
    // Each level places just one further instance, so the limit is met once and logged once.
    EXPECT_EQ(logs.Count("nests deeper than 8 prefabs; skipped."), 1);
    EXPECT_EQ(Warnings().size(), 1u);
    // The levels created before the limit stay in the scene, and the object after the looping one
    // still loads.
    EXPECT_TRUE(engine::FindGameObject("Loop"));
    EXPECT_TRUE(engine::FindGameObject("Good"));
}

}  // namespace
