/*
 * Drives the audio manager through a handful of sources and reads back their mute flags and
 * volumes, the saved preferences and the log of played clips. Ordinary sources change as soon as a
 * mute call is made, while the music may instead fade over the following frames, so those tests
 * must step before they look. Whether a popup is active decides how the fade runs, so tests open
 * or close one before the mute call. SetUp gives each test the same three registered sources.
 */
#include "game/combat/feedback/AudioManager.h"

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/AudioLog.h"
#include "engine/core/GameObject.h"
#include "engine/core/Preferences.h"
#include "engine/core/SceneManager.h"
#include "game/flow/level/PlayerData.h"
#include "game/flow/ui/UIManager.h"
#include "support/EngineTest.h"

namespace {

using engine::AudioClip;
using engine::AudioLog;
using engine::AudioSource;
using Managers::AudioManager;

// Only its typeid is used, as the key under which the popup is added and removed.
struct SettingsPopup {};  // stands for any pausing popup

class AudioManagerTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Launch();
        manager = engine::GameObject::Create("Audio")->AddComponent<AudioManager>();
        ui = MakeSource("UiSource");
        music = MakeSource("MusicSource");
        other = MakeSource("EnemyGun");
        manager->_uiAudioSource = ui;
        manager->_gameSoundAudioSource = music;
        // Left out of the registration below, so that playing it later can be seen to add a
        // source.
        manager->_alertAuidoSource = MakeSource("AlertSource");
        manager->_clickAudios = {Clip("Click0"), Clip("Click1")};
        manager->_explosionAudios = {Clip("Boom")};
        manager->_gameLevelSounds = {Clip("Level0"), Clip("Level1")};
        for (const auto& s : {ui, music, other}) manager->Register(s);
    }
    static engine::Ref<AudioSource> MakeSource(const std::string& name) {
        return engine::GameObject::Create(name)->AddComponent<AudioSource>();
    }
    static std::shared_ptr<AudioClip> Clip(const std::string& name) {
        return std::make_shared<AudioClip>(name, 2.0f);
    }
    static void OpenPopup() { UIManager::Instance()->AddActivePopup(typeid(SettingsPopup)); }
    static void ClosePopup() { UIManager::Instance()->RemoveActivePopup(typeid(SettingsPopup)); }
    /// Music volume after each of the next frames, until the fade has ended.
    std::vector<float> FadeVolumes(int limit = 100) {
        std::vector<float> volumes;
        float previous = music->volume();
        for (int i = 0; i < limit; ++i) {
            Step();
            // A repeated volume means the fade is over. The first frame is recorded even if
            // unchanged, and the limit ends the loop if the volume never settles.
            if (music->volume() == previous && !volumes.empty()) break;
            volumes.push_back(music->volume());
            previous = music->volume();
        }
        return volumes;
    }

    engine::Ref<AudioManager> manager;
    engine::Ref<AudioSource> ui, music, other;
};

TEST_F(AudioManagerTest, MutedSavesTheSettingAndMutesEverySourceAtOnce) {
    // Starting at 0.4 shows that the 0.3 at the end was set by the fade and is not a leftover.
    music->SetVolume(0.4f);
    manager->SetMuted(true);
    EXPECT_EQ(engine::Preferences::GetInt("MutePreference", -1), 1);
    EXPECT_TRUE(manager->Muted());
    // Sound is now off, so the music mutes at once instead of fading.
    for (const auto& s : {ui, music, other}) EXPECT_TRUE(s->mute()) << s->gameObject()->name();

    manager->SetMuted(false);
    EXPECT_EQ(engine::Preferences::GetInt("MutePreference", -1), 0);
    EXPECT_FALSE(ui->mute());
    EXPECT_FALSE(other->mute());
    EXPECT_TRUE(music->mute()) << "the music goes through its fade";
    // With no popup open, the fade up is done in a single frame.
    Step();
    EXPECT_FALSE(music->mute());
    EXPECT_FLOAT_EQ(music->volume(), 0.3f);
}

TEST_F(AudioManagerTest, DestroyedSourcesLeaveTheRegistryAtTheNextMute) {
    engine::DestroyImmediate(other->gameObject());
    manager->SetMuteStatus(true);
    ASSERT_EQ(manager->RegisteredSources().size(), 2u);
    EXPECT_FALSE(ui->mute()) << "the interface source follows the sound setting";
}

TEST_F(AudioManagerTest, PauseWithAPopupFadesTheMusicDownThenResumeFadesItUp) {
    music->SetVolume(0.3f);
    OpenPopup();
    manager->SetMuteStatus(true);
    EXPECT_TRUE(other->mute());
    const auto down = FadeVolumes();
    // Fifteen steps of 0.02 bring 0.3 down to almost 0, but float rounding leaves a trace, so a
    // sixteenth frame is needed to reach exactly 0.
    ASSERT_EQ(down.size(), 16u);
    for (std::size_t i = 0; i + 1 < down.size(); ++i) {
        const float before = i == 0 ? 0.3f : down[i - 1];
        EXPECT_NEAR(before - down[i], 0.02f, 1e-5f) << "step " << i;
    }
    EXPECT_EQ(down.back(), 0.0f);
    EXPECT_TRUE(music->mute());

    ClosePopup();
    manager->SetMuteStatus(false);
    EXPECT_FALSE(music->mute()) << "unmuted at volume 0 before it rises";
    const auto up = FadeVolumes();
    // Thirteen rises of 0.018 reach 0.234, then the fourteenth frame goes straight to 0.3.
    ASSERT_EQ(up.size(), 14u);
    for (std::size_t i = 0; i < 13; ++i)
        EXPECT_NEAR(up[i], 0.018f * static_cast<float>(i + 1), 1e-5f) << "step " << i;
    EXPECT_FLOAT_EQ(up.back(), 0.3f);
    EXPECT_FALSE(music->mute());
}

TEST_F(AudioManagerTest, ClosingThePopupMidFadeJumpsBackMuted) {
    music->SetVolume(0.3f);
    OpenPopup();
    manager->SetMuteStatus(true);
    Step(3);
    EXPECT_NEAR(music->volume(), 0.24f, 1e-5f);
    // No mute call follows: the running fade itself notices on its next frame that the popup has
    // gone, restores the volume and mutes.
    ClosePopup();
    Step();
    EXPECT_FLOAT_EQ(music->volume(), 0.3f);
    EXPECT_TRUE(music->mute());
}

TEST_F(AudioManagerTest, ANewFadeStopsTheRunningOne) {
    music->SetVolume(0.3f);
    OpenPopup();
    manager->SetMuteStatus(true);
    Step(2);
    // Called while the first fade is still running; two fades side by side would take 0.04 off
    // each frame instead of 0.02.
    manager->SetMuteStatus(true);
    const float before = music->volume();
    Step();
    EXPECT_NEAR(before - music->volume(), 0.02f, 1e-5f) << "one fade steps the volume";
}

TEST_F(AudioManagerTest, WithMusicOffTheMusicMutesAtOnceAndVolumeFollowsTheSetting) {
    manager->SetMusicMuted(true);
    EXPECT_EQ(engine::Preferences::GetInt("MusicMutePreference", -1), 1);
    EXPECT_EQ(music->volume(), 0.0f);
    // With music off there is no fade, so the flag is checked without a step.
    manager->SetMuteStatus(true);
    EXPECT_TRUE(music->mute());
    manager->SetMuteStatus(false);
    EXPECT_FALSE(music->mute());

    manager->SetMusicMuted(false);
    EXPECT_FALSE(manager->MusicMuted());
    // Turning music back on writes 0.4 directly, a different level from the 0.3 where a fade up
    // ends.
    EXPECT_FLOAT_EQ(music->volume(), 0.4f);
}

TEST_F(AudioManagerTest, WhileSoundIsOffNewSourcesStartMutedAndTheInterfaceStaysMuted) {
    // Set through the player data and not the manager, so the mute on the new source can only come
    // from Register.
    PlayerData::SetSoundEnabled(false);
    auto late = MakeSource("Vehicle");
    manager->Register(late);
    EXPECT_TRUE(late->mute());
    // This lifts the mute from the late source even though sound is off; the interface source
    // ignores the argument and follows the setting.
    manager->SetMuteStatus(false);
    EXPECT_TRUE(ui->mute());
    EXPECT_FALSE(late->mute());
    EXPECT_FALSE(music->mute()) << "music off or sound off: no fade";
}

TEST_F(AudioManagerTest, ButtonSoundsCollectEveryTableInOrderElseTheFallback) {
    using T = AudioManager::ButtonType;
    auto open1 = Clip("Open1"), open2 = Clip("Open2"), close = Clip("Close"), none = Clip("None");
    manager->buttonSounds = {{{T::OpenButton, open1}, {T::CloseButton, close}},
                             {{T::OpenButton, open2}}};
    manager->dummyClip = {none};
    const auto& opened = manager->ObjectTypeSoundSelect(T::OpenButton);
    // Must be compared before the next call, because the reference points at the one shared
    // buffer, which the CloseButton lookup refills.
    EXPECT_EQ(opened, (std::vector{open1, open2}));
    EXPECT_EQ(manager->ObjectTypeSoundSelect(T::CloseButton), (std::vector{close}));
    EXPECT_EQ(&manager->ObjectTypeSoundSelect(T::OpenButton), &opened) << "one buffer";
    // No table has an entry for LockButton, so the fallback clips are returned.
    EXPECT_EQ(manager->ObjectTypeSoundSelect(T::LockButton), (std::vector{none}));
    EXPECT_EQ(engine::EnumToString(T::RewardVideoButton), "RewardVideoButton");
}

TEST_F(AudioManagerTest, FixedSoundsPlayOnTheirSources) {
    manager->ButtonClick(1);
    manager->ExplosionSound(0);
    manager->GameSounds(1);
    manager->GameSounds();
    const auto& entries = AudioLog::Entries();
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[0].clip, "Click1");
    EXPECT_EQ(entries[0].source, "UiSource");
    EXPECT_EQ(entries[1].clip, "Boom");
    EXPECT_EQ(entries[2].clip, "Level1");
    EXPECT_EQ(entries[2].source, "MusicSource");
    EXPECT_EQ(entries[3].clip, "Level1") << "replays the last level music";

    // Playing an unregistered source registers it.
    manager->alertSound = Clip("Alert");
    manager->AlertSound();
    EXPECT_EQ(AudioLog::Count("Alert"), 1);
    // The three sources from SetUp plus the alert source, which joined when it played.
    EXPECT_EQ(manager->RegisteredSources().size(), 4u);
}

TEST_F(AudioManagerTest, ClipIndexesOutsideTheirArraysWarnAndPlayNothing) {
    // With two click clips the valid indexes are 0 and 1, so 2 and -1 sit just outside. Index 100
    // is looked up in a different array, the random clips. Order matters for the last two cases:
    // the call without an argument reuses the 5 left by the one before it.
    const std::vector<std::pair<const char*, std::function<void()>>> cases = {
        {"_clickAudios", [&] { manager->ButtonClick(2); }},
        {"_clickAudios", [&] { manager->ButtonClick(-1); }},
        {"_buttonAudios", [&] { manager->ButtonClick(100); }},  // no random clips set
        {"_explosionAudios", [&] { manager->ExplosionSound(1); }},
        {"_gameLevelSounds", [&] { manager->GameSounds(5); }},
        {"_gameLevelSounds", [&] { manager->GameSounds(); }},  // still the bad index
    };
    for (const auto& [array, call] : cases) {
        // Cleared for each case so that an earlier warning cannot satisfy this one; the audio log
        // is not cleared, so it must stay empty throughout.
        logs.Clear();
        call();
        EXPECT_TRUE(logs.Contains(std::string("is outside ") + array)) << array;
        EXPECT_TRUE(AudioLog::Entries().empty()) << array;
    }
}

}  // namespace
