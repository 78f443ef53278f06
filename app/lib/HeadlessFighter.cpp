#include "app/lib/HeadlessFighter.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <vector>

#include "app/lib/HeadlessPlayer.h"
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
#include "engine/ui/Text.h"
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
/// How little the view may move (world units of its look point) or zoom
/// (degrees) between two glances of a waiting finger and still count as at rest.
constexpr float kRestMoveTolerance = 1e-3f;
constexpr float kRestZoomTolerance = 0.01f;
/// Layers the aim never sees through: "Ignore Raycast" and the player's own.
constexpr int kBlindLayers = (1 << 2) | (1 << 21);

/// Frames the finger may push against the screen's edge before it lifts.
constexpr int kStuckFrames = 10;
/// While the finger rests in the edge zone: pixels the target may drift back
/// out before the pan counts as going the wrong way, frames without the
/// target coming nearer before the pan counts as spent, and how far past the
/// centre the target is let come before the finger steps out. Stepping out
/// turns the view back a little toward the edge's side; a pan that must
/// start again in the same aim adds what that step turned.
constexpr float kPanSlackPixels = 2.0f;
constexpr int kPanStallFrames = 12;
constexpr float kPanPastCentrePixels = 12.0f;
/// How near the edge zone the finger may drag once it has stepped out of it.
constexpr float kSteppedOutRoom = kEdgeZone + 2.0f;
/// How near an enemy an explosive stands for a person to shoot it instead.
constexpr float kBlastNeighbourhood = 6.0f;

enum class Phase { Waiting, Settling, Aiming, Panning, AfterShot };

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

float ScreenWidth() {
    return static_cast<float>(engine::Screen::width());
}

engine::Vector2 ScreenCentre() {
    return {ScreenWidth() / 2.0f, static_cast<float>(engine::Screen::height()) / 2.0f};
}

/// A point one unit ahead of the camera: it moves when the view moves or turns.
engine::Vector3 LookPoint(const engine::Camera& cam) {
    return cam.transform().position() + cam.transform().forward();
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
        if (!t || !t->gameObject()->activeInHierarchy() ||
            t->gameObject()->CompareTag("DeathEnemy"))
            continue;
        const engine::Vector3 world = t->position();
        const engine::Vector3 screen = cam.WorldToScreenPoint(world);
        if (screen.z <= 0 || !InLineOfSight(cam, *enemy, world)) continue;
        return Sight{
            enemy, world, {screen.x, screen.y}, (world - cam.transform().position()).magnitude()};
    }
    return std::nullopt;
}

/// An object a person sees as a whole (a rope, a barrel): in front and not hidden.
std::optional<Sight> SeeWhole(const engine::Camera& cam,
                              const engine::Ref<engine::GameObject>& object) {
    if (!object || !object->activeInHierarchy()) return std::nullopt;
    const engine::Vector3 world = object->transform().position();
    const engine::Vector3 screen = cam.WorldToScreenPoint(world);
    if (screen.z <= 0 || !InLineOfSight(cam, *object, world)) return std::nullopt;
    return Sight{
        object, world, {screen.x, screen.y}, (world - cam.transform().position()).magnitude()};
}

/// An enemy by its head or body; anything else as a whole.
std::optional<Sight> SeeTarget(const engine::Camera& cam,
                               const engine::Ref<engine::GameObject>& target) {
    if (target && target->CompareTag("Enemy")) return See(cam, target);
    return SeeWhole(cam, target);
}

/// Of `sights`, the one nearest to the reticle: the least turn for the finger.
std::optional<Sight> NearestToReticle(const std::vector<Sight>& sights) {
    std::optional<Sight> best;
    float bestOffset = 0;
    for (const auto& sight : sights) {
        const float offset = (sight.screen - ScreenCentre()).magnitude();
        if (!best || offset < bestOffset) {
            best = sight;
            bestOffset = offset;
        }
    }
    return best;
}

/// Explosives ("Explosive") in sight that stand by an enemy in sight and
/// have not been shot yet: one shot there takes the enemies around it.
std::vector<Sight> ExplosivesByEnemies(const engine::Camera& cam, const std::vector<Sight>& enemies,
                                       const std::vector<engine::Ref<engine::GameObject>>& spent) {
    std::vector<Sight> found;
    for (const auto& object : engine::FindGameObjectsWithTag("Explosive")) {
        if (std::find(spent.begin(), spent.end(), object) != spent.end()) continue;
        auto sight = SeeWhole(cam, object);
        if (!sight) continue;
        const bool byEnemy = std::any_of(enemies.begin(), enemies.end(), [&](const Sight& enemy) {
            return (enemy.world - sight->world).magnitude() <= kBlastNeighbourhood;
        });
        if (byEnemy) found.push_back(*sight);
    }
    return found;
}

/// Locks ("Lock", a hostage's rope) still shown: one with a visible part.
std::vector<Sight> ShownLocks(const engine::Camera& cam) {
    std::vector<Sight> found;
    for (const auto& lock : engine::FindGameObjectsWithTag("Lock")) {
        bool shown = false;
        for (auto* part : lock->transform().children())
            shown |= part->gameObject()->activeInHierarchy();
        if (!shown) continue;
        if (auto sight = SeeWhole(cam, lock)) found.push_back(*sight);
    }
    return found;
}

/// What a person shoots next: an unshot explosive by the enemies in sight,
/// else the enemy nearest to the reticle; with no enemy in sight, a rope
/// that still binds a hostage. `spent`: explosives already shot.
std::optional<Sight> Nearest(const engine::Camera& cam,
                             const std::vector<engine::Ref<engine::GameObject>>& spent = {}) {
    std::vector<Sight> enemies;
    for (const auto& enemy : engine::FindGameObjectsWithTag("Enemy"))
        if (auto sight = See(cam, enemy)) enemies.push_back(*sight);
    if (enemies.empty()) return NearestToReticle(ShownLocks(cam));
    if (auto blast = NearestToReticle(ExplosivesByEnemies(cam, enemies, spent))) return blast;
    return NearestToReticle(enemies);
}

/// The HUD's aim button when it is on the screen. `hud` keeps the top bar
/// found last; it is looked for again once that one is gone or hidden.
engine::Ref<engine::ui::RectTransform> VisibleAimButton(engine::Ref<TopBarView>& hud) {
    if (!hud || !hud->gameObject()->activeInHierarchy())
        hud = engine::FindObjectOfType<TopBarView>();
    if (!hud || !hud->fpsOpenButton || !hud->fpsOpenButton->activeInHierarchy()) return {};
    return hud->fpsOpenButton->GetComponent<engine::ui::RectTransform>();
}

/// Whether a shown text asks for a swipe (a tutorial's prompt).
bool SwipePromptShown() {
    for (const auto& text : engine::FindObjectsOfType<engine::ui::Text>())
        if (text->isActiveAndEnabled() && text->text().find("Swipe") != std::string::npos)
            return true;
    return false;
}

class Fighter {
public:
    void Tick() {
        const auto cam = engine::Camera::main();
        if (!cam) return;
        if (ScreenAsksForAPress()) {
            if (phase_ == Phase::Settling || phase_ == Phase::Aiming || phase_ == Phase::Panning)
                Lift("a screen asks for a press");
            return;
        }
        switch (phase_) {
            case Phase::Waiting:
                Wait(*cam);
                break;
            case Phase::Settling:
                Settle(*cam);
                break;
            case Phase::Aiming:
                Aim(*cam);
                break;
            case Phase::Panning:
                Pan(*cam);
                break;
            case Phase::AfterShot:
                if (Now() >= nextAim_) phase_ = Phase::Waiting;
                break;
        }
    }

private:
    /// Whether a screen over the game asks for a press the headless player has
    /// an answer for (a popup, the start menu): a person stops aiming to read
    /// it. Looked at ten times a second, as the screen half does.
    bool ScreenAsksForAPress() {
        if (!HeadlessPlayer::GlanceDue(screenGlance_)) return screenAsks_;
        screenAsks_ = !HeadlessPlayer::VisibleAnswers().empty();
        return screenAsks_;
    }

    /// At a cover with an enemy in sight: the finger goes onto the aim button.
    /// A waiting person glances at the screen ten times a second, not every frame.
    void Wait(const engine::Camera& cam) {
        if (Now() - waitLookedAt_ < HeadlessPlayer::GlanceSeconds) return;
        waitLookedAt_ = Now();
        // While the view still moves (the walk on, the last shot's zoom going
        // back) the finger waits: a press then is taken for a tap, whose lift
        // fires once the scope is up.
        if (!ViewAtRestSinceLastGlance(cam)) return;
        // A prompt to look around is followed first, as a person reads it.
        if (SwipePromptShown()) return SwipeOnce();
        const auto button = VisibleAimButton(hud_);
        if (!button) return;
        const auto target = Nearest(cam, spent_);
        if (!target) return;
        target_ = target->enemy;
        finger_ = button->ScreenRect().center();
        engine::InputInjector::TouchBegan(kFinger, finger_);
        phase_ = Phase::Settling;
        pressedAt_ = Now();
        pressView_.reset();
        lastView_.reset();
        lastPosition_.reset();
        viewMoved_ = false;
        fingerUp_ = false;
        steady_ = 0;
        stuckFrames_ = 0;
    }

    /// Whether the view (where it looks from, where to and how wide) is as at
    /// the previous glance.
    bool ViewAtRestSinceLastGlance(const engine::Camera& cam) {
        const engine::Vector3 view = LookPoint(cam);
        const float fov = cam.fieldOfView();
        const bool atRest = glanceView_ && (view - *glanceView_).magnitude() < kRestMoveTolerance &&
                            std::fabs(fov - glanceFov_) < kRestZoomTolerance;
        glanceView_ = view;
        glanceFov_ = fov;
        return atRest;
    }

    /// A short sideways swipe in the middle of the screen; then a pause before the next move.
    void SwipeOnce() {
        const engine::Vector2 from = ScreenCentre();
        engine::InputInjector::Swipe(0, from, from + engine::Vector2{80.0f, 0.0f}, 6);
        engine::LogInfo("Headless fighter: swiped as the prompt asks");
        phase_ = Phase::AfterShot;
        nextAim_ = Now() + 0.5;
    }

    /// Holds still until the scope view has come up (the view moved since
    /// the press) and stopped moving. While the finger homes the eye stays on
    /// the target seen at the press; the aim then takes the one nearest the reticle.
    void Settle(const engine::Camera& cam) {
        const double held = Now() - pressedAt_;
        if (held < kButtonReactSeconds) return;
        // A button that stays under the finger opens the scope on a tap: the
        // finger lifts over it and comes back for the aim once the scope is up.
        if (!fingerUp_ && VisibleAimButton(hud_)) {
            engine::InputInjector::TouchEnded(kFinger, finger_);
            fingerUp_ = true;
        }
        const engine::Vector3 view = LookPoint(cam);
        const bool still = lastView_ && (view - *lastView_).magnitude() < 1e-3f;
        lastView_ = view;
        // The scope comes up as a move away from where the view came to rest
        // after the press: a view still moving then is the last shot's zoom
        // going back to the cover.
        if (!pressView_ && still) pressView_ = view;
        if (pressView_ && (view - *pressView_).magnitude() > 0.05f) viewMoved_ = true;
        const engine::Vector3 position = cam.transform().position();
        const bool arriving = lastPosition_ && (position - *lastPosition_).magnitude() > 1e-3f;
        lastPosition_ = position;
        steady_ = still ? steady_ + 1 : 0;
        // Until the scope view has come up, finger moves do not turn it; once
        // the view stands where it arrived, any move would.
        if (!viewMoved_ || arriving) {
            auto target = SeeTarget(cam, target_);
            if (!target) target = Nearest(cam, spent_);
            if (!target) return Lift("no enemy in sight");
            target_ = target->enemy;
            Home(target->screen - ScreenCentre());
        }
        if (held < HeadlessFighter::SettleSeconds || steady_ < kStillFrames) return;
        if (!viewMoved_ && held < kScopeWaitSeconds) return;
        const auto chosen = Nearest(cam, spent_);
        if (!chosen) return Lift("no enemy in sight");
        if (fingerUp_) {
            engine::InputInjector::TouchBegan(kFinger, finger_);
            fingerUp_ = false;
        }
        target_ = chosen->enemy;
        steady_ = 0;
        panSide_ = 0;
        steppedOut_ = false;
        panKick_ = 0;
        sideRoom_ = kEdgeMargin;
        phase_ = Phase::Aiming;
        engine::LogInfo("Headless fighter: aiming at " + target_->name());
    }

    /// Before the scope view comes up the finger slides, without turning the
    /// view, to where it has the most room toward the target.
    void Home(const engine::Vector2& offset) {
        const float width = ScreenWidth();
        const float height = static_cast<float>(engine::Screen::height());
        const engine::Vector2 room{width / 2.0f - kEdgeMargin - 10.0f, height / 2.0f - 150.0f};
        const engine::Vector2 home{width / 2.0f - std::clamp(offset.x, -room.x, room.x),
                                   height / 2.0f - std::clamp(offset.y, -room.y, room.y)};
        const engine::Vector2 to = home - finger_;
        if (to.magnitude() < 1.0f) return;
        const float step = std::min(to.magnitude(), 60.0f);
        finger_ = finger_ + to.normalized() * step;
        if (!fingerUp_) engine::InputInjector::TouchMoved(kFinger, finger_);
    }

    /// Drags the reticle onto the target and lifts the finger once it holds there.
    void Aim(const engine::Camera& cam) {
        auto sight = SeeTarget(cam, target_);
        if (!sight) {
            sight = Nearest(cam, spent_);
            if (!sight) return Lift("no enemy in sight");
            target_ = sight->enemy;
        }
        const engine::Vector2 offset = sight->screen - ScreenCentre();
        steady_ = offset.magnitude() <= HeadlessFighter::OnTargetPixels ? steady_ + 1 : 0;
        if (steady_ >= HeadlessFighter::SteadyFrames) {
            // A shot explosive stays spent even when it waits for the rest of its group.
            if (target_->CompareTag("Explosive")) spent_.push_back(target_);
            return Lift("fired at " + target_->name());
        }
        if (Now() - pressedAt_ > HeadlessFighter::GiveUpSeconds) return Lift("gave up aiming");
        if (Drag(offset)) return;
        // Out of room at the side the target lies on: the finger rests in
        // that side's edge zone, where the view pans, and watches the target.
        // Out of room only up or down: no pan helps; the finger grips again.
        const float width = ScreenWidth();
        const float side = offset.x > 0 ? 1.0f : -1.0f;
        const bool atSide = side > 0 ? finger_.x >= width - kEdgeMargin : finger_.x <= kEdgeMargin;
        if (atSide && std::fabs(offset.x) > HeadlessFighter::OnTargetPixels)
            return StartPan(side, offset);
        Regrip(finger_.x > width / 2 ? 1.0f : -1.0f);
    }

    /// Where a finger rests just inside the edge zone on `side` (-1 left, 1 right).
    [[nodiscard]] static float InsideEdge(float side) {
        const float width = ScreenWidth();
        return side > 0 ? width - kEdgeZone + 1.0f : kEdgeZone - 1.0f;
    }

    void StartPan(float side, const engine::Vector2& offset) {
        const float along = offset.x * side;
        // Panning again at the edge just stepped out of: the step turned the
        // target back by the difference, so this pan carries it that much further.
        if (side == panSide_ && steppedOut_) panKick_ += std::max(0.0f, along - steppedOutAlong_);
        panSide_ = side;
        panBest_ = along;
        panStall_ = 0;
        // A finger that slides on within the zone turns nothing: only its rest there pans.
        finger_.x = InsideEdge(side);
        engine::InputInjector::TouchMoved(kFinger, finger_);
        phase_ = Phase::Panning;
    }

    /// The finger rests in the edge zone while the pan brings the target
    /// toward the centre. Once the target is just past the centre the finger
    /// steps out of the zone and the drag goes on; a pan that carries the
    /// target away, or no nearer, ends at once with a lift inside the zone
    /// (which never fires), and the next aim grips again from there.
    void Pan(const engine::Camera& cam) {
        const auto sight = SeeTarget(cam, target_);
        if (!sight) return Lift("the target left the view while panning");
        if (Now() - pressedAt_ > HeadlessFighter::GiveUpSeconds) return Lift("gave up aiming");
        // How far the target still lies toward the pan's side of the centre.
        const float along = (sight->screen.x - ScreenCentre().x) * panSide_;
        if (along <= -(kPanPastCentrePixels + panKick_)) return StepOutOfEdge(along);
        if (along > panBest_ + kPanSlackPixels)
            return Lift("the edge pans away from the target; grips again");
        if (along < panBest_ - 0.5f) {
            panBest_ = along;
            panStall_ = 0;
        } else if (++panStall_ >= kPanStallFrames) {
            return Lift("the edge pans no nearer to the target; grips again");
        }
    }

    /// Out of the edge zone by a few pixels, from just inside it, so the step
    /// barely turns the view; the drag then brings the target back.
    void StepOutOfEdge(float along) {
        const float width = ScreenWidth();
        finger_.x = panSide_ > 0 ? width - kSteppedOutRoom : kSteppedOutRoom;
        engine::InputInjector::TouchMoved(kFinger, finger_);
        steppedOut_ = true;
        steppedOutAlong_ = along;
        sideRoom_ = kSteppedOutRoom;
        stuckFrames_ = 0;
        steady_ = 0;
        phase_ = Phase::Aiming;
        engine::LogInfo("Headless fighter: panned onto " + target_->name());
    }

    /// Slides into the edge zone on `side`, where a lift does not fire, and
    /// lifts there: the view stays where the drag left it for the next aim.
    void Regrip(float side) {
        finger_.x = InsideEdge(side);
        engine::InputInjector::TouchMoved(kFinger, finger_);
        Lift("out of room; grips again", 2);
    }

    /// One frame of dragging toward the target: the view turns with the finger.
    /// False when the finger cannot move on toward it. The finger keeps out of
    /// the side margins (narrower once it has stepped out of the edge zone).
    bool Drag(const engine::Vector2& offset) {
        const auto step = [](float v) {
            return std::clamp(v * kDragGain, -kMaxDragPixels, kMaxDragPixels);
        };
        const float width = ScreenWidth();
        const float height = static_cast<float>(engine::Screen::height());
        engine::Vector2 next{finger_.x + step(offset.x), finger_.y + step(offset.y)};
        next.x = std::clamp(next.x, sideRoom_, width - sideRoom_);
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
    double screenGlance_ = -1e9;
    bool screenAsks_ = false;
    double waitLookedAt_ = -1e9;
    /// The view at the waiting finger's last glance.
    std::optional<engine::Vector3> glanceView_;
    float glanceFov_ = 0;
    engine::Ref<TopBarView> hud_;
    std::vector<engine::Ref<engine::GameObject>> spent_;
    engine::Vector2 finger_{};
    engine::Ref<engine::GameObject> target_;
    std::optional<engine::Vector3> pressView_;
    std::optional<engine::Vector3> lastView_;
    std::optional<engine::Vector3> lastPosition_;
    bool viewMoved_ = false;
    /// The finger lifted after tapping a button that opens the scope on a tap.
    bool fingerUp_ = false;
    int steady_ = 0;
    int stuckFrames_ = 0;
    /// The edge the finger pans at (-1 left, 1 right), the nearest the target
    /// has come toward the centre from that side, and frames it came no nearer.
    float panSide_ = 0;
    float panBest_ = 0;
    int panStall_ = 0;
    /// Within one aim: whether the finger has stepped out of the edge zone,
    /// where the target then stood, the pixels that step turned it back, and
    /// the side margin the drag keeps.
    bool steppedOut_ = false;
    float steppedOutAlong_ = 0;
    float panKick_ = 0;
    float sideRoom_ = kEdgeMargin;
    double pressedAt_ = 0;
    double nextAim_ = 0;
};

}  // namespace

void HeadlessFighter::Install(engine::Engine& engine) {
    auto fighter = std::make_shared<Fighter>();
    engine.AddSystem(engine::SystemPhase::Input, [fighter] { fighter->Tick(); });
}

}  // namespace app
