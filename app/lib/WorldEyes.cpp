// The fighter's earlier eyes: the scene's tagged objects, their positions
// projected through the main camera, and physics rays for line of sight.

#include <algorithm>
#include <cmath>

#include "app/lib/FighterEyes.h"
#include "engine/camera/Camera.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/flow/ui/TopBar.h"

namespace app {

namespace {

/// Layers the aim never sees through: "Ignore Raycast" and the player's own.
constexpr int kBlindLayers = (1 << 2) | (1 << 21);
/// How near an enemy an explosive stands for a person to shoot it instead.
constexpr float kBlastNeighbourhood = 6.0f;
/// How little the view may move (world units of its look point) or zoom
/// (degrees) between two looks and still count as at rest; how far it moves
/// when the scope comes up.
constexpr float kRestMoveTolerance = 1e-3f;
constexpr float kRestZoomTolerance = 0.01f;
constexpr float kMovedTolerance = 0.05f;

struct WorldSight {
    Sight sight;
    engine::Vector3 world{};
};

engine::Vector2 ScreenCentre() {
    return {static_cast<float>(engine::Screen::width()) / 2.0f,
            static_cast<float>(engine::Screen::height()) / 2.0f};
}

/// A point one unit ahead of the camera: it moves when the view moves or turns.
engine::Vector3 LookPoint(const engine::Camera& cam) {
    return cam.transform().position() + cam.transform().forward();
}

/// Whether a ray from the camera to `point` first meets `target` itself.
bool InLineOfSight(const engine::Camera& cam, const engine::GameObject& target,
                   const engine::Vector3& point) {
    const engine::Vector3 from = cam.transform().position();
    const engine::Vector3 to = point - from;
    const float distance = to.magnitude();
    if (distance < 1e-3f) return false;
    engine::RaycastHit hit;
    engine::QueryParams params;
    params.layerMask = engine::kAllLayers & ~kBlindLayers;
    params.maxDistance = distance + 0.5f;
    if (!engine::Physics::Raycast(from, to / distance, hit, params) || !hit.collider) return false;
    const auto hitObject = hit.collider->gameObject();
    return hitObject && hitObject->transform().IsChildOf(target.transform());
}

std::optional<WorldSight> SeePoint(const engine::Camera& cam,
                                   const engine::Ref<engine::GameObject>& target,
                                   const engine::Vector3& world) {
    const engine::Vector3 screen = cam.WorldToScreenPoint(world);
    if (screen.z <= 0 || !InLineOfSight(cam, *target, world)) return std::nullopt;
    return WorldSight{{target, {screen.x, screen.y}, false}, world};
}

/// The enemy's head when in sight, else its body. A part beyond the frame
/// still counts while it is in front and in line of sight.
std::optional<WorldSight> SeeEnemy(const engine::Camera& cam,
                                   const engine::Ref<engine::GameObject>& enemy) {
    if (!enemy || !enemy->activeInHierarchy()) return std::nullopt;
    for (const char* part : {"Head", "Body"}) {
        auto* t = enemy->transform().Find(part);
        if (!t || !t->gameObject()->activeInHierarchy() ||
            t->gameObject()->CompareTag("DeathEnemy"))
            continue;
        if (auto sight = SeePoint(cam, enemy, t->position())) return sight;
    }
    return std::nullopt;
}

std::optional<WorldSight> SeeWhole(const engine::Camera& cam,
                                   const engine::Ref<engine::GameObject>& object) {
    if (!object || !object->activeInHierarchy()) return std::nullopt;
    return SeePoint(cam, object, object->transform().position());
}

std::optional<Sight> NearestToReticle(const std::vector<WorldSight>& sights) {
    const WorldSight* best = nullptr;
    for (const auto& s : sights)
        if (!best || (s.sight.screen - ScreenCentre()).magnitude() <
                         (best->sight.screen - ScreenCentre()).magnitude())
            best = &s;
    return best ? std::optional(best->sight) : std::nullopt;
}

class WorldEyes final : public FighterEyes {
public:
    std::optional<Sight> Nearest(
        const std::vector<engine::Ref<engine::GameObject>>& spent) override {
        const auto cam = engine::Camera::main();
        if (!cam) return std::nullopt;
        std::vector<WorldSight> enemies;
        for (const auto& enemy : engine::FindGameObjectsWithTag("Enemy"))
            if (auto sight = SeeEnemy(*cam, enemy)) enemies.push_back(*sight);
        if (enemies.empty()) return NearestToReticle(ShownLocks(*cam));
        std::vector<WorldSight> blasts;
        for (const auto& object : engine::FindGameObjectsWithTag("Explosive")) {
            if (std::find(spent.begin(), spent.end(), object) != spent.end()) continue;
            auto sight = SeeWhole(*cam, object);
            if (!sight) continue;
            const bool byEnemy = std::any_of(enemies.begin(), enemies.end(), [&](const auto& e) {
                return (e.world - sight->world).magnitude() <= kBlastNeighbourhood;
            });
            if (byEnemy) blasts.push_back(*sight);
        }
        if (auto blast = NearestToReticle(blasts)) return blast;
        return NearestToReticle(enemies);
    }

    std::optional<Sight> Find(const engine::Ref<engine::GameObject>& target) override {
        const auto cam = engine::Camera::main();
        if (!cam || !target) return std::nullopt;
        const auto sight =
            target->CompareTag("Enemy") ? SeeEnemy(*cam, target) : SeeWhole(*cam, target);
        return sight ? std::optional(sight->sight) : std::nullopt;
    }

    std::optional<engine::Vector2> AimButton() override {
        if (!hud_ || !hud_->gameObject()->activeInHierarchy())
            hud_ = engine::FindObjectOfType<TopBarView>();
        if (!hud_ || !hud_->fpsOpenButton || !hud_->fpsOpenButton->activeInHierarchy())
            return std::nullopt;
        const auto rect = hud_->fpsOpenButton->GetComponent<engine::ui::RectTransform>();
        return rect ? std::optional(rect->ScreenRect().center()) : std::nullopt;
    }

    bool SwipePromptShown() override {
        for (const auto& text : engine::FindObjectsOfType<engine::ui::Text>())
            if (text->isActiveAndEnabled() && text->text().find("Swipe") != std::string::npos)
                return true;
        return false;
    }

    bool ViewStill() override {
        const auto cam = engine::Camera::main();
        if (!cam) return false;
        const engine::Vector3 view = LookPoint(*cam);
        const float fov = cam->fieldOfView();
        const bool still = last_ && (view - *last_).magnitude() < kRestMoveTolerance &&
                           std::fabs(fov - lastFov_) < kRestZoomTolerance;
        last_ = view;
        lastFov_ = fov;
        return still;
    }

    void MarkView() override {
        if (const auto cam = engine::Camera::main()) mark_ = LookPoint(*cam);
    }

    bool MovedFromMark() override {
        const auto cam = engine::Camera::main();
        return cam && mark_ && (LookPoint(*cam) - *mark_).magnitude() > kMovedTolerance;
    }

    int FramesBetweenLooks() const override { return 1; }

private:
    /// Ropes ("Lock") with a part still shown.
    static std::vector<WorldSight> ShownLocks(const engine::Camera& cam) {
        std::vector<WorldSight> found;
        for (const auto& lock : engine::FindGameObjectsWithTag("Lock")) {
            bool shown = false;
            for (auto* part : lock->transform().children())
                shown |= part->gameObject()->activeInHierarchy();
            if (!shown) continue;
            if (auto sight = SeeWhole(cam, lock)) found.push_back(*sight);
        }
        return found;
    }

    engine::Ref<TopBarView> hud_;
    std::optional<engine::Vector3> last_, mark_;
    float lastFov_ = 0;
};

}  // namespace

std::unique_ptr<FighterEyes> MakeWorldEyes() {
    return std::make_unique<WorldEyes>();
}

}  // namespace app
