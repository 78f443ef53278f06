// One frame of a fight at a stop cover with 40 enemies, each with its edge
// marker, and 10 target markers: the cost the markers add to a level frame.
// Budget: a full level frame under 0.5 ms.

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
#include "game/flow/level/LevelManager.h"
#include "gameplay/combat/enemies/EnemyManager.h"
#include "gameplay/combat/feedback/IndicatorManager.h"
#include "gameplay/combat/feedback/TargetIndicatorView.h"
#include "gameplay/player/PlayerController.h"
#include "platform/Platform.h"

namespace {

struct CrowdAtCover {
    explicit CrowdAtCover(bool markers) {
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
        if (markers) AddMarkers(waves);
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
        auto hud = engine::GameObject::Create("Markers");
        hud->AddComponent<engine::ui::Canvas>();
        edges.Root = hud;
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
            view->target = engine::RefTo(&waves.enemyList[static_cast<std::size_t>(i * 4)]->transform());
            view->player = engine::RefTo(&Controller::PlayerController::Instance()->transform());
            marker->SetActive(true);
        }
    }
    LevelAtCover level{"Levels/Outpost"};
    bool ready = false;
};

void BM_CoverFrameWith40Enemies(benchmark::State& state) {
    CrowdAtCover level(state.range(0) != 0);
    if (!level.ready) {
        state.SkipWithError("the level did not reach its stop cover with enemies");
        return;
    }
    auto& engine = engine::Engine::Get();
    for (auto _ : state) engine.Step();
    state.SetLabel(state.range(0) ? "40 edge markers + 10 target markers" : "no markers");
}
BENCHMARK(BM_CoverFrameWith40Enemies)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
