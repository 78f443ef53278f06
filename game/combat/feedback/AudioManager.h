#pragma once
// The one place that knows the game's audio sources and the player's sound
// and music settings. Every component that owns a source registers it here,
// so a change of the sound setting, or the game's pause, mutes all of them at
// once; the music source fades instead of cutting (one fade at a time: a new
// one stops the running one). The manager also plays the interface clicks,
// the level music, the alert and a few fixed effects on its own three
// sources. The registry holds handles, so sources destroyed by their owners
// drop out at the next mute. A clip index outside its array logs a warning
// and plays nothing. Main thread only; the fade runs on the manager's object.

#include <array>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Enum.h"
#include "engine/core/Routine.h"
#include "foundation/runtime/SerializableDictionary.h"
#include "foundation/utilities/SingletonBehaviour.h"

namespace Managers {

class AudioManager : public Utilities::SingletonBehaviour<AudioManager> {
public:
    using Clip = std::shared_ptr<engine::AudioClip>;
    using Source = engine::Ref<engine::AudioSource>;

    enum class ButtonType {
        DefaultButton = 0,
        OpenButton = 1,
        CloseButton = 2,
        CategoryChangeButton = 3,
        ScrollButton = 4,
        PurchaseButton = 5,
        CollectButton = 6,
        RewardVideoButton = 7,
        LockButton = 8,
    };
    friend constexpr auto EnumNames(ButtonType) {
        using E = engine::EnumEntry<ButtonType>;
        return std::array{E{ButtonType::DefaultButton, "DefaultButton"},
                          E{ButtonType::OpenButton, "OpenButton"},
                          E{ButtonType::CloseButton, "CloseButton"},
                          E{ButtonType::CategoryChangeButton, "CategoryChangeButton"},
                          E{ButtonType::ScrollButton, "ScrollButton"},
                          E{ButtonType::PurchaseButton, "PurchaseButton"},
                          E{ButtonType::CollectButton, "CollectButton"},
                          E{ButtonType::RewardVideoButton, "RewardVideoButton"},
                          E{ButtonType::LockButton, "LockButton"}};
    }
    using ButtonSoundTable = foundation::SerializableDictionary<ButtonType, Clip>;

    // ---- settings ----
    /// Sound is off. Setting it saves the sound setting, then applies the mute.
    [[nodiscard]] bool Muted() const;
    void SetMuted(bool value);
    void MuteStatusChanged(bool value) { SetMuted(value); }
    /// Mutes (or unmutes) every registered source; the music source fades while
    /// sound and music are both on, the interface source follows the sound setting.
    void SetMuteStatus(bool value);
    /// Music is off. Setting it saves the music setting, then applies the volume.
    [[nodiscard]] bool MusicMuted() const;
    void SetMusicMuted(bool value);
    void MusicMuteStatusChanged(bool value) { SetMusicMuted(value); }
    /// Music source volume 0 when `value`, else 0.4.
    void SetMusicMuteStatus(bool value);

    // ---- registry ----
    /// Adds a source once; a newly added source is muted while sound is off.
    void Register(const Source& source);
    void Unregister(const Source& source);
    /// Registers when needed, then plays or stops.
    void Play(const Source& source);
    void Stop(const Source& source);
    [[nodiscard]] const std::vector<Source>& RegisteredSources() const { return _audioSources; }

    // ---- fixed sounds ----
    /// 100 plays a random clip of _buttonAudios; any other index _clickAudios[index].
    void ButtonClick(int index);
    /// The interface source plays `clip`, muted while sound is off.
    void ButtonClick(const Clip& clip);
    /// The configured clips for a button kind, in table order, else dummyClip. The
    /// result is one buffer reused by every call: use it before the next call.
    const std::vector<Clip>& ObjectTypeSoundSelect(ButtonType type);
    void ExplosionSound(int index);
    void ImpactShotSound(const Clip& clip);
    void VisionSound();
    void BulletFlySound();
    void AlertSound();
    /// Starts level music `index` and remembers it.
    void GameSounds(int index);
    /// Restarts the level music last started.
    void GameSounds();

    void Describe(engine::Describer& d) override;

    // ---- scene data ----
    std::vector<Clip> _gameLevelSounds;
    std::vector<Clip> _buttonAudios;
    std::vector<Clip> _clickAudios;
    std::vector<Clip> _explosionAudios;
    std::vector<Clip> _ImpactShotAudios;
    Clip _visionSFX;
    Clip _bulletFlySFX;
    Source _uiAudioSource;
    Source _gameSoundAudioSource;
    Source _alertAuidoSource;
    Clip shotSounds;
    Clip inComingSound;
    Clip alertSound;
    std::vector<ButtonSoundTable> buttonSounds;
    std::vector<Clip> dummyClip;

private:
    engine::Routine FadeMusic(Source source, bool value);
    /// Sets the clip and plays it through the registry.
    void PlayClip(const Source& source, const Clip& clip);
    /// The clip at `index`, or null with a warning naming the array.
    [[nodiscard]] Clip ClipAt(const std::vector<Clip>& clips, int index, const char* array) const;

    std::vector<Source> _audioSources;
    std::vector<Clip> dummyClipList;
    int sound = 0;
    engine::RoutineHandle fade_;
};

}  // namespace Managers
