/*
 * Swaps the distance panel for an information panel about the struck target, then hides it through
 * two chained routines, the first on real time and the second on game time. It also publishes the
 * started component as the shared instance.
 */
#include "game/flow/ui/DistanceGUIManager.h"

#include "engine/core/StaticRegistry.h"
#include "game/flow/level/PlayerData.h"

// Returns the slot itself by reference, which is how Start can assign to it.
engine::Ref<DistanceGUIManager>& DistanceGUIManager::distanceGUI() {
    struct State {
        engine::Ref<DistanceGUIManager> instance;
    };
    return engine::ResetOnce::Static<State>().instance;
}

void DistanceGUIManager::Start() {
    distanceGUI() = engine::RefTo(this);
    BestDistance = PlayerData::BestDistance();
    if (DistancePanel) DistancePanel->SetActive(false);
}

void DistanceGUIManager::InfoPanelControl(missionInfoState part) {
    StartRoutine(ShowInfo(part));
}

engine::Routine DistanceGUIManager::ShowInfo(missionInfoState part) {
    co_await engine::WaitRealtime(0);
    if (DistancePanel) DistancePanel->SetActive(false);
    if (infoPanel) infoPanel->SetActive(true);
    // Find gives null for a part without a record, and the panel then keeps its earlier contents.
    if (const Informations* record = infoPart.Find(part)) {
        if (infoImage) infoImage->SetSprite(record->Icon);
        if (infoText) infoText->SetText(record->info);
        if (background) background->SetColor(record->bg);
    }
    co_await engine::WaitRealtime(2);
    StartRoutine(HideAfterGameSecond());
}

engine::Routine DistanceGUIManager::HideAfterGameSecond() {
    // Game time: a popup that pauses the game keeps the panel up.
    co_await engine::WaitSeconds(1);
    // The distance panel is hidden as well, since it may have been switched on again during the
    // wait; it is not brought back here.
    if (infoPanel) infoPanel->SetActive(false);
    if (DistancePanel) DistancePanel->SetActive(false);
}

void DistanceGUIManager::Describe(engine::Describer& d) {
    d.Field("BestDistance", BestDistance)
        .Field("DistancePanel", DistancePanel)
        .Field("infoPanel", infoPanel)
        .Field("infoImage", infoImage)
        .Field("infoText", infoText)
        .Field("background", background)
        .Field("targetPanel", targetPanel)
        .Field("infoPart", infoPart);
}
