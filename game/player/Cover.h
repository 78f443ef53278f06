/*
 * Holds the scene settings of one cover and the name tables that turn its enum choices into text.
 * The settings are only read when CoverInitiate runs, so a change made before that still takes
 * effect. coverType steers how the others are used, above all which animation is sent as the stop
 * animation. Each enum and its EnumNames overload form a pair and must be changed together.
 */
#pragma once
// The cover on one waypoint of the player's path. When the player's path
// mover passes the waypoint its eventCover fires (wired in data to
// CoverInitiate), and the cover opens and closes its objects, sets whether
// enemy markers show, and hands the player controller its orders: the
// animations (for a pass-through or path-choice cover, its in-between
// animation), aim pose, crosshair and rocket camera names, look target, path
// speed and kind. The enum members' names are animator triggers and kind
// names. Main thread only.

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Enum.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneEvent.h"
#include "engine/core/Transform.h"
#include "game/player/PlayerEnums.h"

namespace Controller {

// Declared only, since this header just holds a Ref to it; Cover.cpp includes the full class
// before calling it.
class PlayerController;

class Cover : public engine::Component {
public:
    // Used for the stop, start and in-between animations alike. The numbers are written out, so a
    // member put in the middle does not shift the others. A new member also needs an entry in
    // EnumNames below.
    enum class AnimationType {
        Stop = 0,
        Idle = 1,
        Walk = 2,
        JumpForward = 3,
        Jump = 4,
        Run = 5,
        UpStairs = 6,
        Kestrelle_Walk = 7,
        SlowWalk = 8,
        StopLooking = 9,
        StartSwing = 10,
        EndSwing = 11,
        ArtJump = 12,
        Backflip = 13,
        LeapOfFaith = 14,
        FrontTwistFlip = 15,
        BalanceWalk = 16,
        ClimbingDownWall = 17,
        ClimbingDown = 18,
        ClimbingToTop = 19,
        ClimbingUpWall = 20,
        StartClimbingLadder = 21,
        StopCrouch = 22,
        StopProne = 23,
        ProneWalk = 24,
        JumpOver = 25,
        // The names use both "Crounch" and "Crouch". The table below repeats each spelling
        // exactly, and that text is what the player controller receives, so copy a name rather
        // than typing it from memory.
        Kestrelle_CrounchIdle = 26,
        Kestrelle_Run = 27,
        Kestrelle_Run2 = 28,
        Kestrelle_CrounchWalk = 29,
        RifleInjuredRun = 30,
        RifleCrounchHit = 31,
        RicleCrounchWalkWire = 32,
        Kestrelle_TakeCover = 33,
        Kestrelle_TakeCoverLeft = 34,
        Kestrelle_CrouchCoverRight = 35,
        Kestrelle_CrouchCoverLeft = 36,
    };
    // Sent to the player controller as text. RandomAim goes out as the word "RandomAim"; the cover
    // draws nothing itself.
    enum class AimType {
        RandomAim = 0,
        StandAim = 1,
        CrouchAim = 2,
        CrawlAim = 3,
        Kestrelle_CrounchAim = 4,
        Kestrelle_Stand_Emerging_Right = 5,
        Kestrelle_EmergingLeft = 6,
        Kestrelle_CrouchCoverShotRight = 7,
        Kestrelle_CrouchCoverShotLeft = 8,
    };
    // Sent as text like the aim type, with Random passed on as a word and not resolved here.
    enum class CrossHairType {
        Random = 0,
        Crosshair = 1,
        Scope = 2,
    };
    // The type is BazookaHitCam and the field that holds it BazookaHitCamType. It too is sent as
    // text.
    enum class BazookaHitCam {
        Random = 0,
        Open = 1,
        Close = 2,
    };

    // Must be spelled out, because declaring the copy constructor below removes the implicit
    // default one. It also means that a move of a cover makes a copy.
    Cover() = default;
    /// A copy (Instantiate) gets its own event with the same persistent calls.
    Cover(const Cover& other);

    // Fetches the player link on each enable, replacing whatever the field held.
    void OnEnable() override;
    /// Drops its link to the player (the two refer to each other).
    void OnDestroy() override { playerControl.Reset(); }
    // Lists the fields under their text names and registers the two methods below as receivers for
    // event data.
    void Describe(engine::Describer& d) override;

    /// Fired through eventCover at the cover's waypoint.
    void CoverInitiate();
    /// Does nothing (enemy paths reuse covers).
    void EnemyCoverInitiate() {}

    engine::Ref<engine::Transform> createPos;
    // Handed to the player controller with the orders; the cover moves nothing itself.
    float Speed = 0.0f;
    // Passed on unchanged as the first argument of CoverStopAnim. No timer runs in this class.
    float PauseTime = 0.0f;
    bool isControl = true;
    // Written to the indicator manager each time the cover is initiated, so a cover left at the
    // default turns the markers on even if the previous one had turned them off.
    bool showIndicator = true;
    // Created with the cover so that it is there before any data is read. It must stay non-null,
    // as the copy constructor reads through it.
    std::shared_ptr<engine::SceneEvent<>> eventCover = std::make_shared<engine::SceneEvent<>>();
    // Used only for the NonStop and Selection kinds, where it takes the place of StopAnimaton.
    AnimationType IntermediateAnimation = AnimationType::Stop;
    // Has no effect on NonStop and Selection covers.
    AnimationType StopAnimaton = AnimationType::Stop;
    // Sent for every kind of cover, next to the stop or in-between name.
    AnimationType StartAnimaton = AnimationType::Stop;
    AimType AimAnimationType = AimType::RandomAim;
    Enumerations::CoverWeapon CoverWeaponType = Enumerations::CoverWeapon::Sniper;
    // Decides two things here before it is passed on: Stop and StopAndMove send StopAnimaton and
    // tell the tutorial, while NonStop and Selection send IntermediateAnimation and do not. A
    // cover left at the default is therefore a pass-through.
    Enumerations::CoverEnums coverType = Enumerations::CoverEnums::NonStop;
    CrossHairType crossHairImageType = CrossHairType::Random;
    BazookaHitCam BazookaHitCamType = BazookaHitCam::Random;
    // Set active when the cover is initiated, before CloseObjects is handled. Entries may be
    // empty.
    std::vector<engine::Ref<engine::GameObject>> OpenObjects;
    // Handled second, so this list wins for an object that is in both.
    std::vector<engine::Ref<engine::GameObject>> CloseObjects;
    // Set in OnEnable and dropped in OnDestroy. While it is empty, CoverInitiate still does its
    // scene work but gives no orders.
    engine::Ref<PlayerController> playerControl;
    engine::Ref<engine::Transform> LookTranform;
};

// The argument has no name because only its type matters: it selects this table among the
// overloads below.
constexpr auto EnumNames(Cover::AnimationType) {
    using T = Cover::AnimationType;
    using E = engine::EnumEntry<T>;
    // The array takes its size from the entries, so a member left out here still compiles and
    // merely has no text. Each entry pairs the member with the exact string sent out.
    return std::array{E{T::Stop, "Stop"},
                      E{T::Idle, "Idle"},
                      E{T::Walk, "Walk"},
                      E{T::JumpForward, "JumpForward"},
                      E{T::Jump, "Jump"},
                      E{T::Run, "Run"},
                      E{T::UpStairs, "UpStairs"},
                      E{T::Kestrelle_Walk, "Kestrelle_Walk"},
                      E{T::SlowWalk, "SlowWalk"},
                      E{T::StopLooking, "StopLooking"},
                      E{T::StartSwing, "StartSwing"},
                      E{T::EndSwing, "EndSwing"},
                      E{T::ArtJump, "ArtJump"},
                      E{T::Backflip, "Backflip"},
                      E{T::LeapOfFaith, "LeapOfFaith"},
                      E{T::FrontTwistFlip, "FrontTwistFlip"},
                      E{T::BalanceWalk, "BalanceWalk"},
                      E{T::ClimbingDownWall, "ClimbingDownWall"},
                      E{T::ClimbingDown, "ClimbingDown"},
                      E{T::ClimbingToTop, "ClimbingToTop"},
                      E{T::ClimbingUpWall, "ClimbingUpWall"},
                      E{T::StartClimbingLadder, "StartClimbingLadder"},
                      E{T::StopCrouch, "StopCrouch"},
                      E{T::StopProne, "StopProne"},
                      E{T::ProneWalk, "ProneWalk"},
                      E{T::JumpOver, "JumpOver"},
                      E{T::Kestrelle_CrounchIdle, "Kestrelle_CrounchIdle"},
                      E{T::Kestrelle_Run, "Kestrelle_Run"},
                      E{T::Kestrelle_Run2, "Kestrelle_Run2"},
                      E{T::Kestrelle_CrounchWalk, "Kestrelle_CrounchWalk"},
                      E{T::RifleInjuredRun, "RifleInjuredRun"},
                      E{T::RifleCrounchHit, "RifleCrounchHit"},
                      E{T::RicleCrounchWalkWire, "RicleCrounchWalkWire"},
                      E{T::Kestrelle_TakeCover, "Kestrelle_TakeCover"},
                      E{T::Kestrelle_TakeCoverLeft, "Kestrelle_TakeCoverLeft"},
                      E{T::Kestrelle_CrouchCoverRight, "Kestrelle_CrouchCoverRight"},
                      E{T::Kestrelle_CrouchCoverLeft, "Kestrelle_CrouchCoverLeft"}};
}
// The table for AimType, chosen by the argument's type.
constexpr auto EnumNames(Cover::AimType) {
    using T = Cover::AimType;
    using E = engine::EnumEntry<T>;
    return std::array{E{T::RandomAim, "RandomAim"},
                      E{T::StandAim, "StandAim"},
                      E{T::CrouchAim, "CrouchAim"},
                      E{T::CrawlAim, "CrawlAim"},
                      E{T::Kestrelle_CrounchAim, "Kestrelle_CrounchAim"},
                      E{T::Kestrelle_Stand_Emerging_Right, "Kestrelle_Stand_Emerging_Right"},
                      E{T::Kestrelle_EmergingLeft, "Kestrelle_EmergingLeft"},
                      E{T::Kestrelle_CrouchCoverShotRight, "Kestrelle_CrouchCoverShotRight"},
                      E{T::Kestrelle_CrouchCoverShotLeft, "Kestrelle_CrouchCoverShotLeft"}};
}
constexpr auto EnumNames(Cover::CrossHairType) {
    using T = Cover::CrossHairType;
    using E = engine::EnumEntry<T>;
    // "Random" is also an entry in the BazookaHitCam table. The text alone does not say which is
    // meant; its position in the CoverStopAnim call does.
    return std::array{E{T::Random, "Random"}, E{T::Crosshair, "Crosshair"}, E{T::Scope, "Scope"}};
}
constexpr auto EnumNames(Cover::BazookaHitCam) {
    using T = Cover::BazookaHitCam;
    using E = engine::EnumEntry<T>;
    // Open and Close name the choice for the rocket camera and have nothing to do with OpenObjects
    // and CloseObjects.
    return std::array{E{T::Random, "Random"}, E{T::Open, "Open"}, E{T::Close, "Close"}};
}

}  // namespace Controller
