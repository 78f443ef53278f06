#pragma once
// The root component of a level object. When the level manager has loaded the
// level, LevelInitiate sets the light, sky, fog and camera range and plays a
// level tune; the root holds the level's path-choice, escape and hostage data
// that the player and the director read; and it is the one place a level
// ends: LevelFail and LevelSuccess build the finished-level record (success
// flag plus analytics parameters in a fixed key order) and run
// LevelCompleteState, which raises Completed at every call (the level manager
// forwards only the first), stops slow motion from starting, plays "Stop" on
// the player's animator wrapper and stops the alert sound. Main thread only.

#include <memory>
#include <string>

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/OrderedMap.h"
#include "engine/core/Value.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/Material.h"
#include "foundation/utilities/SingletonBehaviour.h"
#include "game/flow/ui/ResourceEnums.h"

namespace Controller {
class SelectionWPController;
}

/// The end of a level: won or lost, and the level-end analytics parameters.
struct LevelFinishedArgs {
    bool success = false;
    engine::OrderedMap<std::string, engine::Value> analyticsParams;
};

struct LevelCompleteFactory {
    [[nodiscard]] static LevelFinishedArgs CreateLevelFailFinishedArgs(
        const std::string& failReason);
    [[nodiscard]] static LevelFinishedArgs CreateLevelSuccessFinishedArgs();
};

/// The level-end parameters, keys in their sending order.
struct FailParamFactory {
    /// "Level_Name" (text), "Fail_Reason", "Level_Completed_Time", "KilledBySniper",
    /// "KilledByPistol".
    [[nodiscard]] static engine::OrderedMap<std::string, engine::Value> CreateFailParam(
        const std::string& failReason);
    /// "Level_Name" (integer), "Remained_Bullet", "Level_Completed_Time", "Selected_Path",
    /// "KilledBySniper", "KilledByPistol".
    [[nodiscard]] static engine::OrderedMap<std::string, engine::Value> CreateSuccessParam();
};

struct FogSettings {
    bool fogEnable = false;
    float fogStartDistance = 10.0f;
    float fogEndDistance = 300.0f;
    engine::Color fogColor{0.5f, 0.5f, 0.5f, 1.0f};
    void Describe(engine::Describer& d);
};

struct EnviromentLightingSettings {
    float Intensity = 1.0f;
    void Describe(engine::Describer& d);
};

class LevelBehaviour : public Utilities::SingletonBehaviour<LevelBehaviour> {
public:
    enum class LevelTypes { Tutorial = 0, Day = 1, Night = 2, NightVision = 3 };

    /// Lighting, music, path reset, cameras' far plane, ambient and fog (once loaded).
    void LevelInitiate();
    void LevelFail(const std::string& failreason);
    void LevelSuccess();
    /// Ends the level with ready-made arguments; every call raises Completed.
    void LevelCompleteState(const LevelFinishedArgs& args);

    void Describe(engine::Describer& d) override;

    engine::Color lightColor = engine::Color::white();
    LevelTypes LevelTimeType = LevelTypes::Day;
    float directionLightValue = 1.1f;
    engine::Vector3 DirectionLightRotation{120.0f, 120.0f, 0.0f};
    engine::Event<void(const LevelFinishedArgs&)> Completed;
    bool AlertSound = false;
    bool HasOwnedSkyBox = false;
    std::shared_ptr<engine::Material> DaySkyBox;
    std::shared_ptr<engine::Material> NightSkyBox;
    engine::Ref<engine::GameObject> SelectionA;
    engine::Ref<engine::GameObject> SelectionB;
    bool EscapeLevel = false;
    bool SaveHostageLevel = false;
    engine::Ref<engine::GameObject> HostageShootInfo;
    engine::Ref<engine::Animator> wireAnimator;
    engine::Ref<engine::GameObject> addExtraCameraTarget;
    bool hostageSaved = false;
    FogSettings fogSettings;
    EnviromentLightingSettings enviromentLightingSettings;
    engine::Ref<Controller::SelectionWPController> PPathA;
    engine::Ref<Controller::SelectionWPController> PPathB;
    // What the path-choice popup shows and does for A and B.
    SelectionEnums::SelectionHeader selectionLeftHeader = SelectionEnums::SelectionHeader::None;
    std::string SelectionACustomHeader;
    SelectionEnums::SelectionHeader selectionRightHeader = SelectionEnums::SelectionHeader::None;
    std::string SelectionBCustomHeader;
    SelectionEnums::SelectionContent selectionLeftContent = SelectionEnums::SelectionContent::None;
    std::string SelectionACustomContent;
    SelectionEnums::SelectionContent selectionRightContent = SelectionEnums::SelectionContent::None;
    std::string SelectionBCustomContent;
    ResourceEnums::SelectionImage SelectionAImage = ResourceEnums::SelectionImage::Arrow;
    ResourceEnums::SelectionImage SelectionBImage = ResourceEnums::SelectionImage::Arrow;
    bool SelectionAHostage = false;
    bool SelectionBHostage = false;
    float camerasFarPlane = 100.0f;
    engine::Ref<engine::AudioSource> helpSource;

private:
    void DayModeState();
};

constexpr auto EnumNames(LevelBehaviour::LevelTypes) {
    using T = LevelBehaviour::LevelTypes;
    using E = engine::EnumEntry<T>;
    return std::array{E{T::Tutorial, "Tutorial"}, E{T::Day, "Day"}, E{T::Night, "Night"},
                      E{T::NightVision, "NightVision"}};
}

// Marker roots: levels authored with them behave as a plain root.
namespace Controller {
class Level : public LevelBehaviour {};
class BonusLevel : public LevelBehaviour {};
}  // namespace Controller
class HostageLevel : public LevelBehaviour {};
