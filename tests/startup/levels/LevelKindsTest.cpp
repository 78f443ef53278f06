// The level kinds: a level spawned from a template reports loaded when its
// behaviour wakes and unloaded when that object is destroyed; a scene level
// loads additively with its activation held until 0.9, reports progress, and
// unloads its scene. Only one level is current at a time.
#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Asset.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "foundation/Foundation.h"
#include "startup/Startup.h"
#include "startup/levels/LevelBaseAsset.h"
#include "startup/levels/LevelBehaviourBase.h"
#include "startup/levels/LevelFromScene.h"
#include "startup/levels/LevelFromTemplate.h"
#include "startup/levels/LevelUtility.h"
#include "support/EngineTest.h"

namespace level_kinds_test {
namespace {

using engine::GameObject;
using engine::Ref;
using engine::SceneManager;
using QuorvaleGames::GameUtilities::Behaviours::LevelBehaviourBase;
using QuorvaleGames::GameUtilities::Models::SceneLevelBase;
using QuorvaleGames::GameUtilities::Models::SceneLevelBaseAsset;
using QuorvaleGames::GameUtilities::Models::TemplateLevelBase;
using QuorvaleGames::GameUtilities::Utilities::LevelUtility;

using Journal = std::vector<std::string>;
// Points at the fixture's `notes` from SetUp to TearDown. ArenaLevel objects and the captureless
// callbacks below hold no pointer to the fixture, so they reach its journal through this.
Journal* journal = nullptr;  // the running test's journal

// Drops the entry while `journal` is null, so a level disposed during the engine's shutdown writes
// nowhere.
void Note(std::string entry) {
    if (journal) journal->push_back(std::move(entry));
}

/// A level root that notes its initialise and dispose calls.
class ArenaLevel : public LevelBehaviourBase {
public:
    ArenaLevel() = default;
    // Only the base part needs copying. The template and its spawned copy both write through
    // `journal`, so their entries land in one list and are told apart only by when they come.
    ArenaLevel(const ArenaLevel& other) : LevelBehaviourBase(other) {}
    void Initialize() override { Note("Initialize"); }
    void Dispose() override { Note("Dispose"); }
};

class LevelKindsTest : public testing_support::EngineTest {
protected:
    // The base SetUp goes first because Launch uses the data folder it makes. The journal is
    // attached before the launch, so nothing noted while the engine starts is lost.
    void SetUp() override {
        EngineTest::SetUp();
        journal = &notes;
        Launch(
            [](engine::TypeRegistry& types, engine::LoadHooks& hooks) {
                foundation::RegisterFoundationTypes(types);
                startup::RegisterStartupTypes(types);
                foundation::RegisterFoundationHooks(hooks);
                types.Register<ArenaLevel>();
            },
            TestData("levels"));
    }
    // The journal is detached before the base quits the engine: objects destroyed in that shutdown
    // may still call Dispose, and Note then ignores them.
    void TearDown() override {
        journal = nullptr;
        EngineTest::TearDown();
    }

    /// Loads through the level utility, noting the notices.
    void LoadLevel(std::shared_ptr<QuorvaleGames::GameUtilities::Models::LevelBase> level) {
        // The completion callback is passed first and the start callback second, the reverse of
        // the order in which they are noted.
        LevelUtility::LoadLevel(
            std::move(level), [] { Note("Loaded"); }, [] { Note("Loading"); });
    }
    void UnloadLevel() {
        LevelUtility::UnloadCurrentLevel([] { Note("Unloaded"); }, [] { Note("Unloading"); });
    }
    /// Steps tenths of a second until `entry` is noted (at most five seconds).
    bool StepUntilNoted(const std::string& entry) {
        // At most 50 steps of 0.1 s. The check comes before the step, so an entry already noted
        // costs no time, and the check after the loop catches one noted in the fiftieth step.
        for (int i = 0; i < 50; ++i) {
            if (Noted(entry)) return true;
            StepSeconds(0.1);
        }
        return Noted(entry);
    }
    [[nodiscard]] bool Noted(const std::string& entry) const {
        return std::find(notes.begin(), notes.end(), entry) != notes.end();
    }

    Journal notes;
};

// ---- template levels ---------------------------------------------------------------

TEST_F(LevelKindsTest, TemplateLevelReportsLoadedWhenItsBehaviourWakesAndUnloadedOnceDestroyed) {
    auto templateObject = GameObject::Create("Arena");
    auto levelTemplate = templateObject->AddComponent<ArenaLevel>();
    notes.clear();  // the template's own wake-up belongs to no level
    auto level = std::make_shared<TemplateLevelBase>();
    level->levelTemplate = levelTemplate;

    LoadLevel(level);
    // No frame has been stepped yet, so the whole template load runs inside the LoadLevel call,
    // and the loaded notice comes before the behaviour is initialised.
    EXPECT_EQ(notes, (Journal{"Loading", "Loaded", "Initialize"}));
    ASSERT_TRUE(level->BehaviourBase());
    EXPECT_FALSE(level->BehaviourBase().SameObject(levelTemplate.get())) << "a copy is spawned";
    // Taken while the instance is alive, so that its turning false further down shows that the
    // object itself was destroyed and not merely forgotten by the level.
    const auto instanceObject = level->BehaviourBase()->gameObject();

    notes.clear();
    UnloadLevel();
    EXPECT_EQ(notes, (Journal{"Unloading"})) << "the object goes at the end of the frame";
    // The level stays current while its object waits to be destroyed, so another level cannot be
    // loaded in between.
    EXPECT_EQ(LevelUtility::CurrentLevel(), level);
    Step();
    // One frame is enough to finish the unload. The behaviour is disposed first, and only then is
    // the unload reported.
    EXPECT_EQ(notes, (Journal{"Unloading", "Dispose", "Unloaded"}));
    EXPECT_FALSE(instanceObject);
    EXPECT_TRUE(templateObject) << "the template stays";
    EXPECT_FALSE(level->BehaviourBase());
    EXPECT_EQ(LevelUtility::CurrentLevel(), nullptr);
}

// Two objects carry an ArenaLevel here, the template and its spawned copy. Both note Dispose when
// destroyed, but only losing the copy may clear the level's behaviour.
TEST_F(LevelKindsTest, OnlyTheLiveInstanceEndsTheTemplateLevel) {
    auto templateObject = GameObject::Create("Arena");
    auto level = std::make_shared<TemplateLevelBase>();
    level->levelTemplate = templateObject->AddComponent<ArenaLevel>();
    LoadLevel(level);
    notes.clear();

    // Destroys within the call rather than at the end of the frame, so the checks need no Step.
    engine::DestroyImmediate(templateObject);
    EXPECT_EQ(notes, (Journal{"Dispose"}));
    EXPECT_TRUE(level->BehaviourBase()) << "the template is not the level's instance";
    EXPECT_EQ(LevelUtility::CurrentLevel(), level);

    engine::DestroyImmediate(level->BehaviourBase()->gameObject());
    // The second entry is the copy's. No "Unloaded" appears because UnloadLevel, which hands over
    // that callback, was never called.
    EXPECT_EQ(notes, (Journal{"Dispose", "Dispose"}));
    EXPECT_FALSE(level->BehaviourBase());
}

TEST_F(LevelKindsTest, TemplateLevelWithoutTemplateStillUnloads) {
    LoadLevel(std::make_shared<TemplateLevelBase>());
    EXPECT_TRUE(logs.Contains("Template level has no level template to spawn."));
    // The start is still announced, but "Loaded" never follows, as there is no behaviour to wake.
    EXPECT_EQ(notes, (Journal{"Loading"}));

    UnloadLevel();
    // With no spawned object whose destruction could end the level, the unload has to complete
    // inside the call; no frame is stepped here. Otherwise the level would stay current and block
    // the next load.
    EXPECT_EQ(notes, (Journal{"Loading", "Unloading", "Unloaded"}));
    EXPECT_EQ(LevelUtility::CurrentLevel(), nullptr);
}

// ---- scene levels ------------------------------------------------------------------

struct ProgressNote {
    float progress;
    // Whether the scene could be found by name at the moment this progress value was reported.
    bool sceneLoaded;
};

TEST_F(LevelKindsTest, SceneLevelLoadsAdditivelyHoldingActivationUntilNinetyPercent) {
    const auto asset = engine::Resources::Load<SceneLevelBaseAsset>("Levels/Arena");
    ASSERT_NE(asset, nullptr);
    ASSERT_EQ(asset->Level->sceneIndex, 1);
    std::vector<ProgressNote> progress;
    // Subscribed before the load because the first report, 0, is sent inside LoadLevel; a later
    // subscription would miss it.
    SceneLevelBase::LevelLoadingProgress() += [&](float p) {
        progress.push_back({p, SceneManager::GetSceneByName("Arena") != nullptr});
    };

    LoadLevel(asset->Level);
    ASSERT_TRUE(StepUntilNoted("Loaded"));
    EXPECT_EQ(notes, (Journal{"Loading", "Loaded"}));
    // Three reports are the fewest that show a start, something between and the end. The check is
    // fatal so that front() and back() never read an empty vector.
    ASSERT_GE(progress.size(), 3u);
    EXPECT_EQ(progress.front().progress, 0.0f) << "the first check runs inside the load";
    // Starts at 1 because each value is compared with the one before it. Equal neighbours are
    // allowed, since a frame may bring no progress.
    for (std::size_t i = 1; i < progress.size(); ++i)
        EXPECT_GE(progress[i].progress, progress[i - 1].progress);
    // Reports end at 0.9, where the held load waits; with the rising order checked above, no
    // report can go beyond it.
    EXPECT_FLOAT_EQ(progress.back().progress, 0.9f);
    for (const auto& note : progress) EXPECT_FALSE(note.sceneLoaded) << note.progress;

    ASSERT_NE(SceneManager::GetSceneByName("Main"), nullptr) << "loaded additively";
    ASSERT_NE(SceneManager::GetActiveScene(), nullptr);
    // This level's asset asks for its scene to be made active. A level with only its scene index
    // set leaves "Main" active, as the next test shows.
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Arena");
    EXPECT_TRUE(engine::FindGameObject("Arena root"));
}

TEST_F(LevelKindsTest, SceneLevelLeavesTheActiveSceneUnlessAsked) {
    auto level = std::make_shared<SceneLevelBase>();
    level->sceneIndex = 1;
    LoadLevel(level);
    ASSERT_TRUE(StepUntilNoted("Loaded"));
    ASSERT_NE(SceneManager::GetSceneByName("Arena"), nullptr);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Main");
}

TEST_F(LevelKindsTest, SceneLevelUnloadReportsProgressAndRemovesTheScene) {
    auto level = std::make_shared<SceneLevelBase>();
    level->sceneIndex = 1;
    LoadLevel(level);
    ASSERT_TRUE(StepUntilNoted("Loaded"));
    // Held across the unload to show that the scene's objects are destroyed along with it.
    const auto prop = engine::FindGameObject("Arena prop");
    ASSERT_TRUE(prop);
    std::vector<float> progress;
    SceneLevelBase::LevelUnloadingProgress() += [&](float p) { progress.push_back(p); };

    notes.clear();
    UnloadLevel();
    // The scene unload takes frames, and the level stays current until it is done.
    EXPECT_EQ(LevelUtility::CurrentLevel(), level);
    ASSERT_TRUE(StepUntilNoted("Unloaded"));
    EXPECT_EQ(notes, (Journal{"Unloading", "Unloaded"}));
    // Without this the loop below would pass on an empty list. The end of the unload is told by
    // "Unloaded", not by a report of 1.
    ASSERT_FALSE(progress.empty());
    for (float p : progress) EXPECT_LT(p, 1.0f);
    EXPECT_EQ(SceneManager::GetSceneByName("Arena"), nullptr);
    EXPECT_FALSE(prop) << "objects of the scene go with it";
    EXPECT_NE(SceneManager::GetSceneByName("Main"), nullptr);
    EXPECT_EQ(LevelUtility::CurrentLevel(), nullptr);
}

TEST_F(LevelKindsTest, UnloadDuringAHeldLoadLetsItThroughAndUnloadsIt) {
    auto level = std::make_shared<SceneLevelBase>();
    level->sceneIndex = 1;
    LoadLevel(level);
    // Must stay shorter than the load: once the scene is activated, "Loaded" would be noted and
    // the journal below would no longer match.
    StepSeconds(0.2);  // mid-load, activation still held
    UnloadLevel();
    ASSERT_TRUE(StepUntilNoted("Unloaded"));
    EXPECT_EQ(notes, (Journal{"Loading", "Unloading", "Unloaded"})) << "never reported loaded";
    EXPECT_EQ(SceneManager::GetSceneByName("Arena"), nullptr);

    // The scene queue is free again: the same level loads anew.
    notes.clear();
    LoadLevel(level);
    EXPECT_TRUE(StepUntilNoted("Loaded"));
}

TEST_F(LevelKindsTest, SceneLevelOutsideTheBuildListIsRefusedAndStillUnloads) {
    const auto asset = engine::Resources::Load<SceneLevelBaseAsset>("Levels/Missing");
    ASSERT_NE(asset, nullptr);
    LoadLevel(asset->Level);
    // Gives a load that was started by mistake time to note "Loaded" before the journal is
    // checked.
    StepSeconds(1.0);
    EXPECT_TRUE(logs.Contains("Scene level 7 is not in the build list"));
    EXPECT_EQ(notes, (Journal{"Loading"}));

    UnloadLevel();
    // No step is needed: with no scene loaded, the unload completes inside the call.
    EXPECT_EQ(notes, (Journal{"Loading", "Unloading", "Unloaded"}));
    EXPECT_EQ(LevelUtility::CurrentLevel(), nullptr);
}

// ---- one current level -------------------------------------------------------------

TEST_F(LevelKindsTest, LoadingASecondLevelKeepsTheFirstAndLoadsNothing) {
    auto first = std::make_shared<SceneLevelBase>();
    first->sceneIndex = 1;
    LoadLevel(first);
    ASSERT_TRUE(StepUntilNoted("Loaded"));

    auto templateObject = GameObject::Create("Arena");
    auto second = std::make_shared<TemplateLevelBase>();
    second->levelTemplate = templateObject->AddComponent<ArenaLevel>();
    // Clears the first level's entries and anything the template's own wake-up noted, so whatever
    // follows comes from the refused load.
    notes.clear();
    LoadLevel(second);
    StepSeconds(1.0);
    EXPECT_TRUE(logs.Contains("Current Level is not unloaded!"));
    EXPECT_EQ(LevelUtility::CurrentLevel(), first);
    // A refused load calls neither callback, not even the one for the start.
    EXPECT_TRUE(notes.empty());
    EXPECT_FALSE(second->BehaviourBase()) << "nothing spawned";
    EXPECT_EQ(engine::FindObjectsOfType<ArenaLevel>().size(), 1u) << "only the template";
}

}  // namespace
}  // namespace level_kinds_test
