/*
 * Checks how long an AudioSource reports that it is playing, what it writes to the static
 * AudioLog, and how volume, pitch, pausing and the global AudioListener affect it. Most tests
 * start a sound and then step the engine until the source falls silent, comparing the frame count
 * with clip length at 60 frames a second. The log and the listener are shared state outside the
 * source, so tests clear or restore them where a later check depends on it.
 */
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioLog.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Asset.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "support/EngineTest.h"

namespace {

using engine::AudioClip;
using engine::AudioLog;
using engine::AudioSource;

// The source starts without a clip. Tests of Play assign one first, while one-shots bring their
// own.
class AudioSourceTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Launch({}, TestData("animation"));
        source = engine::GameObject::Create("Speaker")->AddComponent<AudioSource>();
        oneSecond = std::make_shared<AudioClip>("Beep", 1.0f);
    }
    /// Frames until the source stops, at most `limit`.
    int FramesUntilSilent(int limit = 1000) {
        // Steps before it looks, so the result counts the frame on which the sound ended: a 1 s
        // clip gives 60. A result of -1 means it was still playing after the limit.
        for (int i = 1; i <= limit; ++i) {
            Step();
            if (!source->isPlaying()) return i;
        }
        return -1;
    }
    engine::Ref<AudioSource> source;
    std::shared_ptr<AudioClip> oneSecond;
};

TEST_F(AudioSourceTest, VolumeIsClampedOnSet) {
    struct Case {
        float in, out;
    };
    // Non-finite input becomes 0, so positive infinity gives silence and is not clamped to 1 as
    // 1.5 is.
    const std::vector<Case> cases = {{0.4f, 0.4f},
                                     {1.5f, 1},
                                     {-2.98e-8f, 0},  // a fade that undershoots lands on 0
                                     {-1, 0},
                                     {std::numeric_limits<float>::quiet_NaN(), 0},
                                     {std::numeric_limits<float>::infinity(), 0}};
    for (const auto& c : cases) {
        source->SetVolume(c.in);
        EXPECT_EQ(source->volume(), c.out) << c.in;
    }
    // Fading 0.4 down in steps of 0.02 reaches exactly 0.
    source->SetVolume(0.4f);
    while (source->volume() > 0) source->SetVolume(source->volume() - 0.02f);
    // Repeated float subtraction need not land on 0 exactly. The clamp turns a tiny negative
    // remainder into 0, which the exact comparison here relies on.
    EXPECT_EQ(source->volume(), 0.0f);
}

TEST_F(AudioSourceTest, PlaysForClipLengthOverPitch) {
    struct Case {
        float pitch;
        int frames;
    };
    // Frames are 60 divided by the size of the pitch: 2 gives 30 and 0.5 gives 120. The sign does
    // not change the duration, so -1 also takes 60.
    const std::vector<Case> cases = {{1, 60}, {2, 30}, {0.5f, 120}, {-1, 60}};
    source->SetClip(oneSecond);
    for (const auto& c : cases) {
        source->SetPitch(c.pitch);
        source->Play();
        EXPECT_TRUE(source->isPlaying());
        EXPECT_EQ(FramesUntilSilent(), c.frames) << "pitch " << c.pitch;
    }
    source->SetPitch(0);  // no progress: never ends
    source->Play();
    EXPECT_EQ(FramesUntilSilent(300), -1);
}

TEST_F(AudioSourceTest, OneShotsOverlapAndAreLogged) {
    source->SetVolume(0.5f);
    const auto shortClip = std::make_shared<AudioClip>("Click", 0.25f);
    source->PlayOneShot(oneSecond, 0.5f);
    Step(10);
    source->PlayOneShot(shortClip);
    source->PlayOneShot(shortClip);
    ASSERT_EQ(AudioLog::Entries().size(), 3u);
    const auto& first = AudioLog::Entries()[0];
    EXPECT_EQ(first.source, "Speaker");
    EXPECT_EQ(first.clip, "Beep");
    // The logged volume is the source's volume times the one-shot's scale: 0.5 * 0.5 = 0.25.
    EXPECT_FLOAT_EQ(first.volume, 0.25f);
    EXPECT_TRUE(first.oneShot);
    EXPECT_EQ(AudioLog::Count("Click"), 2);
    EXPECT_GT(AudioLog::Entries()[1].time, first.time);
    // Plays until the last one-shot ends: the 1 s one started 10 frames earlier.
    EXPECT_EQ(FramesUntilSilent(), 50);
    AudioLog::Clear();
    EXPECT_TRUE(AudioLog::Entries().empty());

    source->PlayOneShot(nullptr);
    EXPECT_TRUE(logs.Contains("PlayOneShot was called with a null AudioClip."));
}

TEST_F(AudioSourceTest, MutePauseStopAndLoop) {
    source->SetClip(oneSecond);
    source->SetMute(true);
    source->Play();
    EXPECT_TRUE(AudioLog::Entries().back().muted);
    EXPECT_EQ(FramesUntilSilent(), 60);  // muted sound still runs its course

    source->SetMute(false);
    source->Play();
    Step(30);
    source->Pause();
    EXPECT_FALSE(source->isPlaying());
    Step(100);
    source->UnPause();
    // The 100 paused frames add nothing: the position stays where 30 played frames left it, at 0.5
    // s, or 22050 samples at 44100 a second. The other 30 frames follow after UnPause.
    EXPECT_NEAR(source->time(), 0.5, 1e-5);
    EXPECT_EQ(source->timeSamples(), 22050);
    EXPECT_EQ(FramesUntilSilent(), 30);

    source->SetLoop(true);
    source->Play();
    Step(150);
    EXPECT_TRUE(source->isPlaying());
    // 150 frames are 2.5 s, so the looping one-second clip has wrapped twice and stands at 0.5 s.
    EXPECT_NEAR(source->time(), 0.5, 1e-5);
    source->PlayOneShot(oneSecond);
    // One Stop call ends both the looping clip and the one-shot layered over it.
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->time(), 0);
}

TEST_F(AudioSourceTest, AudioRunsOnUnscaledTimeAndListenerPause) {
    source->SetClip(oneSecond);
    engine::Time::SetTimeScale(0);
    source->Play();
    EXPECT_EQ(FramesUntilSilent(), 60);

    engine::AudioListener::SetPause(true);
    source->Play();
    Step(100);
    // A listener pause freezes the position but leaves isPlaying true, whereas Pause on the source
    // itself makes it false.
    EXPECT_TRUE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->time(), 0);
    engine::AudioListener::SetPause(false);
    EXPECT_EQ(FramesUntilSilent(), 60);

    engine::AudioListener::SetVolume(3);
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 1);
}

TEST_F(AudioSourceTest, DelayedStartsDisabledSourcesAndPlayOnAwake) {
    source->SetClip(oneSecond);
    source->PlayDelayed(0.5f);
    // A delayed source counts as playing at once, but its log entry is written only when the sound
    // starts. The 30 steps use up the delay, and the full 60 frames of the clip still follow.
    EXPECT_TRUE(source->isPlaying());
    EXPECT_TRUE(AudioLog::Entries().empty());
    Step(30);
    ASSERT_EQ(AudioLog::Entries().size(), 1u);
    EXPECT_EQ(FramesUntilSilent(), 60);

    source->SetEnabled(false);
    source->Play();
    EXPECT_TRUE(logs.Contains("Can not play a disabled audio source"));
    EXPECT_FALSE(source->isPlaying());

    AudioLog::Clear();
    source->SetEnabled(true);  // playOnAwake plays on enable
    EXPECT_TRUE(source->isPlaying());
    source->SetEnabled(false);  // disabling stops it
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(AudioLog::Count("Beep"), 1);
}

TEST_F(AudioSourceTest, ClipsLoadFromDescriptors) {
    auto shot = engine::Resources::Load<AudioClip>("Audio/Shot");
    ASSERT_TRUE(shot);
    EXPECT_FLOAT_EQ(shot->length(), 1.2f);
    EXPECT_EQ(shot->name(), "Shot");
    EXPECT_EQ(shot->samples(), 52920);
    auto bad = engine::Resources::Load<AudioClip>("Audio/Bad");
    // A descriptor with an invalid length still yields a clip. The error is logged and the length
    // falls back to 0.
    ASSERT_TRUE(bad);
    EXPECT_FLOAT_EQ(bad->length(), 0);
    EXPECT_TRUE(logs.Contains("AudioClip 'Bad': length must be 0 or more"));

    AudioSource::PlayClipAtPoint(shot, {1, 2, 3}, 0.7f);
    ASSERT_EQ(AudioLog::Entries().size(), 1u);
    EXPECT_EQ(AudioLog::Entries()[0].source, "One shot audio");
    EXPECT_TRUE(engine::FindGameObject("One shot audio"));
    // 1.3 s is just past the 1.2 s clip, by which time the temporary object that played it must be
    // gone.
    StepSeconds(1.3);
    EXPECT_FALSE(engine::FindGameObject("One shot audio"));
}

TEST_F(AudioSourceTest, LogAndListenerResetOnRelaunch) {
    source->PlayOneShot(oneSecond);
    engine::AudioListener::SetPause(true);
    // Both pieces of state are static, so without this reset they would carry over into the next
    // launch. The source Ref is not used after this call.
    Relaunch();
    EXPECT_TRUE(AudioLog::Entries().empty());
    EXPECT_FALSE(engine::AudioListener::pause());
}

}  // namespace
