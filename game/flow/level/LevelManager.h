#pragma once
// The level manager: loads one level at a time by address from its level
// list (the entry whose order follows the completed-level count, looping
// after the last), prepares the player and the camera director for it when
// the instance has loaded, raises LevelLoaded, and forwards the level's end
// once as LevelCompleted. It also holds what the fighting Parts read: the
// loaded level's root (none between levels; loose and dead objects go under
// its object), the night-vision hint and the sniper scope's field of view.
// Path variants, lighting, the top bar and the reveal come with the level
// flow. Main thread only.

#include <array>
#include <string>
#include <vector>

#include "engine/core/Addressables.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "foundation/utilities/SingletonBehaviour.h"
#include "game/flow/level/LevelBehaviour.h"

/// The boss a level ends with (the map marks it).
enum class LevelBossType { NoBoss = 0, MiniBoss = 1, Boss = 2 };

constexpr auto EnumNames(LevelBossType) {
    using T = LevelBossType;
    return std::array{engine::EnumEntry<T>{T::NoBoss, "NoBoss"},
                      engine::EnumEntry<T>{T::MiniBoss, "MiniBoss"},
                      engine::EnumEntry<T>{T::Boss, "Boss"}};
}

/// One entry of the level list (editor data).
struct LevelList {
    int order = 1;
    std::string name;
    /// The chapter's map background number, and the level's boss (the map reads both).
    int mapBackgroundIndex = 0;
    LevelBossType bossType = LevelBossType::NoBoss;
    /// Address of the level object under Addressables/.
    std::string asset;
    float SniperScopeFov = 20.0f;
    void Describe(engine::Describer& d) {
        d.Field("order", order)
            .Field("name", name)
            .Field("asset", asset)
            .Field("SniperScopeFov", SniperScopeFov)
            .Field("mapBackgroundIndex", mapBackgroundIndex)
            .Field("bossType", bossType);
    }
};

class LevelManager : public Utilities::SingletonBehaviour<LevelManager> {
public:
    /// Raised when a level object has loaded and been prepared.
    [[nodiscard]] static engine::Event<void()>& LevelLoaded();
    /// Raised once when the current level ends.
    [[nodiscard]] static engine::Event<void(const LevelFinishedArgs&)>& LevelCompleted();

    /// Chooses the entry for the completed-level count and loads it by address.
    void LoadLevel();
    /// Tears the current level down (nothing but the resets without one).
    void DisposeLevel();

    void OnDestroy() override;
    void Describe(engine::Describer& d) override;

    std::vector<LevelList> levelList;
    engine::Ref<LevelBehaviour> CurrentLevel;
    engine::Ref<engine::GameObject> VisionInfo;
    float currentSniperScopeFov = 20.0f;
    bool alertSound = false;

private:
    void OnLevelInstantiated(engine::AddressableOperation& op);
    void FramePathChoice();
    void PreparePlayer();
    void ForwardCompleted(const LevelFinishedArgs& args);
    void StopForwarding();

    engine::AddressableHandle levelHandle_;
};
