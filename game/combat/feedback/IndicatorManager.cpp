/*
 * Keeps a list of enemy and arrow pairs in step with the enemy list and moves the arrows each
 * frame. Update first decides whether markers may show at all and otherwise returns them to the
 * pool. When they may, it rebuilds the pairs if the enemies changed and then places each arrow
 * from its enemy's viewport point. The pairs also remember the last visibility and turn, so
 * unchanged markers cost little.
 */
#include "game/combat/feedback/IndicatorManager.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <exception>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/ui/Graphic.h"
#include "foundation/utilities/ObjectPool.h"
#include "game/combat/camera/CameraManager.h"
#include "game/combat/enemies/EnemyManager.h"

namespace Managers {
namespace {

constexpr float kRadToDeg = 57.29577951308232f;

// Hiding must leave the marker active: the pool treats an inactive instance as free.
void SetVisible(engine::GameObject& marker, bool visible) {
    for (const auto& graphic : marker.GetComponentsInChildren<engine::ui::Graphic>(true))
        if (graphic->enabled() != visible) graphic->SetEnabled(visible);
}

/// The turn about the screen axis by `degrees`, made once per angle.
const engine::Quaternion& Turn(enemyIndicatorList& pair, float degrees) {
    // Comparing bits gives an exact match test that also works for NaN, which never equals itself
    // as a float. The empty optional of a new pair differs from any bits, so the first call builds
    // the turn.
    const auto bits = std::bit_cast<std::uint32_t>(degrees);
    if (pair.turnAngleBits != bits) {
        pair.turn = engine::Quaternion::Euler(0.0f, 0.0f, degrees);
        pair.turnAngleBits = bits;
    }
    return pair.turn;
}

}  // namespace

// The point is clamped to the viewport and the arrow turns along the line from the clamped point
// to the real one. For p (1.5, 0.5) in a 1000 by 500 area at the origin, the marker sits at (1000,
// 250) with angle 0; for p (0.5, -0.2) it sits at (500, 0) with angle -90. On screen both
// differences are 0 and the marker is not shown.
IndicatorManager::Placement IndicatorManager::Place(engine::Vector3 p, const engine::Rect& area) {
    const float cx = std::clamp(p.x, 0.0f, 1.0f);
    const float cy = std::clamp(p.y, 0.0f, 1.0f);
    Placement placement;
    placement.position = {area.x + cx * area.width, area.y + cy * area.height, 0.0f};
    const float angle = std::atan2(p.y - cy, p.x - cx) * kRadToDeg;
    const bool onScreen = p.x >= 0.0f && p.x <= 1.0f && p.y >= 0.0f && p.y <= 1.0f;
    placement.rotation = onScreen ? angle - 90.0f : angle;
    placement.shown = !onScreen;
    return placement;
}

void IndicatorManager::Start() {
    enemyIndicatorLists.clear();
}

bool IndicatorManager::CoverOrScopeLive() const {
    const auto& director = CameraManager::Instance();
    if (!director) return false;
    for (const auto state :
         {CameraManager::GameState::PlayerFPS, CameraManager::GameState::PlayerCover}) {
        const auto* row = director->Row(state);
        if (row && row->camera && row->camera->isActiveAndEnabled()) return true;
    }
    return false;
}

void IndicatorManager::Update() {
    const auto& waves = EnemyManager::Instance();
    const std::size_t enemies = waves ? waves->enemyList.size() : 0;
    if (enemies == 0 || added || !showIndicator || !ArrowTemplate || !CoverOrScopeLive()) {
        HideAll();
        return;
    }
    try {
        // The count alone misses a death and an arrival in the same frame, where 5 enemies stay 5;
        // listReset covers that case.
        if (enemies != enemyIndicatorLists.size() || listReset) Rebuild(waves->enemyList);
        PlaceMarkers();
    } catch (const std::exception& e) {
        engine::LogWarning(std::string("INDICATOR WARNING : ") + e.what());
    }
}

void IndicatorManager::HideAll() {
    if (enemyIndicatorLists.empty()) return;
    const auto& pool = ObjectPool::Instance();
    for (const auto& pair : enemyIndicatorLists)
        if (pool && pair.Indicator) pool->Recycle(pair.Indicator);
    // An empty list makes the next permitted Update see a different count and build the markers
    // again.
    enemyIndicatorLists.clear();
}

void IndicatorManager::Rebuild(const std::vector<engine::Ref<engine::GameObject>>& enemies) {
    HideAll();
    const auto& pool = ObjectPool::Instance();
    for (const auto& enemy : enemies) {
        auto marker = pool->Spawn(ArrowTemplate, engine::Vector3{}, engine::Quaternion::identity(),
                                  Root ? &Root->transform() : nullptr);
        // The empty `shown` forces the pictures to be set on first placement, whatever state the
        // pooled arrow came back in.
        enemyIndicatorLists.push_back({enemy, marker, std::nullopt});
    }
    // Cleared last, so a failure part way leaves the request standing for the next frame.
    listReset = false;
}

engine::Ref<engine::Camera> IndicatorManager::ProjectingCamera() {
    // Looked up when the handle is empty, so a camera assigned in the scene takes precedence over
    // the main one.
    if (!mainCamera) mainCamera = engine::Camera::main();
    return mainCamera;
}

void IndicatorManager::PlaceMarkers() {
    const auto camera = ProjectingCamera();
    if (!camera) return;
    const engine::Rect area = engine::Screen::safeArea();
    for (auto& pair : enemyIndicatorLists) {
        // A pair whose enemy is already gone keeps its last placement until the next rebuild.
        if (!pair.Enemy || !pair.Indicator) continue;
        const auto& enemy = pair.Enemy->transform();
        // The offset follows the enemy's own up axis, so the point tilts with a leaning enemy.
        const auto point =
            camera->WorldToViewportPoint(enemy.position() + enemy.up() * overheadOffset);
        const Placement placement = Place(point, area);
        auto& marker = pair.Indicator->transform();
        marker.SetPosition(placement.position);
        marker.SetRotation(Turn(pair, placement.rotation));
        // Switching the pictures walks the marker's tree: only on a change.
        if (pair.shown != placement.shown) SetVisible(*pair.Indicator, placement.shown);
        pair.shown = placement.shown;
    }
}

// The marker pairs and listReset are left out: both are working state of the running wave.
void IndicatorManager::Describe(engine::Describer& d) {
    d.Field("mainCamera", mainCamera)
        .Field("ArrowTemplate", ArrowTemplate)
        .Field("Root", Root)
        .Field("added", added)
        .Field("overheadOffset", overheadOffset)
        .Field("showIndicator", showIndicator);
}

}  // namespace Managers
