/*
 * Dresses the scene for a level when it starts and reports the result when it ends. LevelInitiate
 * applies the level's sky, light, fog, camera range and sounds to objects shared between levels,
 * which the level manager, camera manager and audio manager hold. At the end, LevelSuccess or
 * LevelFail has the factories gather the analytics parameters, and LevelCompleteState hands them
 * to the `Completed` listeners before it quiets the scene. Most managers are looked up on use and
 * skipped when absent, so a level can also run in a scene that lacks some of them.
 */
#include "game/flow/level/LevelBehaviour.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/render/Light.h"
#include "game/combat/camera/CameraManager.h"
#include "game/combat/feedback/AudioManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/level/LevelManager.h"
#include "game/flow/level/PlayerData.h"
#include "game/player/AnimationController.h"
#include "game/player/PathControllers.h"
#include "game/player/PlayerController.h"

namespace {

using Params = engine::OrderedMap<std::string, engine::Value>;

/// Seconds since the level started (the game manager's start time).
float LevelSeconds() {
    const auto& game = GameManager::Instance();
    // Both values are real time, so pauses and slow motion count too. A start at 120 read at 165.5
    // gives 45.5. Without a game manager the result is the time since startup.
    return engine::Time::realtimeSinceStartup() - (game ? game->Level_Start_Time : 0.0f);
}

// Both keys are written even without a level manager, with a count of 0, so the parameter set
// keeps the same shape.
void AddKillCounts(Params& params) {
    const auto& levels = LevelManager::Instance();
    params.insert_or_assign("KilledBySniper", engine::Value(levels ? levels->KilledBySniper : 0));
    params.insert_or_assign("KilledByPistol", engine::Value(levels ? levels->KilledByPistol : 0));
}

/// A uniformly random entry of `skies`, or none for an empty list.
std::shared_ptr<engine::Material> RandomSky(
    const std::vector<std::shared_ptr<engine::Material>>& skies) {
    // Returns before the draw, since an empty list has no valid index. The draw relies on Range
    // leaving out its upper bound: three skies give 0, 1 or 2.
    if (skies.empty()) return nullptr;
    return skies[static_cast<std::size_t>(
        engine::Random::Range(0, static_cast<int>(skies.size())))];
}

}  // namespace

// ---- factories --------------------------------------------------------------------------

Params FailParamFactory::CreateFailParam(const std::string& failReason) {
    Params params;
    // The stored level counts from zero and the reported one from one, so a stored 4 is sent as
    // "5". It is text here, while CreateSuccessParam sends the number 5.
    params.insert_or_assign("Level_Name",
                            engine::Value(std::to_string(PlayerData::LastPlayedLevel() + 1)));
    params.insert_or_assign("Fail_Reason", engine::Value(failReason));
    params.insert_or_assign("Level_Completed_Time", engine::Value(LevelSeconds()));
    AddKillCounts(params);
    return params;
}

Params FailParamFactory::CreateSuccessParam() {
    Params params;
    params.insert_or_assign("Level_Name", engine::Value(PlayerData::LastPlayedLevel() + 1));
    const auto& player = Controller::PlayerController::Instance();
    params.insert_or_assign("Remained_Bullet",
                            engine::Value(player ? player->gunClipControl : 0.0f));
    params.insert_or_assign("Level_Completed_Time", engine::Value(LevelSeconds()));
    std::string path;
    const auto& levels = LevelManager::Instance();
    const auto& game = GameManager::Instance();
    // Only a level with a `SelectionA` reports a path. For other levels the key is still sent,
    // with an empty string.
    if (levels && levels->CurrentLevel && levels->CurrentLevel->SelectionA && game)
        path = game->Selected_Path;
    params.insert_or_assign("Selected_Path", engine::Value(path));
    AddKillCounts(params);
    return params;
}

LevelFinishedArgs LevelCompleteFactory::CreateLevelFailFinishedArgs(const std::string& failReason) {
    return {false, FailParamFactory::CreateFailParam(failReason)};
}

LevelFinishedArgs LevelCompleteFactory::CreateLevelSuccessFinishedArgs() {
    return {true, FailParamFactory::CreateSuccessParam()};
}

// ---- start ------------------------------------------------------------------------------

void LevelBehaviour::LevelInitiate() {
    // Sets what depends on the time of day. The ambient intensity and fog further down come from
    // the level's own settings and apply to every time type, Tutorial included.
    DayModeState();
    const auto& audio = Managers::AudioManager::Instance();
    // An empty sound list is skipped, because the random index would have nothing to point at.
    if (audio && !audio->_gameLevelSounds.empty())
        audio->GameSounds(
            engine::Random::Range(0, static_cast<int>(audio->_gameLevelSounds.size())));
    // A level without a first path stores 0, so a choice made in an earlier level does not carry
    // over.
    if (!PPathA) PlayerData::SetLastSelectedPath(0);
    // Clears the clip an earlier level may have left on the shared alert source.
    if (audio && audio->_alertAuidoSource) audio->_alertAuidoSource->SetClip(nullptr);
    // Every state camera gets this level's view distance; rows with no camera assigned are
    // skipped.
    if (const auto& director = Managers::CameraManager::Instance())
        for (auto& row : director->stateCameras)
            if (row.camera) row.camera->Lens().FarClipPlane = camerasFarPlane;
    engine::RenderSettings::SetAmbientIntensity(enviromentLightingSettings.Intensity);
    engine::RenderSettings::SetFog(fogSettings.fogEnable);
    engine::RenderSettings::SetFogStartDistance(fogSettings.fogStartDistance);
    engine::RenderSettings::SetFogEndDistance(fogSettings.fogEndDistance);
    engine::RenderSettings::SetFogColor(fogSettings.fogColor);
}

void LevelBehaviour::DayModeState() {
    const auto& levels = LevelManager::Instance();
    // Without a level manager there is no light and there are no sky lists, so sky, light and
    // ambient colour all stay unchanged.
    if (!levels) return;
    // Rotation and colour apply to every time type; only the intensity is chosen per case below.
    if (const auto& light = levels->environmentLight) {
        light->transform().SetEulerAngles(DirectionLightRotation);
        light->SetColor(lightColor);
    }
    // The light is optional, so the cases set its intensity through this check. The lambda holds
    // `levels` by reference and must not outlive this call.
    const auto setIntensity = [&levels](float value) {
        if (levels->environmentLight) levels->environmentLight->SetIntensity(value);
    };
    switch (LevelTimeType) {
        case LevelTypes::Day:
            // The level's own sky needs both the flag and a material. With the flag on but no
            // material, a random day sky is used instead.
            engine::RenderSettings::SetSkybox(
                HasOwnedSkyBox && DaySkyBox ? DaySkyBox : RandomSky(levels->DaySkyBox));
            setIntensity(directionLightValue);
            engine::RenderSettings::SetAmbientLight(engine::Color::white());
            levels->SetNightVision(false);
            break;
        // Same choice of sky as by day, but the light has a fixed intensity, so
        // `directionLightValue` has no effect at night.
        case LevelTypes::Night:
            engine::RenderSettings::SetSkybox(
                HasOwnedSkyBox && NightSkyBox ? NightSkyBox : RandomSky(levels->NightSkyBox));
            setIntensity(0.5f);
            engine::RenderSettings::SetAmbientLight(engine::Color::white());
            levels->SetNightVision(false);
            break;
        // Uses the manager's single night-vision sky and ignores `HasOwnedSkyBox`. The ambient
        // colour is a near-black grey, 10 / 255 or about 0.04 per channel.
        case LevelTypes::NightVision:
            engine::RenderSettings::SetSkybox(levels->NightVisionSkyBox);
            setIntensity(0.01f);
            engine::RenderSettings::SetAmbientLight(
                engine::Color{10.0f / 255.0f, 10.0f / 255.0f, 10.0f / 255.0f, 1.0f});
            levels->SetNightVision(true);
            break;
        // Keeps the sky, light intensity, ambient colour and night-vision state that were already
        // set.
        case LevelTypes::Tutorial:
            break;
    }
}

// ---- end --------------------------------------------------------------------------------

void LevelBehaviour::LevelFail(const std::string& failreason) {
    // The parameters are built before LevelCompleteState starts, so the time and kill counts are
    // those at the moment of failure, whatever the listeners change afterwards.
    LevelCompleteState(LevelCompleteFactory::CreateLevelFailFinishedArgs(failreason));
}

void LevelBehaviour::LevelSuccess() {
    LevelCompleteState(LevelCompleteFactory::CreateLevelSuccessFinishedArgs());
}

void LevelBehaviour::LevelCompleteState(const LevelFinishedArgs& args) {
    // Listeners run first, while slow motion is still allowed and the alert may still be sounding.
    // The steps below then run whatever the result was.
    Completed.Invoke(args);
    if (auto director = Managers::CameraManager::Instance()) director->canSlowMotion = false;
    if (auto& wrapper = Controller::AnimationController::animationController())
        wrapper->AnyStateAnimControl("Stop", "Stop", false);
    // Stops the same source whose clip LevelInitiate clears, so the alert does not go on after the
    // level.
    if (auto audio = Managers::AudioManager::Instance()) audio->Stop(audio->_alertAuidoSource);
}

// ---- data -------------------------------------------------------------------------------

void FogSettings::Describe(engine::Describer& d) {
    // Each field is registered under a quoted name that is separate from the member, so renaming a
    // member does not by itself change its key.
    d.Field("fogEnable", fogEnable)
        .Field("fogStartDistance", fogStartDistance)
        .Field("fogEndDistance", fogEndDistance)
        .Field("fogColor", fogColor);
}

void EnviromentLightingSettings::Describe(engine::Describer& d) {
    d.Field("Intensity", Intensity);
}

void LevelBehaviour::Describe(engine::Describer& d) {
    // A new level setting must be added to this chain to be described along with the others.
    d.Field("lightColor", lightColor)
        .Field("LevelTimeType", LevelTimeType)
        .Field("directionLightValue", directionLightValue)
        .Field("DirectionLightRotation", DirectionLightRotation)
        .Field("AlertSound", AlertSound)
        .Field("HasOwnedSkyBox", HasOwnedSkyBox)
        .Field("DaySkyBox", DaySkyBox)
        .Field("NightSkyBox", NightSkyBox)
        .Field("SelectionA", SelectionA)
        .Field("SelectionB", SelectionB)
        .Field("EscapeLevel", EscapeLevel)
        .Field("SaveHostageLevel", SaveHostageLevel)
        .Field("HostageShootInfo", HostageShootInfo)
        .Field("wireAnimator", wireAnimator)
        .Field("addExtraCameraTarget", addExtraCameraTarget)
        .Field("hostageSaved", hostageSaved)
        .Field("fogSettings", fogSettings)
        .Field("enviromentLightingSettings", enviromentLightingSettings)
        .Field("PPathA", PPathA)
        .Field("PPathB", PPathB)
        .Field("selectionLeftHeader", selectionLeftHeader)
        .Field("SelectionACustomHeader", SelectionACustomHeader)
        .Field("selectionRightHeader", selectionRightHeader)
        .Field("SelectionBCustomHeader", SelectionBCustomHeader)
        .Field("selectionLeftContent", selectionLeftContent)
        .Field("SelectionACustomContent", SelectionACustomContent)
        .Field("selectionRightContent", selectionRightContent)
        .Field("SelectionBCustomContent", SelectionBCustomContent)
        .Field("SelectionAImage", SelectionAImage)
        .Field("SelectionBImage", SelectionBImage)
        .Field("SelectionAHostage", SelectionAHostage)
        .Field("SelectionBHostage", SelectionBHostage)
        .Field("camerasFarPlane", camerasFarPlane)
        .Field("helpSource", helpSource);
    // These let a level be ended by a receiver name instead of a direct call. LevelFail turns
    // whatever value it is sent into text and uses it as the fail reason. Both lambdas hold
    // `this`, so they must not be called after the level is destroyed.
    d.Receiver("LevelSuccess", [this] { LevelSuccess(); });
    d.Receiver("LevelFail", [this](const engine::Value& v) { LevelFail(v.ToString()); });
}
