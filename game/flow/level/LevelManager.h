#pragma once
// The level manager: loads one level at a time by address from its level
// list, choosing the entry from the completed-level count (looping after the
// highest order) and the saved path variant; tears the previous level down;
// when the instance has loaded it lights the level, prepares the player, the
// cameras and the top bar, raises LevelLoaded, reveals the screen, and
// forwards the level root's end once as LevelCompleted. It also keeps the
// kill counts by weapon for the level analytics and two name lists filled
// from remote settings (nothing loads by them).
//
// The list is checked when the manager starts: an empty list or a missing
// order is logged, and a load whose order has no entry falls back to the
// lowest order there is. Main thread only.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Addressables.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "foundation/utilities/SingletonBehaviour.h"
#include "game/flow/level/LevelBehaviour.h"

enum class SelectedType { None = 0, A = 1, B = 2 };
enum class LevelBossType { NoBoss = 0, MiniBoss = 1, Boss = 2 };

/// One entry of the level list (editor data). Path variants share an order.
struct LevelList {
    int order = 1;
    SelectedType selectedType = SelectedType::None;
    std::string name;
    /// Address of the level object under Addressables/.
    std::string asset;
    LevelBossType bossType = LevelBossType::NoBoss;
    int mapBackgroundIndex = 0;
    float SniperScopeFov = 30.0f;
    void Describe(engine::Describer& d);
};

class LevelManager : public Utilities::SingletonBehaviour<LevelManager> {
public:
    // ---- events ----
    /// Raised when a level object has loaded and been prepared (before the reveal).
    [[nodiscard]] static engine::Event<void()>& LevelLoaded();
    /// Raised once when the current level ends.
    [[nodiscard]] static engine::Event<void(const LevelFinishedArgs&)>& LevelCompleted();

    // ---- loading ----
    /// Chooses the entry for the current progress and loads it by address.
    void LoadLevel();
    /// Tears the current level down (nothing but the resets without one).
    void DisposeLevel();
    /// The entry LoadLevel would choose now; null for an empty list.
    [[nodiscard]] const LevelList* ChooseEntry() const;
    /// Logs an empty list or a missing order; true when the list is sound.
    bool ValidateLevelList() const;

    // ---- remote name lists ----
    /// Parses `{"<arrayKey>": [{"Name", "Enabled", "Order"}]}` into the enabled
    /// names by order; false (and `names` untouched) for a missing or bad text.
    static bool ReplaceNameList(const std::string& text, const std::string& arrayKey,
                                std::vector<std::string>& names);

    /// Shows or hides the night-vision spot of the aim camera.
    void SetNightVision(bool on);

    // ---- kills by weapon ----
    /// One enemy died: counted for the weapon class the player holds (rockets are not counted).
    void OnEnemyKilled();

    void Awake() override;
    void OnDestroy() override;
    void Describe(engine::Describer& d) override;

    // ---- data ----
    std::vector<std::string> levelNameList;
    std::vector<std::string> loopedLevelNameList;
    std::vector<LevelList> levelList;
    engine::Ref<LevelBehaviour> CurrentLevel;
    engine::Ref<engine::Light> environmentLight;
    std::vector<std::shared_ptr<engine::Material>> DaySkyBox;
    std::vector<std::shared_ptr<engine::Material>> NightSkyBox;
    std::shared_ptr<engine::Material> NightVisionSkyBox;
    bool alertSound = false;
    engine::Ref<engine::GameObject> VisionInfo;
    /// The night-vision spot shown in NightVision levels (scene data).
    engine::Ref<engine::GameObject> NightVisionSpot;
    float currentSniperScopeFov = 30.0f;
    int KilledBySniper = 0;
    int KilledByPistol = 0;

private:
    void OnLevelInstantiated(engine::AddressableOperation& op);
    /// Clears the victory tally and the bonus flags before a level loads.
    void ClearLevelTally();
    /// The health bar, the level numbers and the magazine for the level ahead.
    void PrepareTopBar();
    void FramePathChoice();
    /// The equipped character's model on the player, before the level loads.
    void SpawnPlayerModel();
    void PreparePlayer();
    void Reveal();
    void ForwardCompleted(const LevelFinishedArgs& args);
    void StopForwarding();

    engine::AddressableHandle levelHandle_;
};

constexpr auto EnumNames(SelectedType) {
    using E = engine::EnumEntry<SelectedType>;
    return std::array{E{SelectedType::None, "None"}, E{SelectedType::A, "A"},
                      E{SelectedType::B, "B"}};
}
constexpr auto EnumNames(LevelBossType) {
    using E = engine::EnumEntry<LevelBossType>;
    return std::array{E{LevelBossType::NoBoss, "NoBoss"}, E{LevelBossType::MiniBoss, "MiniBoss"},
                      E{LevelBossType::Boss, "Boss"}};
}
