// Level frames with on-screen markers and detectors (budget: a full level
// frame under 0.5 ms):
// - a fight at a stop cover with 40 enemies, each with its edge marker, and
//   10 target markers: the cost the markers add to a level frame; with the 10
//   target markers alone, a target marker's cost (against no markers, /10);
// - the stealth level at its first cover with 40 enemies, 10 target markers
//   and 4 detectors whose boxes hold the player, seen through the live scope:
//   one meter runs (the lock lets one at a time), the others keep up their
//   sight work, and no meter fills during the run.

#include <benchmark/benchmark.h>

#include "LevelAtCover.h"

#include <filesystem>

#include "engine/Subsystems.h"
#include "engine/core/Addressables.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/StaticRegistry.h"
#include "engine/ui/Ui.h"
#include "foundation/Foundation.h"
#include "foundation/screens/UIModule.h"
#include "game/Game.h"
#include "game/combat/camera/CameraManager.h"
#include "game/combat/detectors/EnemyDetector.h"
#include "game/combat/enemies/EnemyManager.h"
#include "game/combat/feedback/IndicatorManager.h"
#include "game/combat/feedback/TargetIndicatorView.h"
#include "game/flow/level/LevelManager.h"
#include "game/player/PlayerController.h"
#include "platform/Platform.h"

namespace {

/// Ten target markers on a marker canvas, one on every fourth enemy of the
/// open wave; returns the canvas.
engine::Ref<engine::GameObject> AddTargetMarkers(const Managers::EnemyManager& waves) {
    auto hud = engine::GameObject::Create("Markers");
    hud->AddComponent<engine::ui::Canvas>();
    auto border = engine::GameObject::Create("Border");
    border->transform().SetParent(&hud->transform(), false);
    border->AddComponent<engine::ui::RectTransform>()->SetSizeDelta({1080, 2340});
    for (int i = 0; i < 10; ++i) {
        auto marker = engine::GameObject::Create("Target marker");
        marker->transform().SetParent(&border->transform(), false);
        marker->AddComponent<engine::ui::RectTransform>();
        marker->SetActive(false);
        auto view = marker->AddComponent<TargetIndicatorView>();
        view->indicatorImage = marker->AddComponent<engine::ui::Image>();
        view->target =
            engine::RefTo(&waves.enemyList[static_cast<std::size_t>(i * 4)]->transform());
        view->player = engine::RefTo(&Controller::PlayerController::Instance()->transform());
        marker->SetActive(true);
    }
    return hud;
}

enum class Markers { None = 0, EdgeAndTarget = 1, TargetOnly = 2 };

struct CrowdAtCover {
    explicit CrowdAtCover(Markers markers) {
        if (!level.RideToCover()) return;
        auto& waves = *Managers::EnemyManager::Instance();
        if (waves.enemyList.empty()) return;
        // 40 enemies spread on an arc, half of them off screen.
        const auto original = waves.enemyList.front();
        while (waves.enemyList.size() < 40) {
            const float i = static_cast<float>(waves.enemyList.size());
            auto copy = engine::Instantiate(original, engine::Vector3{(i - 20.0f) * 4.0f, 0, 30.0f},
                                            engine::Quaternion::identity());
            waves.enemyList.push_back(copy);
        }
        if (markers == Markers::EdgeAndTarget) {
            AddMarkers(waves);
        } else {
            Managers::IndicatorManager::Instance()->added = true;  // the scene's markers off
            if (markers == Markers::TargetOnly) AddTargetMarkers(waves);
        }
        engine::Engine::Get().StepFrames(5);
        ready = waves.enemyList.size() == 40;
    }
    void AddMarkers(Managers::EnemyManager& waves) {
        auto& edges = *Managers::IndicatorManager::Instance();
        auto arrow = engine::GameObject::Create("Arrow");
        arrow->AddComponent<engine::ui::RectTransform>();
        arrow->AddComponent<engine::ui::Image>();
        arrow->SetActive(false);
        edges.ArrowTemplate = arrow;
        edges.Root = AddTargetMarkers(waves);
    }
    LevelAtCover level{"Levels/Outpost"};
    bool ready = false;
};

void BM_CoverFrameWith40Enemies(benchmark::State& state) {
    const auto markers = static_cast<Markers>(state.range(0));
    CrowdAtCover level(markers);
    if (!level.ready) {
        state.SkipWithError("the level did not reach its stop cover with enemies");
        return;
    }
    auto& engine = engine::Engine::Get();
    for (auto _ : state) engine.Step();
    state.SetLabel(markers == Markers::None            ? "no markers"
                   : markers == Markers::EdgeAndTarget ? "40 edge markers + 10 target markers"
                                                       : "10 target markers");
}
BENCHMARK(BM_CoverFrameWith40Enemies)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

/// The stealth level at its first cover, filled to 40 enemies of which four
/// carry detectors whose boxes hold the player, with 10 target markers and
/// the scope view live.
struct SeenAtCover {
    SeenAtCover() {
        if (!level.RideToCover()) return;
        auto& waves = *Managers::EnemyManager::Instance();
        std::vector<engine::Ref<engine::GameObject>> sentries;
        engine::Ref<engine::GameObject> guard;
        for (const auto& enemy : waves.enemyList) {
            if (enemy->GetComponent<EnemyDetectors::EnemyDetector>())
                sentries.push_back(enemy);
            else
                guard = enemy;
        }
        if (sentries.size() != 2 || !guard) return;
        // A twin beside each sentry, looking the same way: four boxes hold the player.
        for (const auto& sentry : sentries) AddTwin(waves, sentry);
        const engine::Vector3 base = guard->transform().position();
        for (std::size_t i = 0; waves.enemyList.size() < 40; ++i) {
            const float x = -9.0f + 2.0f * static_cast<float>(i % 10);
            const float z = 6.0f + 4.0f * static_cast<float>(i / 10);
            AddCopy(waves, guard, base + engine::Vector3{x, 0.0f, z});
        }
        AddTargetMarkers(waves);
        auto& engine = engine::Engine::Get();
        engine.StepFrames(2);
        // No meter may fill during the run: a full one alerts the wave and ends the level.
        for (const auto& detector : engine::FindObjectsOfType<EnemyDetectors::EnemyDetector>())
            detector->DetectionTime = 1.0e9f;
        Controller::PlayerController::Instance()->touchHold = true;
        auto& director = *Managers::CameraManager::Instance();
        director.SetGameState(Managers::CameraManager::GameState::PlayerFPS);
        for (int i = 0; i < 120 && !director.IsLive(Managers::CameraManager::GameState::PlayerFPS);
             ++i)
            engine.Step();
        engine.StepFrames(30);  // the meter's lock is taken and the searching pose blends in
        ready = waves.enemyList.size() == 40 && Detectors() == 4 && Seeing() == 4 && ScopeLive();
    }
    static void AddTwin(Managers::EnemyManager& waves,
                        const engine::Ref<engine::GameObject>& sentry) {
        const auto twin = AddCopy(
            waves, sentry, sentry->transform().position() + sentry->transform().right() * 0.3f);
        // The twin builds its own box when it starts; the copied one would report twice.
        std::vector<engine::Ref<engine::GameObject>> copied;
        for (auto* child : twin->transform().children())
            if (child->gameObject()->name() == "Detector") copied.push_back(child->gameObject());
        for (const auto& box : copied) engine::Destroy(box);
    }
    static engine::Ref<engine::GameObject> AddCopy(Managers::EnemyManager& waves,
                                                   const engine::Ref<engine::GameObject>& original,
                                                   const engine::Vector3& position) {
        auto copy = engine::Instantiate(original, position, original->transform().rotation());
        copy->transform().SetParent(original->transform().parent(), true);
        waves.enemyList.push_back(copy);
        return copy;
    }
    [[nodiscard]] static std::size_t Detectors() {
        return engine::FindObjectsOfType<EnemyDetectors::EnemyDetector>().size();
    }
    /// Detectors that count the player as seen.
    [[nodiscard]] static int Seeing() {
        int seeing = 0;
        for (const auto& detector : engine::FindObjectsOfType<EnemyDetectors::EnemyDetector>())
            seeing += detector->PlayerDetected() ? 1 : 0;
        return seeing;
    }
    [[nodiscard]] static bool ScopeLive() {
        return Managers::CameraManager::Instance()->IsLive(
            Managers::CameraManager::GameState::PlayerFPS);
    }
    LevelAtCover level{"Levels/Checkpoint"};
    bool ready = false;
};

void BM_SeenAtCoverWith40Enemies10MarkersAnd4Detectors(benchmark::State& state) {
    SeenAtCover level;
    if (!level.ready) {
        state.SkipWithError(
            "the stealth level did not reach its cover with 4 detectors seeing the player");
        return;
    }
    auto& engine = engine::Engine::Get();
    for (auto _ : state) engine.Step();
    const auto& waves = *Managers::EnemyManager::Instance();
    // Shows the run kept its state: every detector still sees, the scope is still up.
    state.counters["enemies"] = static_cast<double>(waves.enemyList.size());
    state.counters["seeing"] = SeenAtCover::Seeing();
    state.counters["scope"] = SeenAtCover::ScopeLive() ? 1 : 0;
    state.counters["meter_lock"] = waves.IsEnemyDetectionTriggered ? 1 : 0;
}
BENCHMARK(BM_SeenAtCoverWith40Enemies10MarkersAnd4Detectors)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
