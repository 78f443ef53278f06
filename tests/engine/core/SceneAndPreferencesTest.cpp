// Scene files, asynchronous loads with held activation, persistent objects,
// and preferences across launches.

#include <cmath>
#include <fstream>
#include <limits>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Preferences.h"
#include "engine/core/SceneManager.h"
#include "support/EngineTest.h"

namespace {

using engine::GameObject;
using engine::SceneManager;

// Component whose fields cover a number, a text, a reference to an object and a reference to
// another component, so one scene file can exercise each kind.
class Marker : public engine::Component {
public:
    int number = 0;
    std::string label;
    engine::Ref<GameObject> other;
    engine::Ref<Marker> peer;
    // Shared by all markers and outliving each launch, so SetUp has to clear it or labels from an
    // earlier test would be counted.
    static inline std::vector<std::string> destroyed;
    // The names given here are the keys looked up in the scene file and quoted in the loader's
    // warnings, so renaming one breaks the scene data.
    void Describe(engine::Describer& d) override {
        d.Field("number", number).Field("label", label).Field("other", other).Field("peer", peer);
    }
    void OnDestroy() override { destroyed.push_back(label); }
};

// A component type must be registered before a scene can name it; otherwise the loader logs it as
// an unknown component type.
void RegisterMarker(engine::TypeRegistry& t, engine::LoadHooks&) {
    t.Register<Marker>();
}

class SceneTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Marker::destroyed.clear();
        // Launching with the test scenes loads the first one at once, so its objects already exist
        // when a test body starts.
        Launch(RegisterMarker, TestData("engine/scenes"));
    }
};

TEST_F(SceneTest, FirstSceneIsReadWithFieldsAndReferences) {
    auto* scene = SceneManager::GetActiveScene();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->name(), "First");
    auto markers = engine::FindObjectsOfType<Marker>();
    ASSERT_EQ(markers.size(), 2u);
    EXPECT_EQ(markers[0]->label, "first-a");
    EXPECT_EQ(markers[0]->number, 3);
    EXPECT_EQ(markers[0]->other->name(), "B");
    // Compares identity rather than contents: the reference must lead to the very component found
    // in the scene, not to an equal one.
    EXPECT_TRUE(markers[0]->peer.SameObject(markers[1].get()));
    EXPECT_EQ(markers[1]->gameObject()->transform().parent()->gameObject()->name(), "A");
}

// Follows one load through its two stages. While activation is held the old scene stays active,
// and once it is allowed the swap happens and only objects marked as persistent survive from
// before.
TEST_F(SceneTest, AsyncLoadHoldsAtPointNineThenUnloadsOldSceneButKeepsPersistent) {
    auto keep = GameObject::Create("Keeper");
    keep->AddComponent<Marker>()->label = "keeper";
    engine::DontDestroyOnLoad(keep);

    auto op = SceneManager::LoadSceneAsync(1);
    ASSERT_TRUE(op);
    // Has to be set before any frame runs, or the load could activate by itself.
    op->SetAllowSceneActivation(false);
    // Several seconds pass so that the 0.9 is shown to be a held position and not a moment in a
    // load still moving.
    StepSeconds(3);
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "First");

    op->SetAllowSceneActivation(true);
    Step(2);
    EXPECT_TRUE(op->isDone());
    EXPECT_FLOAT_EQ(op->progress(), 1.0f);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Second");
    // The exact list proves two things: the old scene's markers were destroyed in this order, and
    // "keeper" was not destroyed with them.
    EXPECT_EQ(Marker::destroyed, (std::vector<std::string>{"first-a", "first-b"}));
    EXPECT_TRUE(keep);
    EXPECT_FALSE(engine::FindGameObject("A"));
    EXPECT_TRUE(engine::FindGameObject("C"));
}

// Unloads are queued with a plain scene pointer, and an earlier operation in the queue may destroy
// that scene. A queued unload must then still complete, or code waiting on it would hang, and must
// not use the stale pointer.
TEST_F(SceneTest, QueuedUnloadOfASceneAlreadyGoneCompletesWithoutTouchingIt) {
    // Additive mode keeps "First" loaded beside "Second", which gives the later single-mode load
    // two scenes to clear.
    auto second = SceneManager::LoadSceneAsync(1, engine::LoadSceneMode::Additive);
    StepSeconds(1);
    ASSERT_TRUE(second->isDone());
    auto* scene = SceneManager::GetSceneByName("Second");
    ASSERT_NE(scene, nullptr);
    // Twice for one scene, and a single-mode load queued before either runs.
    auto single = SceneManager::LoadSceneAsync(0);
    // The single-mode load was queued first, so it removes "Second" before either of these unloads
    // gets its turn.
    auto first = SceneManager::UnloadSceneAsync(scene);
    auto again = SceneManager::UnloadSceneAsync(scene);
    StepSeconds(2);
    EXPECT_TRUE(single->isDone());
    EXPECT_TRUE(first->isDone());
    EXPECT_TRUE(again->isDone());
    // One scene is left: the single-mode load replaced both open scenes with a fresh "First", and
    // the two late unloads took nothing away from it.
    EXPECT_EQ(SceneManager::sceneCount(), 1);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "First");
    EXPECT_TRUE(engine::FindGameObject("A"));
}

TEST_F(SceneTest, BadDataIsLoggedAndDefaulted) {
    auto op = SceneManager::LoadSceneAsync("Broken");
    ASSERT_TRUE(op);
    StepSeconds(1);
    EXPECT_TRUE(op->isDone());
    EXPECT_TRUE(logs.Contains("unknown component type 'NoSuchType'"));
    EXPECT_TRUE(logs.Contains("field 'number' is not an integer"));
    auto marker = engine::FindObjectOfType<Marker>();
    ASSERT_TRUE(marker);
    // The mistyped number leaves the member at its initial 0, while the label after it is still
    // read.
    EXPECT_EQ(marker->number, 0);
    EXPECT_EQ(marker->label, "broken");
}

// Has no SetUp of its own, because several tests must place a prefs.json in the data folder before
// they launch.
class PreferencesTest : public testing_support::EngineTest {};

TEST_F(PreferencesTest, ValuesWrittenInOneRunAreReadInTheNext) {
    Launch();
    engine::Preferences::SetInt("Coin", 1200);
    engine::Preferences::SetFloat("AimSensitivity", 0.75f);
    // The key holds a two-byte UTF-8 character, so this also checks that keys outside ASCII
    // survive the file. The hex escape ends at the P, which is not a hex digit.
    engine::Preferences::SetString("EQU\xC4\xB0PPED_CHARACTER_DATA", "Hunter");
    engine::Preferences::Checkpoint();
    Step();  // written at the end of the frame that asked for a checkpoint
    EXPECT_FALSE(engine::Preferences::IsDirty());
    Relaunch();
    EXPECT_EQ(engine::Preferences::GetInt("Coin"), 1200);
    EXPECT_FLOAT_EQ(engine::Preferences::GetFloat("AimSensitivity"), 0.75f);
    EXPECT_EQ(engine::Preferences::GetString("EQU\xC4\xB0PPED_CHARACTER_DATA"), "Hunter");
    EXPECT_EQ(engine::Preferences::GetInt("Missing", 5), 5);
    // A key of another type reads as the default.
    EXPECT_EQ(engine::Preferences::GetString("Coin", "none"), "none");
}

// Damage must not cost the player the old file: it is copied to a name ending in .corrupt before
// the store starts empty.
TEST_F(PreferencesTest, DamagedFileIsKeptAsideAndStoreOpensEmpty) {
    { std::ofstream(DataDir() / "prefs.json") << "{ not json"; }
    Launch();
    EXPECT_FALSE(engine::Preferences::HasKey("Coin"));
    EXPECT_TRUE(std::filesystem::exists(DataDir() / "prefs.json.corrupt"));
    EXPECT_TRUE(logs.Contains("is damaged"));
}

// A tampered or older save may hold a key as another kind: the game reads
// its default, and the log names the file and key once, not on every read.
TEST_F(PreferencesTest, AValueSavedAsAnotherKindReadsTheDefaultAndIsNamedOnce) {
    {
        // Each key maps to an object whose single member names the kind and holds the value. Here
        // a text sits where an int will be read, and an int where a float will be read.
        std::ofstream(DataDir() / "prefs.json") << R"({"LastPlayedLevel": {"string": "x"},
        "Volume": {"int": 3}})";
    }
    Launch();
    // Repeated reads show that the default comes back each time while the warning does not.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(engine::Preferences::GetInt("LastPlayedLevel", 7), 7);
        EXPECT_FLOAT_EQ(engine::Preferences::GetFloat("Volume", 0.5f), 0.5f);
        // Reading with the matching kind still works after the failed float read, so the mismatch
        // did not discard the saved value.
        EXPECT_EQ(engine::Preferences::GetInt("Volume"), 3);
    }
    const std::string file = (DataDir() / "prefs.json").string();
    EXPECT_EQ(logs.Count("Preferences: '" + file +
                         "' holds \"LastPlayedLevel\" as a string where an int is read; using the "
                         "default until it is set again."),
              1);
    EXPECT_EQ(logs.Count("Preferences: '" + file +
                         "' holds \"Volume\" as an int where a float is read; using the default "
                         "until it is set again."),
              1);
    // Two lines in total, one for each mismatched key, so the matching int reads logged nothing.
    EXPECT_EQ(logs.Lines().size(), 2u);
}

// When the damaged file cannot be copied aside whole it is the only record
// of the save: the run starts empty, says so, and never writes over it.
TEST_F(PreferencesTest, ADamagedFileThatCannotBeKeptAsideIsNeverSavedOver) {
    const auto prefs = DataDir() / "prefs.json";
    { std::ofstream(prefs) << "{ not json"; }
    // A folder already holding the target name blocks the copy without depending on file
    // permissions.
    std::filesystem::create_directory(DataDir() / "prefs.json.corrupt");  // the copy fails
    Launch();
    EXPECT_FALSE(logs.Contains("; kept aside as"));
    EXPECT_TRUE(
        logs.Contains("Preferences: '" + prefs.string() +
                      "' is damaged and could not be kept aside as 'prefs.json.corrupt' ("));
    EXPECT_TRUE(
        logs.Contains("); starting with empty preferences, which will not be saved over it."));
    // A changed value is then offered to the file in three ways: by passing frames, by an explicit
    // Save and by quitting. None of them may replace the damaged text.
    engine::Preferences::SetInt("Coin", 10);
    Step(3);
    engine::Preferences::Save();
    Quit();
    std::ifstream in(prefs);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "{ not json");
    EXPECT_TRUE(logs.Contains("could not be saved"));
    EXPECT_FALSE(logs.Contains("could not write")) << "no write was even tried";
}

TEST_F(PreferencesTest, APrefsFileThatIsAFolderIsNamedAndLeftAlone) {
    // The inner folder makes prefs.json a folder that is not empty, and finding it again at the
    // end shows that nothing replaced or cleared it.
    std::filesystem::create_directories(DataDir() / "prefs.json" / "inside");
    Launch();
    EXPECT_EQ(logs.Count("Preferences: '" + (DataDir() / "prefs.json").string() +
                         "' is not a regular file; starting with empty preferences, which will "
                         "not be saved."),
              1);
    EXPECT_FALSE(logs.Contains("kept aside"));
    EXPECT_FALSE(std::filesystem::exists(DataDir() / "prefs.json.corrupt"));
    engine::Preferences::SetInt("Coin", 10);
    Step(3);
    Quit();
    EXPECT_TRUE(std::filesystem::is_directory(DataDir() / "prefs.json" / "inside"));
    // No temporary file is left either, so the save was refused before it began writing.
    EXPECT_FALSE(std::filesystem::exists(DataDir() / "prefs.json.tmp"));
    EXPECT_FALSE(logs.Contains("could not write"));
}

// A float that JSON cannot hold as a number was once written as null, and the
// next launch found the whole file damaged and started empty.
TEST_F(PreferencesTest, FloatsThatAreNotFiniteSurviveSavesAndKeepTheFileReadable) {
    constexpr float inf = std::numeric_limits<float>::infinity();
    Launch();
    engine::Preferences::SetInt("Coin", 1200);
    engine::Preferences::SetFloat("Up", inf);
    engine::Preferences::SetFloat("Down", -inf);
    engine::Preferences::SetFloat("Odd", std::numeric_limits<float>::quiet_NaN());
    engine::Preferences::Checkpoint();
    Step();
    // NaN never compares equal to itself, so a plain comparison of old and new would mark the
    // store as changed on each call.
    engine::Preferences::SetFloat("Odd", std::numeric_limits<float>::quiet_NaN());
    EXPECT_FALSE(engine::Preferences::IsDirty()) << "setting NaN again is no change";
    // Two launches are needed: the first reads what this run wrote, and the second reads what a
    // run that had itself loaded those values left behind.
    for (int launch = 0; launch < 2; ++launch) {
        Relaunch();
        EXPECT_FALSE(std::filesystem::exists(DataDir() / "prefs.json.corrupt"));
        EXPECT_EQ(engine::Preferences::GetInt("Coin"), 1200);
        EXPECT_EQ(engine::Preferences::GetFloat("Up"), inf);
        EXPECT_EQ(engine::Preferences::GetFloat("Down"), -inf);
        // Needs isnan, since an equality check on NaN would fail even when the value came back
        // correctly.
        EXPECT_TRUE(std::isnan(engine::Preferences::GetFloat("Odd")));
        engine::Preferences::SetInt("Coin", 1200 + launch);  // forces a whole rewrite
        engine::Preferences::SetInt("Coin", 1200);
    }
}

// Found by fuzzing: a number beyond float's range reads as infinity, as a float
// parser gives, and saves to a file the next launch reads.
TEST_F(PreferencesTest, AFloatBeyondItsRangeReadsAsInfinityAndSavesReadably) {
    std::filesystem::copy_file(TestData("fuzz/preferences/float-beyond-range.json"),
                               DataDir() / "prefs.json");
    Launch();
    EXPECT_EQ(engine::Preferences::GetFloat("a"), std::numeric_limits<float>::infinity());
    // The fixture file is only read so far. Changing a key makes the store write the file anew,
    // infinity included, so the relaunch tests the store's own output.
    engine::Preferences::SetInt("Coin", 1);
    engine::Preferences::SetInt("Coin", 1200);
    Relaunch();
    EXPECT_FALSE(std::filesystem::exists(DataDir() / "prefs.json.corrupt"));
    EXPECT_EQ(engine::Preferences::GetInt("Coin"), 1200);
    EXPECT_EQ(engine::Preferences::GetFloat("a"), std::numeric_limits<float>::infinity());
}

// The handler's value can only reach the next run if the store is written after the quit handlers
// have run. Writing it earlier would lose whatever components save on their way out.
TEST_F(PreferencesTest, QuitWritesPreferencesAfterQuitHandlers) {
    struct SavesOnQuit : engine::Component {
        void OnApplicationQuit() override { engine::Preferences::SetInt("SavedOnQuit", 1); }
    };
    Launch();
    GameObject::Create("Q")->AddComponent<SavesOnQuit>();
    // Ends the first run, which triggers the quit handler, and then starts a second one that reads
    // the file.
    Relaunch();
    EXPECT_EQ(engine::Preferences::GetInt("SavedOnQuit"), 1);
}

}  // namespace
