#include "game/flow/level/LevelBehaviour.h"

#include "game/flow/level/PlayerData.h"
#include "gameplay/combat/camera/CameraManager.h"
#include "gameplay/combat/feedback/AudioManager.h"
#include "gameplay/player/AnimationController.h"
#include "gameplay/player/PathControllers.h"

namespace {
/// The level's analytics parameters that this build knows (level number and reason).
engine::OrderedMap<std::string, engine::Value> BaseParams(bool success) {
    engine::OrderedMap<std::string, engine::Value> params;
    const int n = PlayerData::LastPlayedLevel() + 1;
    if (success)
        params.insert_or_assign("Level_Name", engine::Value(n));
    else
        params.insert_or_assign("Level_Name", engine::Value(std::to_string(n)));
    return params;
}
}  // namespace

LevelFinishedArgs LevelCompleteFactory::CreateLevelFailFinishedArgs(const std::string& failReason) {
    LevelFinishedArgs args{false, BaseParams(false)};
    args.analyticsParams.insert_or_assign("Fail_Reason", engine::Value(failReason));
    return args;
}

LevelFinishedArgs LevelCompleteFactory::CreateLevelSuccessFinishedArgs() {
    return {true, BaseParams(true)};
}

void LevelBehaviour::LevelFail(const std::string& failreason) {
    LevelCompleteState(LevelCompleteFactory::CreateLevelFailFinishedArgs(failreason));
}

void LevelBehaviour::LevelSuccess() {
    LevelCompleteState(LevelCompleteFactory::CreateLevelSuccessFinishedArgs());
}

void LevelBehaviour::LevelCompleteState(const LevelFinishedArgs& args) {
    Completed.Invoke(args);
    if (auto director = Managers::CameraManager::Instance()) director->canSlowMotion = false;
    if (auto& wrapper = Controller::AnimationController::animationController())
        wrapper->AnyStateAnimControl("Stop", "Stop", false);
    if (auto audio = Managers::AudioManager::Instance()) audio->Stop(audio->_alertAuidoSource);
}

void LevelBehaviour::Describe(engine::Describer& d) {
    d.Field("LevelTimeType", LevelTimeType)
        .Field("AlertSound", AlertSound)
        .Field("SelectionA", SelectionA)
        .Field("SelectionB", SelectionB)
        .Field("EscapeLevel", EscapeLevel)
        .Field("SaveHostageLevel", SaveHostageLevel)
        .Field("HostageShootInfo", HostageShootInfo)
        .Field("wireAnimator", wireAnimator)
        .Field("addExtraCameraTarget", addExtraCameraTarget)
        .Field("hostageSaved", hostageSaved)
        .Field("PPathA", PPathA)
        .Field("PPathB", PPathB)
        .Field("helpSource", helpSource)
        .Field("selectionLeftHeader", selectionLeftHeader)
        .Field("selectionRightHeader", selectionRightHeader)
        .Field("selectionLeftContent", selectionLeftContent)
        .Field("selectionRightContent", selectionRightContent)
        .Field("SelectionACustomHeader", SelectionACustomHeader)
        .Field("SelectionBCustomHeader", SelectionBCustomHeader)
        .Field("SelectionACustomContent", SelectionACustomContent)
        .Field("SelectionBCustomContent", SelectionBCustomContent)
        .Field("SelectionAImage", SelectionAImage)
        .Field("SelectionBImage", SelectionBImage)
        .Field("SelectionAHostage", SelectionAHostage)
        .Field("SelectionBHostage", SelectionBHostage);
    d.Receiver("LevelSuccess", [this] { LevelSuccess(); });
    d.Receiver("LevelFail", [this](const engine::Value& v) { LevelFail(v.ToString()); });
}
