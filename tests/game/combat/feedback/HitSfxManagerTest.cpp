/*
 * Checks how a hit kind becomes a sound: a request to the manager waits out its delay, picks a
 * clip by kind and puts a "HitSound" object in the scene, which goes away once the clip has
 * played. The fixture relaunches the engine and fills the manager with a small sound table and a
 * fallback clip, so the tests differ only in what they request and how far they step time. Results
 * are read from the scene by object name and from the audio log by clip name, which is why the
 * clips carry distinct names. The last tests cover the kind names and the separate hit object
 * tables.
 */
#include "game/combat/feedback/HitSfxManager.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/AudioLog.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/SceneManager.h"
#include "game/combat/feedback/HitObjectManager.h"
#include "game/flow/level/PlayerData.h"
#include "support/EngineTest.h"

namespace {

using engine::AudioClip;
using Managers::HitObjectManager;
using Managers::HitObjectType;
using Managers::HitSfxManager;
using Managers::SoundInfos;

// The default length of 0.5 s decides how long a placed sound object lives, so the waits in the
// tests must be longer than it.
std::shared_ptr<AudioClip> Clip(const std::string& name, float length = 0.5f) {
    return std::make_shared<AudioClip>(name, length);
}

SoundInfos Row(HitObjectType type, std::vector<std::shared_ptr<AudioClip>> clips) {
    SoundInfos row;
    row.SetObjectType(type);
    row.SetClip(std::move(clips));
    return row;
}

class HitSfxManagerTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Launch();
        manager = HitSfxManager::Instance();
        // SwapWeapon has two rows so a test can tell which one is chosen, and Human has a row with
        // an empty clip list, which is a different case from a kind with no row at all.
        manager->SetSounds({Row(HitObjectType::SwapWeapon, {Clip("Swap")}),
                            Row(HitObjectType::SwapWeapon, {Clip("SecondRow")}),
                            Row(HitObjectType::Human, {})});
        manager->SetDummyClip(Clip("Fallback"));
    }
    engine::Ref<HitSfxManager> manager;
};

TEST_F(HitSfxManagerTest, RequestSoundPlacesAHitSoundAfterTheDelay) {
    const engine::Vector3 point{4, 1, -2};
    // The delay of 0.03 s is not over when the call returns, so no object may exist yet; the 0.05
    // s step that follows takes the clock past it.
    manager->RequestSound(HitObjectType::SwapWeapon, nullptr, point, 0.5f, 0.03f);
    EXPECT_FALSE(engine::FindGameObject("HitSound"));
    StepSeconds(0.05);
    auto go = engine::FindGameObject("HitSound");
    ASSERT_TRUE(go);
    EXPECT_EQ(go->transform().position(), point);
    auto source = go->GetComponent<engine::AudioSource>();
    ASSERT_TRUE(source);
    EXPECT_EQ(source->rolloffMode(), engine::AudioRolloffMode::Linear);
    EXPECT_EQ(source->maxDistance(), 80.0f);
    EXPECT_EQ(source->minDistance(), 0.0f);
    EXPECT_FALSE(source->playOnAwake());
    EXPECT_EQ(source->spatialBlend(), 1.0f);
    EXPECT_FLOAT_EQ(source->volume(), 0.5f);
    ASSERT_TRUE(source->clip());
    EXPECT_EQ(source->clip()->name(), "Swap") << "the first row of a kind wins";
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(engine::AudioLog::Count("Swap"), 1);

    // The sound starts at about 0.03 s and lasts 0.5 s, so stepping on to 0.65 s in total leaves
    // room for the object to be removed.
    StepSeconds(0.6);  // the clip's length
    EXPECT_FALSE(go) << "destroyed once the clip has played";
}

TEST_F(HitSfxManagerTest, AKindWithoutClipsPlaysTheFallbackAndWithoutOneNothing) {
    manager->RequestSound(HitObjectType::Human, nullptr, {}, 0.3f, 0);  // row without clips
    manager->RequestSound(HitObjectType::Metal, nullptr, {}, 0.3f, 0);  // no row
    Step(2);
    // Both requests end at the same clip: one kind has a row without clips, the other has no row.
    EXPECT_EQ(engine::AudioLog::Count("Fallback"), 2);

    manager->SetDummyClip(nullptr);
    manager->RequestSound(HitObjectType::Metal, nullptr, {}, 0.3f, 0);
    Step(2);
    // The log keeps its earlier entries, so an unchanged count of 2 means the third request played
    // nothing.
    EXPECT_EQ(engine::AudioLog::Count("Fallback"), 2);
}

TEST_F(HitSfxManagerTest, NothingPlaysWhileMutedOrWithSoundOff) {
    const std::vector<std::pair<const char*, std::function<void()>>> cases = {
        {"hit sounds muted", [&] { manager->muted = true; }},
        {"sound off", [] { PlayerData::SetSoundEnabled(false); }},
    };
    for (const auto& [name, silence] : cases) {
        // Both switches are put back before each case, so that exactly one of them is responsible
        // for the silence.
        manager->muted = false;
        PlayerData::SetSoundEnabled(true);
        silence();
        manager->RequestSound(HitObjectType::SwapWeapon, nullptr, {}, 0.5f, 0);
        StepSeconds(0.1);
        EXPECT_FALSE(engine::FindGameObject("HitSound")) << name;
    }
    // The log gathers entries across the whole loop, so this one check covers both cases, even a
    // sound whose object had already gone.
    EXPECT_TRUE(engine::AudioLog::Entries().empty());
}

TEST_F(HitSfxManagerTest, KindsPrintByName) {
    const std::vector<std::string> names = {"Default",    "Human",
                                            "Wood",       "Metal",
                                            "Glass",      "Baloon",
                                            "Wall",       "Ground",
                                            "Rock",       "Fire",
                                            "Explosion",  "Building",
                                            "Tank",       "Car",
                                            "Heli",       "Air",
                                            "Truck",      "Ship",
                                            "Train",      "Head",
                                            "SniperShot", "SniperSilencedShot",
                                            "PistolShot", "PistolSilencedShot",
                                            "SwapWeapon", "footstep"};
    // The list position is the enum's numeric value, 0 for Default up to 25 for footstep, so
    // reordering or inserting a kind in the enum breaks this test.
    for (int i = 0; i < static_cast<int>(names.size()); ++i)
        EXPECT_EQ(engine::EnumToString(static_cast<HitObjectType>(i)), names[i]) << i;
    // 26 is one past the last named kind; a value without a name prints as its number.
    EXPECT_EQ(engine::EnumToString(static_cast<HitObjectType>(26)), "26");
}

TEST_F(HitSfxManagerTest, HitObjectLookupsCollectEveryTableInOrderElseTheFallback) {
    auto manager2 = HitObjectManager::Instance();
    auto boom1 = Clip("Boom1"), boom2 = Clip("Boom2"), glass = Clip("Glass"), any = Clip("Any");
    // Explosion stands in both tables and must give both clips, first table first. The vectors
    // compare by pointer, so equal names would not be enough to match.
    manager2->hitSound = {{{HitObjectType::Explosion, boom1}, {HitObjectType::Glass, glass}},
                          {{HitObjectType::Explosion, boom2}}};
    manager2->dummyClip = {any};
    const auto& explosion = manager2->ObjectTypeSoundSelect(HitObjectType::Explosion);
    EXPECT_EQ(explosion, (std::vector{boom1, boom2}));
    // Wood is in neither table, so the whole fallback list comes back.
    EXPECT_EQ(manager2->ObjectTypeSoundSelect(HitObjectType::Wood), (std::vector{any}));

    auto fire = engine::GameObject::Create("FireFx");
    auto spark = engine::GameObject::Create("SparkFx");
    manager2->hitFx = {{{HitObjectType::Fire, fire}}};
    manager2->dummyFx = {spark};
    EXPECT_EQ(manager2->ObjectTypeFx(HitObjectType::Fire), (std::vector{fire}));
    // Effects follow the same rule as sounds: Tank has no entry and gets the fallback effect.
    EXPECT_EQ(manager2->ObjectTypeFx(HitObjectType::Tank), (std::vector{spark}));
}

}  // namespace
