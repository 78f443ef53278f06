#include "app/lib/HeadlessFighter.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

#include "engine/camera/Camera.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/InputInjector.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/ui/RectTransform.h"
#include "game/flow/ui/TopBar.h"

namespace app {

namespace {

/// The finger the fighter aims with (the screen half taps with its own).
constexpr int kFinger = 0;
/// Pixels kept clear of the left and right edges, where the view pans
/// instead of turning and a lift does not fire.
constexpr float kEdgeMargin = 90.0f;
/// The edge zone itself (pixels from either side).
constexpr float kEdgeZone = 75.0f;
/// Share of the remaining offset the finger covers in one frame, and the most
/// it moves in one frame (pixels), so the smoothed view does not overshoot.
constexpr float kDragGain = 0.1f;
constexpr float kMaxDragPixels = 20.0f;
/// Frames the view must hold still before the scope counts as settled, and
/// the longest wait for the scope view to come up at all.
constexpr int kStillFrames = 4;
constexpr double kScopeWaitSeconds = 2.5;
/// Game seconds the finger gives the aim button to react (hide) after the press.
constexpr double kButtonReactSeconds = 0.1;
/// Layers the aim never sees through: "Ignore Raycast" and the player's own.
constexpr int kBlindLayers = (1 << 2) | (1 << 21);

/// Frames the finger may push against the screen's edge before it lifts.
constexpr int kStuckFrames = 10;

enum class Phase { Waiting, Settling, Aiming, AfterShot };

/// A point of an enemy a person can see: on screen, in front, not hidden.
struct Sight {
    engine::Ref<engine::GameObject> enemy;
    engine::Vector3 world{};
    engine::Vector2 screen{};
    float distance = 0;
};

double Now() {
    return engine::Time::timeAsDouble();
}

engine::Vector2 ScreenCentre() {
    return {static_cast<float>(engine::Screen::width()) / 2.0f,
            static_cast<float>(engine::Screen::height()) / 2.0f};
}

/// Whether a ray from the camera to `point` first meets `enemy` itself.
bool InLineOfSight(const engine::Camera& cam, const engine::GameObject& enemy,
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
    return hitObject && hitObject->transform().IsChildOf(enemy.transform());
}

/// The enemy's head when a person can see it, else its body, else nothing.
/// A part beyond the frame still counts while it is in front and in line of
/// sight: a person remembers where the enemies stand and turns toward them.
/// A fallen part ("DeathEnemy") is no target.
std::optional<Sight> See(const engine::Camera& cam, const engine::Ref<engine::GameObject>& enemy) {
    if (!enemy || !enemy->activeInHierarchy()) return std::nullopt;
    for (const char* part : {"Head", "Body"}) {
        auto* t = enemy->transform().Find(part);
        if (!t || !t->gameObject()->activeInHierarchy() || t->gameObject()->CompareTag("DeathEnemy"))
            continue;
        const engine::Vector3 world = t->position();
        const engine::Vector3 screen = cam.WorldToScreenPoint(world);
        if (screen.z <= 0 || !InLineOfSight(cam, *enemy, world)) continue;
        return Sight{enemy, world, {screen.x, screen.y},
                     (world - cam.transform().position()).magnitude()};
    }
    return std::nullopt;
}

/// The enemy in sight nearest to the reticle: the least turn for the finger.
std::optional<Sight> Nearest(const engine::Camera& cam) {
    std::optional<Sight> best;
    float bestOffset = 0;
    for (const auto& enemy : engine::FindGameObjectsWithTag("Enemy")) {
        auto sight = See(cam, enemy);
        if (!sight) continue;
        const float offset = (sight->screen - ScreenCentre()).magnitude();
        if (!best || offset < bestOffset) {
            best = sight;
            bestOffset = offset;
        }
    }
    return best;
}

/// The HUD's aim button when it is on the screen.
engine::Ref<engine::ui::RectTransform> VisibleAimButton() {
    const auto view = engine::FindObjectOfType<TopBarView>();
    if (!view || !view->fpsOpenButton || !view->fpsOpenButton->activeInHierarchy()) return {};
    return view->fpsOpenButton->GetComponent<engine::ui::RectTransform>();
}

class Fighter {
public:
    void Tick() {
        const auto cam = engine::Camera::main();
        if (!cam) return;
        switch (phase_) {
            case Phase::Waiting: Wait(*cam); break;
            case Phase::Settling: Settle(*cam); break;
            case Phase::Aiming: Aim(*cam); break;
            case Phase::AfterShot:
                if (Now() >= nextAim_) phase_ = Phase::Waiting;
                break;
        }
    }

private:
    /// At a cover with an enemy in sight: the finger goes onto the aim button.
    void Wait(const engine::Camera& cam) {
        const auto button = VisibleAimButton();
        if (!button || !Nearest(cam)) return;
        finger_ = button->ScreenRect().center();
        engine::InputInjector::TouchBegan(kFinger, finger_);
        phase_ = Phase::Settling;
        pressedAt_ = Now();
        pressView_.reset();
        lastView_.reset();
        viewMoved_ = false;
        fingerUp_ = false;
        steady_ = 0;
        stuckFrames_ = 0;
    }

    /// Holds still until the scope view has come up (the view moved since
    /// the press) and stopped moving.
    void Settle(const engine::Camera& cam) {
        const auto target = Nearest(cam);
        if (!target) return Lift("no enemy in sight");
        const double held = Now() - pressedAt_;
        if (held < kButtonReactSeconds) return;
        // A button that stays under the finger opens the scope on a tap: the
        // finger lifts over it and comes back for the aim once the scope is up.
        if (!fingerUp_ && VisibleAimButton()) {
            engine::InputInjector::TouchEnded(kFinger, finger_);
            fingerUp_ = true;
        }
        const engine::Vector3 view = cam.transform().position() + cam.transform().forward();
        if (!pressView_) pressView_ = view;
        if ((view - *pressView_).magnitude() > 0.05f) viewMoved_ = true;
        const bool still = lastView_ && (view - *lastView_).magnitude() < 1e-3f;
        lastView_ = view;
        steady_ = still ? steady_ + 1 : 0;
        // Until the scope view has come up and holds still, finger moves do not turn it.
        if (!viewMoved_ || !still) Home(target->screen - ScreenCentre());
        if (held < HeadlessFighter::SettleSeconds || steady_ < kStillFrames) return;
        if (!viewMoved_ && held < kScopeWaitSeconds) return;
        if (fingerUp_) {
            engine::InputInjector::TouchBegan(kFinger, finger_);
            fingerUp_ = false;
        }
        target_ = target->enemy;
        steady_ = 0;
        phase_ = Phase::Aiming;
        engine::LogInfo("Headless fighter: aiming at " + target_->name());
    }

    /// Before the scope view comes up the finger slides, without turning the
    /// view, to where it has the most room toward the target.
    void Home(const engine::Vector2& offset) {
        const float width = static_cast<float>(engine::Screen::width());
        const float height = static_cast<float>(engine::Screen::height());
        const engine::Vector2 room{width / 2.0f - kEdgeMargin - 10.0f, height / 2.0f - 150.0f};
        const engine::Vector2 home{
            width / 2.0f - std::clamp(offset.x, -room.x, room.x),
            height / 2.0f - std::clamp(offset.y, -room.y, room.y)};
        const engine::Vector2 to = home - finger_;
        if (to.magnitude() < 1.0f) return;
        const float step = std::min(to.magnitude(), 60.0f);
        finger_ = finger_ + to.normalized() * step;
        if (!fingerUp_) engine::InputInjector::TouchMoved(kFinger, finger_);
    }

    /// Drags the reticle onto the target and lifts the finger once it holds there.
    void Aim(const engine::Camera& cam) {
        auto sight = See(cam, target_);
        if (!sight) {
            sight = Nearest(cam);
            if (!sight) return Lift("no enemy in sight");
            target_ = sight->enemy;
        }
        const engine::Vector2 offset = sight->screen - ScreenCentre();
        steady_ = offset.magnitude() <= HeadlessFighter::OnTargetPixels ? steady_ + 1 : 0;
        if (steady_ >= HeadlessFighter::SteadyFrames) return Lift("fired at " + target_->name());
        if (Now() - pressedAt_ > HeadlessFighter::GiveUpSeconds) return Lift("gave up aiming");
        // Out of room at the side of the screen: the finger slides into the
        // edge, where a lift does not fire, and grips again for the next aim.
        if (!Drag(offset)) return Regrip(offset.x > 0);
    }

    void Regrip(bool right) {
        const float width = static_cast<float>(engine::Screen::width());
        finger_.x = right ? width - kEdgeZone / 2 : kEdgeZone / 2;
        engine::InputInjector::TouchMoved(kFinger, finger_);
        Lift("out of room; grips again", 2);
    }

    /// One frame of dragging toward the target: the view turns with the finger.
    /// False when the finger cannot move on toward it.
    bool Drag(const engine::Vector2& offset) {
        const auto step = [](float v) {
            return std::clamp(v * kDragGain, -kMaxDragPixels, kMaxDragPixels);
        };
        const float width = static_cast<float>(engine::Screen::width());
        const float height = static_cast<float>(engine::Screen::height());
        engine::Vector2 next{finger_.x + step(offset.x), finger_.y + step(offset.y)};
        next.x = std::clamp(next.x, kEdgeMargin, width - kEdgeMargin);
        next.y = std::clamp(next.y, 1.0f, height - 1.0f);
        const bool stuck = (next - finger_).magnitude() < 0.5f &&
                           offset.magnitude() > HeadlessFighter::OnTargetPixels;
        stuckFrames_ = stuck ? stuckFrames_ + 1 : 0;
        if (!stuck) {
            finger_ = next;
            engine::InputInjector::TouchMoved(kFinger, finger_);
        }
        return stuckFrames_ < kStuckFrames;
    }

    /// The finger leaves the screen `afterFrames` frames from now.
    void Lift(const std::string& why, int afterFrames = 0) {
        if (!fingerUp_) {
            engine::InputInjector::TouchEnded(kFinger, finger_, afterFrames);
        }
        fingerUp_ = false;
        engine::LogInfo("Headless fighter: " + why);
        target_.Reset();
        phase_ = Phase::AfterShot;
        nextAim_ = Now() + HeadlessFighter::AfterShotSeconds;
    }

    Phase phase_ = Phase::Waiting;
    engine::Vector2 finger_{};
    engine::Ref<engine::GameObject> target_;
    std::optional<engine::Vector3> pressView_;
    std::optional<engine::Vector3> lastView_;
    bool viewMoved_ = false;
    /// The finger lifted after tapping a button that opens the scope on a tap.
    bool fingerUp_ = false;
    int steady_ = 0;
    int stuckFrames_ = 0;
    double pressedAt_ = 0;
    double nextAim_ = 0;
};

}  // namespace

void HeadlessFighter::Install(engine::Engine& engine) {
    auto fighter = std::make_shared<Fighter>();
    engine.AddSystem(engine::SystemPhase::Input, [fighter] { fighter->Tick(); });
}

}  // namespace app
