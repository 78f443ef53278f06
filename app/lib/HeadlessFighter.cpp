#include "app/lib/HeadlessFighter.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <vector>

#include "app/lib/FighterEyes.h"
#include "app/lib/HeadlessPlayer.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/input/InputInjector.h"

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
/// Game seconds the view rests with the aim button up and nothing in sight
/// before a person looks through the scope anyway; how often a walking
/// person glances for a prompt; how far a look-around stroke moves a frame.
constexpr double kLookAroundSeconds = 2.0;
constexpr double kPromptLookSeconds = 0.5;
constexpr float kScanPixels = 12.0f;
constexpr int kScanStrokes = 3;

/// Frames the finger may push against the screen's edge before it lifts.
constexpr int kStuckFrames = 10;
/// How far the scene may slide toward the edge the finger pans at (the view
/// turning away from that side) before the pan counts as going the wrong way.
constexpr float kPanAwayPixels = 12.0f;
/// While the finger rests in the edge zone: looks without the target coming
/// nearer before the pan counts as spent, and how far past the centre the
/// target is let come before the finger steps out. Stepping out turns the
/// view back a little toward the edge's side; a pan that must start again in
/// the same aim adds what that step turned.
constexpr int kPanStallFrames = 12;
/// A pan creeps when it brings the target less than this many pixels nearer
/// in so many looks; within this reach of the centre the finger then lifts
/// and grips again from the other side.
constexpr float kSlowPanPixels = 12.0f;
constexpr int kSlowPanLooks = 6;
constexpr float kRegripReachPixels = 300.0f;
constexpr float kPanPastCentrePixels = 12.0f;
/// How near the edge zone the finger may drag once it has stepped out of it.
constexpr float kSteppedOutRoom = kEdgeZone + 2.0f;
enum class Phase { Waiting, Settling, Aiming, Panning, Scanning, AfterShot };

double Now() {
    return engine::Time::timeAsDouble();
}

float ScreenWidth() {
    return static_cast<float>(engine::Screen::width());
}

engine::Vector2 ScreenCentre() {
    return {ScreenWidth() / 2.0f, static_cast<float>(engine::Screen::height()) / 2.0f};
}

class Fighter {
public:
    explicit Fighter(FighterEyes::Kind eyes) : eyes_(FighterEyes::Make(eyes)) {}

    void Tick() {
        if (ScreenAsksForAPress()) {
            if (phase_ != Phase::Waiting && phase_ != Phase::AfterShot)
                Lift("a screen asks for a press");
            return;
        }
        // While the finger is on the screen the eyes look as often as they
        // can afford (FramesBetweenLooks), and the hand moves with each look.
        const bool fingerBusy = phase_ != Phase::Waiting && phase_ != Phase::AfterShot;
        if (fingerBusy && engine::Time::frameCount() % eyes_->FramesBetweenLooks() != 0) return;
        switch (phase_) {
            case Phase::Waiting:
                Wait();
                break;
            case Phase::Settling:
                Settle();
                break;
            case Phase::Aiming:
                Aim();
                break;
            case Phase::Panning:
                Pan();
                break;
            case Phase::Scanning:
                Scan();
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
    void Wait() {
        if (Now() - waitLookedAt_ < HeadlessPlayer::GlanceSeconds) return;
        waitLookedAt_ = Now();
        const auto button = eyes_->AimButton();
        if (!button) {
            // Walking on, nothing to press: only a prompt is read now and then.
            restSince_ = Now();
            if (Now() < nextPromptLook_) return;
            nextPromptLook_ = Now() + kPromptLookSeconds;
            if (eyes_->SwipePromptShown()) SwipeOnce();
            return;
        }
        // While the view still moves (the walk on, the last shot's zoom going
        // back) the finger waits: a press then is taken for a tap, whose lift
        // fires once the scope is up.
        if (!eyes_->ViewStill()) {
            restSince_ = Now();
            return;
        }
        // A prompt to look around is followed first, as a person reads it.
        if (eyes_->SwipePromptShown()) return SwipeOnce();
        const auto target = eyes_->Nearest(spent_);
        // Nothing in sight from the cover: after a moment a person looks
        // through the scope, which sees over the cover, and looks around there.
        if (!target && Now() - restSince_ < kLookAroundSeconds) return;
        target_ = target ? target->target : engine::Ref<engine::GameObject>();
        finger_ = *button;
        engine::InputInjector::TouchBegan(kFinger, finger_);
        phase_ = Phase::Settling;
        pressedAt_ = Now();
        aimSince_ = pressedAt_;
        marked_ = false;
        viewMoved_ = false;
        fingerUp_ = false;
        buttonTold_ = false;
        steady_ = 0;
        stuckFrames_ = 0;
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
    void Settle() {
        const double held = Now() - pressedAt_;
        if (held < kButtonReactSeconds) return;
        // A button that stays under the finger opens the scope on a tap: the
        // finger lifts over it and comes back for the aim once the scope is
        // up. Told once, before the finger moves off the button: a lift
        // anywhere else, with the scope coming up, would fire.
        if (!buttonTold_) {
            buttonTold_ = true;
            if (eyes_->AimButton()) {
                engine::InputInjector::TouchEnded(kFinger, finger_);
                fingerUp_ = true;
            }
        }
        const bool still = eyes_->ViewStill();
        // The scope comes up as a move away from where the view came to rest
        // after the press: a view still moving then is the last shot's zoom
        // going back to the cover.
        if (!marked_ && still) {
            eyes_->MarkView();
            marked_ = true;
        }
        if (marked_ && !viewMoved_ && eyes_->MovedFromMark()) viewMoved_ = true;
        steady_ = still ? steady_ + 1 : 0;
        // Until the scope view has come up, finger moves do not turn it; once
        // the view stands where it arrived, any move would.
        if (!viewMoved_ || !still) {
            auto target = eyes_->Find(target_);
            if (!target) target = eyes_->Nearest(spent_);
            if (target) {
                target_ = target->target;
                Home(target->screen - ScreenCentre());
            } else {
                // Nothing in sight yet: room for a look-around stroke.
                Home({scanSide_ * ScreenWidth(), 0.0f});
            }
        }
        if (held < HeadlessFighter::SettleSeconds || steady_ < kStillFrames) return;
        if (!viewMoved_ && held < kScopeWaitSeconds) return;
        if (fingerUp_) {
            engine::InputInjector::TouchBegan(kFinger, finger_);
            fingerUp_ = false;
        }
        const auto chosen = eyes_->Nearest(spent_);
        if (!chosen) return StartScan();
        StartAim(*chosen);
    }

    void StartAim(const Sight& chosen) {
        target_ = chosen.target;
        following_ = chosen.marker;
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
    void Aim() {
        auto sight = eyes_->Find(target_);
        if (!sight) {
            sight = eyes_->Nearest(spent_);
            if (!sight) return LiftUnfired("no enemy in sight");
            EnemyShows(*sight);
            target_ = sight->target;
        }
        following_ = sight->marker;
        const engine::Vector2 offset = sight->screen - ScreenCentre();
        const bool onTarget =
            sight->onReticle || offset.magnitude() <= HeadlessFighter::OnTargetPixels;
        steady_ = onTarget ? steady_ + 1 : 0;
        if (steady_ >= HeadlessFighter::SteadyFrames) {
            // A shot explosive stays spent even when it waits for the rest of its group.
            if (target_->CompareTag("Explosive")) spent_.push_back(target_);
            return Lift("fired at " + target_->name());
        }
        // Out of time with the target in sight: the lift, outside the edge zones, fires.
        if (Now() - aimSince_ > HeadlessFighter::GiveUpSeconds)
            return Lift("fired at " + target_->name() + " as the aim ran out of time");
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
        panSlideAway_ = 0;
        panLooks_ = 0;
        panWindowStart_ = along;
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
    void Pan() {
        const auto sight = eyes_->Find(target_);
        if (!sight) {
            // The marker followed gave way to the enemy it stood for: aim at
            // it, panning on while it shows still beyond the pan's side.
            if (following_)
                if (const auto seen = eyes_->Nearest(spent_)) return FollowSeen(*seen);
            return Lift("the target left the view while panning");
        }
        if (Now() - aimSince_ > HeadlessFighter::GiveUpSeconds) return Lift("gave up aiming");
        // How far the target still lies toward the pan's side of the centre.
        const float along = (sight->screen.x - ScreenCentre().x) * panSide_;
        if (along <= -(kPanPastCentrePixels + panKick_)) return StepOutOfEdge(along);
        // Which way the edge turns the view shows in the world seen through
        // it, not in the target: a marker stays at the edge, and what shows of
        // an enemy the frame's side cuts comes and goes.
        if (const auto slide = eyes_->ViewSlide()) panSlideAway_ += *slide * panSide_;
        if (panSlideAway_ > kPanAwayPixels)
            return Lift("the edge pans away from the target; grips again");
        // A marker stays at the edge until its enemy comes into view.
        if (following_ && sight->marker) return;
        // A pan that only creeps once the target is within a drag's reach
        // costs more than gripping again from the other side.
        if (++panLooks_ % kSlowPanLooks == 0) {
            const bool creeping = panWindowStart_ - along < kSlowPanPixels;
            panWindowStart_ = along;
            if (creeping && along < kRegripReachPixels && along > kPanPastCentrePixels)
                return Lift("the edge pans too slowly; grips again");
        }
        if (along < panBest_ - 0.5f) {
            panBest_ = along;
            panStall_ = 0;
        } else if (++panStall_ >= kPanStallFrames) {
            // Stalled by the centre: the drag does the rest.
            if (along <= kPanPastCentrePixels) return StepOutOfEdge(along);
            return Lift("the edge pans no nearer to the target; grips again");
        }
    }

    /// The enemy a followed marker stood for has come into view (or the
    /// marker shows again): while it shows on the pan's side the finger rests
    /// on in the zone, following it until it is past the centre (what shows
    /// of an enemy at the edge comes and goes); elsewhere it steps out and aims.
    void FollowSeen(const Sight& seen) {
        const float along = (seen.screen.x - ScreenCentre().x) * panSide_;
        if (along <= 0) return StepOutOfEdge(0);
        EnemyShows(seen);
        target_ = seen.target;
    }

    /// The aim at the enemy a followed marker stood for starts once it first shows.
    void EnemyShows(const Sight& seen) {
        if (following_ && !seen.marker && aimSince_ == pressedAt_) aimSince_ = Now();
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

    /// Leaves the screen without a shot: through the nearer edge zone.
    void LiftUnfired(const std::string& why) {
        finger_.x = InsideEdge(finger_.x > ScreenWidth() / 2 ? 1.0f : -1.0f);
        engine::InputInjector::TouchMoved(kFinger, finger_);
        Lift(why, 2);
    }

    /// Nothing in sight through the scope: the finger sweeps the view to one
    /// side, a stroke at a time (each aim goes on from where the last left
    /// the view), a few strokes one way and then the other, and aims at the
    /// first thing seen.
    void StartScan() {
        phase_ = Phase::Scanning;
        engine::LogInfo("Headless fighter: looking around");
    }

    void Scan() {
        if (const auto seen = eyes_->Nearest(spent_)) {
            engine::LogInfo("Headless fighter: looking around found " + seen->target->name());
            return StartAim(*seen);
        }
        if (Now() - pressedAt_ > HeadlessFighter::GiveUpSeconds)
            return LiftUnfired("nothing in sight");
        const float next = finger_.x + scanSide_ * kScanPixels;
        if (next < kEdgeMargin || next > ScreenWidth() - kEdgeMargin) {
            // A few strokes one way, then the other way (and further).
            if (++scanStrokes_ % kScanStrokes == 0) scanSide_ = -scanSide_;
            return LiftUnfired("looked around to the end of a stroke");
        }
        finger_.x = next;
        engine::InputInjector::TouchMoved(kFinger, finger_);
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

    std::unique_ptr<FighterEyes> eyes_;
    Phase phase_ = Phase::Waiting;
    double screenGlance_ = -1e9;
    bool screenAsks_ = false;
    double waitLookedAt_ = -1e9;
    /// Since when the waiting finger has seen the view at rest with the aim button up.
    double restSince_ = 0;
    double nextPromptLook_ = 0;
    /// Looking around: the way the strokes sweep (-1 left, 1 right) and the strokes so far.
    float scanSide_ = 1;
    int scanStrokes_ = 0;
    std::vector<engine::Ref<engine::GameObject>> spent_;
    engine::Vector2 finger_{};
    engine::Ref<engine::GameObject> target_;
    /// The view was marked once at rest after the press.
    bool marked_ = false;
    /// The target is an edge marker: the drag follows it toward the enemy off the screen.
    bool following_ = false;
    bool viewMoved_ = false;
    /// The finger lifted after tapping a button that opens the scope on a tap.
    bool fingerUp_ = false;
    /// Whether this press has told a tap button from a held one.
    bool buttonTold_ = false;
    int steady_ = 0;
    int stuckFrames_ = 0;
    /// The edge the finger pans at (-1 left, 1 right), the nearest the target
    /// has come toward the centre from that side, and frames it came no nearer.
    float panSide_ = 0;
    float panBest_ = 0;
    int panStall_ = 0;
    /// How far the scene has slid toward the pan's edge since the pan began.
    float panSlideAway_ = 0;
    /// Looks since the pan began, and where the target stood at the start of this window of them.
    int panLooks_ = 0;
    float panWindowStart_ = 0;
    /// Within one aim: whether the finger has stepped out of the edge zone,
    /// where the target then stood, the pixels that step turned it back, and
    /// the side margin the drag keeps.
    bool steppedOut_ = false;
    float steppedOutAlong_ = 0;
    float panKick_ = 0;
    float sideRoom_ = kEdgeMargin;
    double pressedAt_ = 0;
    /// Since when the aim has gone on: the press, or the moment the enemy a
    /// followed marker stood for first came into view.
    double aimSince_ = 0;
    double nextAim_ = 0;
};

}  // namespace

void HeadlessFighter::Install(engine::Engine& engine, FighterEyes::Kind eyes) {
    auto fighter = std::make_shared<Fighter>(eyes);
    engine.AddSystem(engine::SystemPhase::Input, [fighter] { fighter->Tick(); });
}

}  // namespace app
