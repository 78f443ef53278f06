#pragma once
// The root component of a level object: the level's path-choice, escape and
// hostage data that the player and the director read, and the one place a
// level ends. LevelFail and LevelSuccess build the finished-level record and
// run LevelCompleteState, which raises Completed (the flow leads on to the
// victory or defeat screens), stops slow motion from starting, plays "Stop"
// on the last animator wrapper and stops the alert sound. Lighting, fog and
// music (LevelInitiate) come with the level flow. Main thread only.

#include <string>

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/OrderedMap.h"
#include "engine/core/Value.h"
#include "foundation/utilities/SingletonBehaviour.h"
#include "game/flow/ui/ResourceEnums.h"

namespace Controller {
class SelectionWPController;
}

struct LevelFinishedArgs {
    bool success = false;
    engine::OrderedMap<std::string, engine::Value> analyticsParams;
};

struct LevelCompleteFactory {
    [[nodiscard]] static LevelFinishedArgs CreateLevelFailFinishedArgs(
        const std::string& failReason);
    [[nodiscard]] static LevelFinishedArgs CreateLevelSuccessFinishedArgs();
};

class LevelBehaviour : public Utilities::SingletonBehaviour<LevelBehaviour> {
public:
    enum class LevelTypes { Tutorial = 0, Day = 1, Night = 2, NightVision = 3 };

    void LevelFail(const std::string& failreason);
    void LevelSuccess();
    void LevelCompleteState(const LevelFinishedArgs& args);

    void Describe(engine::Describer& d) override;

    engine::Event<void(const LevelFinishedArgs&)> Completed;

    LevelTypes LevelTimeType = LevelTypes::Day;
    bool AlertSound = false;
    engine::Ref<engine::GameObject> SelectionA;
    engine::Ref<engine::GameObject> SelectionB;
    bool EscapeLevel = false;
    bool SaveHostageLevel = false;
    engine::Ref<engine::GameObject> HostageShootInfo;
    engine::Ref<engine::Animator> wireAnimator;
    engine::Ref<engine::GameObject> addExtraCameraTarget;
    bool hostageSaved = false;
    engine::Ref<Controller::SelectionWPController> PPathA;
    engine::Ref<Controller::SelectionWPController> PPathB;
    engine::Ref<engine::AudioSource> helpSource;

    // ---- the path choice's two sides (what the popup shows and the hostage rule) ----
    SelectionEnums::SelectionHeader selectionLeftHeader = SelectionEnums::SelectionHeader::None;
    SelectionEnums::SelectionHeader selectionRightHeader = SelectionEnums::SelectionHeader::None;
    SelectionEnums::SelectionContent selectionLeftContent = SelectionEnums::SelectionContent::None;
    SelectionEnums::SelectionContent selectionRightContent = SelectionEnums::SelectionContent::None;
    std::string SelectionACustomHeader;
    std::string SelectionBCustomHeader;
    std::string SelectionACustomContent;
    std::string SelectionBCustomContent;
    ResourceEnums::SelectionImage SelectionAImage = ResourceEnums::SelectionImage::Arrow;
    ResourceEnums::SelectionImage SelectionBImage = ResourceEnums::SelectionImage::Arrow;
    bool SelectionAHostage = false;
    bool SelectionBHostage = false;
};

constexpr auto EnumNames(LevelBehaviour::LevelTypes) {
    using T = LevelBehaviour::LevelTypes;
    using E = engine::EnumEntry<T>;
    return std::array{E{T::Tutorial, "Tutorial"}, E{T::Day, "Day"}, E{T::Night, "Night"},
                      E{T::NightVision, "NightVision"}};
}
