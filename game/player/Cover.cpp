/*
 * Carries out a cover's orders when its event fires: scene objects first, then the enemy markers
 * and tutorial, and last the player controller. The controller link is fetched on enable and is
 * needed only for that last step. Enum choices leave here mostly as text, made by EnumToString
 * from the name tables in the header.
 */
#include "game/player/Cover.h"

#include "game/combat/feedback/IndicatorManager.h"
#include "game/combat/feedback/tutorial/TutorialManager.h"
#include "game/player/PlayerController.h"

namespace Controller {

// Written by hand because a default copy would share the eventCover pointer, and a listener added
// to one cover would then fire for the other. other.eventCover must not be null. A field added to
// the class must be added to this list too, or copies fall back to its default.
Cover::Cover(const Cover& other)
    : engine::Component(other),
      createPos(other.createPos),
      Speed(other.Speed),
      PauseTime(other.PauseTime),
      isControl(other.isControl),
      showIndicator(other.showIndicator),
      eventCover(std::make_shared<engine::SceneEvent<>>(*other.eventCover)),
      IntermediateAnimation(other.IntermediateAnimation),
      StopAnimaton(other.StopAnimaton),
      StartAnimaton(other.StartAnimaton),
      AimAnimationType(other.AimAnimationType),
      CoverWeaponType(other.CoverWeaponType),
      coverType(other.coverType),
      crossHairImageType(other.crossHairImageType),
      BazookaHitCamType(other.BazookaHitCamType),
      OpenObjects(other.OpenObjects),
      CloseObjects(other.CloseObjects),
      playerControl(other.playerControl),
      LookTranform(other.LookTranform) {}

void Cover::OnEnable() {
    playerControl = PlayerController::Instance();
}

void Cover::CoverInitiate() {
    std::string stopName = engine::EnumToString(StopAnimaton);
    const std::string startName = engine::EnumToString(StartAnimaton);
    // These kinds send the in-between animation in the stop animation's place: NonStop with
    // IntermediateAnimation Run sends "Run", whatever StopAnimaton holds.
    if (coverType == Enumerations::CoverEnums::NonStop ||
        coverType == Enumerations::CoverEnums::Selection)
        stopName = engine::EnumToString(IntermediateAnimation);
    // Opening runs before closing, so an object in both lists ends up closed. Empty entries are
    // skipped.
    for (const auto& object : OpenObjects)
        if (object) object->SetActive(true);
    for (const auto& object : CloseObjects)
        if (object) object->SetActive(false);
    // This flag belongs to the shared manager, so the setting outlives this cover until something
    // else writes it.
    if (auto indicators = Managers::IndicatorManager::Instance())
        indicators->showIndicator = showIndicator;
    // A stop teaches the controls once the cover view is live.
    if (coverType == Enumerations::CoverEnums::Stop ||
        coverType == Enumerations::CoverEnums::StopAndMove)
        if (const auto& tutorials = Managers::TutorialManager::Instance())
            tutorials->CoverReached();
    // Tested only here, so objects, markers and tutorial still respond when there is no player.
    if (!playerControl) return;
    // Several neighbouring arguments are plain strings, so the compiler would not notice two of
    // them swapped. The weapon and cover kinds go as enum values.
    playerControl->CoverStopAnim(
        PauseTime, stopName, startName, engine::EnumToString(AimAnimationType),
        engine::EnumToString(crossHairImageType), engine::EnumToString(BazookaHitCamType),
        CoverWeaponType, LookTranform, Speed, true, coverType);
}

void Cover::Describe(engine::Describer& d) {
    d.Field("createPos", createPos)
        .Field("Speed", Speed)
        .Field("PauseTime", PauseTime)
        .Field("isControl", isControl)
        .Field("showIndicator", showIndicator)
        .Field("eventCover", eventCover)
        .Field("IntermediateAnimation", IntermediateAnimation)
        .Field("StopAnimaton", StopAnimaton)
        .Field("StartAnimaton", StartAnimaton)
        .Field("AimAnimationType", AimAnimationType)
        .Field("CoverWeaponType", CoverWeaponType)
        .Field("coverType", coverType)
        .Field("crossHairImageType", crossHairImageType)
        .Field("BazookaHitCamType", BazookaHitCamType)
        .Field("OpenObjects", OpenObjects)
        .Field("CloseObjects", CloseObjects)
        .Field("playerControl", playerControl)
        .Field("LookTranform", LookTranform);
    // Registered by name so that event data can call them. The enemy receiver is there although
    // its method is empty, so the name still resolves.
    d.Receiver("CoverInitiate", [this] { CoverInitiate(); });
    d.Receiver("EnemyCoverInitiate", [this] { EnemyCoverInitiate(); });
}

}  // namespace Controller
