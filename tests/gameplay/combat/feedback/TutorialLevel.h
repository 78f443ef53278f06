#pragma once
// Fixture for the tutorials on the packaged content: the game scene with a
// pressable HUD (a canvas and the aim and weapon-swap buttons laid out), the
// player, the tutorial manager holding the packaged overlays, and a level by
// address, stepped on the virtual clock.

#include <string>

#include "engine/core/Addressables.h"
#include "engine/core/SceneManager.h"
#include "engine/input/InputInjector.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Ui.h"
#include "foundation/screens/UIModule.h"
#include "game/flow/ui/TopBar.h"
#include "game/flow/ui/UIManager.h"
#include "gameplay/combat/feedback/tutorial/TutorialManager.h"
#include "tests/gameplay/combat/enemies/EnemyLevel.h"

namespace testing_support {

class TutorialLevelTest : public EnemyLevelTest {
protected:
    /// The overlay prefab at `address`, built once as an inactive template.
    engine::Ref<engine::GameObject> LoadOverlay(const std::string& address) {
        auto handle = engine::Addressables::InstantiateAsync(address);
        for (int i = 0; i < 5 && !handle->IsDone(); ++i) Step();
        auto overlay = handle->Result();
        if (overlay) overlay->SetActive(false);
        return overlay;
    }
    /// The game scene with the HUD made pressable, and the tutorial table {level index: overlay}.
    void StartWithTutorial(int levelIndex, const std::string& overlayAddress) {
        StartGame(false);
        MakeHudPressable();
        tutorials = Managers::TutorialManager::Instance();
        foundation::SerializableDictionary<int, engine::Ref<engine::GameObject>> table;
        table.Set(levelIndex, LoadOverlay(overlayAddress));
        tutorials->SetTutorials(table);
    }
    /// Loads the level at `address` into the running game scene (the scene is not reloaded,
    /// so the tutorial table and the pressable HUD stay).
    void LoadLevel(const std::string& address) {
        auto& levels = *LevelManager::Instance();
        LevelList entry;
        entry.order = 1;
        entry.name = address;
        entry.asset = address;
        levels.levelList = {entry};
        levels.LoadLevel();
        Step();
        if (levels.CurrentLevel) level = levels.CurrentLevel->gameObject();
    }
    /// The HUD of the game scene has no canvas or button shapes yet: give the
    /// aim and swap buttons a place on screen (bottom right) so a finger can press them.
    void MakeHudPressable() {
        const auto view = TopBarViewModel::FindView();
        ASSERT_TRUE(view);
        auto& hud = *view->gameObject();
        if (!hud.GetComponent<engine::ui::Canvas>()) hud.AddComponent<engine::ui::Canvas>();
        Shape(view->fpsOpenButton, {880, 400});
        Shape(view->changeWeapon, {880, 200});
        Bindmere::Core::UIModule::Instance()->InitializeModule();
        if (auto topBar = Bindmere::Core::UIModule::Instance()->Get<TopBarViewModel>())
            topBar->Open({});
        Step();
    }
    static void Shape(const engine::Ref<engine::GameObject>& button, engine::Vector2 at) {
        if (!button) return;
        for (auto* t = button->transform().parent(); t; t = t->parent())
            if (!t->GetComponent<engine::ui::RectTransform>())
                t->gameObject()->AddComponent<engine::ui::RectTransform>()->SetSizeDelta({1080, 2340});
        auto rect = button->GetComponent<engine::ui::RectTransform>();
        if (!rect) rect = button->AddComponent<engine::ui::RectTransform>();
        rect->SetSizeDelta({240, 160});
        rect->transform().SetPosition({at.x, at.y, 0});
        if (!button->GetComponent<engine::ui::Image>()) button->AddComponent<engine::ui::Image>();
        if (!button->GetComponent<engine::ui::Button>()) button->AddComponent<engine::ui::Button>();
    }
    /// A finger going down at `point`: the touch, and the UI's pointer-down there.
    static void FingerDown(engine::Vector2 point, int finger = 0) {
        engine::InputInjector::TouchBegan(finger, point);
        engine::ui::EventSystem::Current().InjectPointerDown(point, finger);
    }
    static void FingerUp(engine::Vector2 point, int finger = 0) {
        engine::InputInjector::TouchEnded(finger, point);
        engine::ui::EventSystem::Current().InjectPointerUp(point, finger);
    }
    /// Where a finger presses `object` (its rectangle's centre on screen).
    static engine::Vector2 PressPoint(const engine::Ref<engine::GameObject>& object) {
        const auto rect = object->GetComponent<engine::ui::RectTransform>()->ScreenRect();
        return {rect.x + rect.width / 2, rect.y + rect.height / 2};
    }

    engine::Ref<Managers::TutorialManager> tutorials;
};

}  // namespace testing_support
