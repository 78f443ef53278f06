#pragma once
// The camera director. Every moment of a fight is one GameState; the scene
// gives each state a row (StateCameraPair) with its virtual camera and
// options. Callers never switch cameras: they request a state (SetGameState
// at once, OpenCam / OpenCamandAnim after a delay and under conditions). An
// accepted request queues its state with an action; while the director is
// Changed the oldest action starts a change routine: the row's delay, the
// request's delay (each at least one frame), one extra frame from PlayerFPS
// to PlayerCover, then the switch (row camera on, every other row camera
// off, the row's target group, follow, slow-motion, IK and scope options),
// then the row's close time during which the director stays Changing, then
// the next queued request. Routines in their first waits leave the director
// Changed, so several can be in flight; the last switch wins. The rig's
// blend notices (through the brain helpers) reach ActivateFROMEvent and
// Closed, which set the HUD buttons, the player's scope-ready bit and fail
// the level when the ammunition is gone. All waits are game time except the
// 15 s fallback to the cover view, which is real time. Main thread only.

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/camera/TargetGroup.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/ui/Graphic.h"
#include "foundation/utilities/SingletonBehaviour.h"
#include "platform/ik/IkComponents.h"

namespace Controller {
class AsBullet;
}

namespace Managers {

class CameraManager : public Utilities::SingletonBehaviour<CameraManager> {
public:
    enum class GameState {
        Main = 0,
        EnemyDie = 1,
        EnemySpawn = 2,
        PlayerWalk = 3,
        PlayerCover = 4,
        PlayerDie = 5,
        PlayerFPS = 6,
        PlayerTPS = 7,
        Explosion = 8,
        BulletFollow1 = 9,
        BulletFollow2 = 10,
        BulletFollow3 = 11,
        PlayerShoot = 12,
        PlayerBigEnemyPos = 13,
        BigEnemyDie = 14,
        BazookaHitCam = 15,
        SelectionCam = 16,
        PlayerHitCam = 17,
        MineExplosionCam = 18,
        HostageBombCam = 19,
    };
    enum class CameraManagerState { Changing = 0, Changed = 1 };
    using Action = std::function<void()>;

    /// The scene's row for one state.
    struct StateCameraPair {
        GameState gameState = GameState::Main;
        engine::Ref<engine::VirtualCamera> camera;
        float delay = 0.0f;
        float close = 0.0f;
        bool noFollowBeforeClose = false;
        bool changeBulletSpeed = false;
        float bulletspeed = 0.0f;
        bool doSlow = false;
        bool scope = false;
        engine::Ref<engine::GameObject> scopeObject;
        engine::Ref<engine::GameObject> aimtarget;
        float orginalFOW = 60.0f;
        float orginalDistance = 0.0f;
        float scopeDistance = 0.0f;
        bool openIK = true;
        bool fullbodyIK = true;
        bool isSelection = false;
        engine::Ref<engine::TargetGroup> CoverTargetGroup;
        bool AddEnemiesToCoverTarget = false;
        void Describe(engine::Describer& d);
    };

    void Awake() override;
    void Start() override;
    void Update() override;
    void Describe(engine::Describer& d) override;

    // ---- requests ----
    /// Queues a change; refused (silently) when the state is already waiting,
    /// or already current, unless `takeit`. Both actions run after the waits,
    /// just before the switch.
    void SetGameState(GameState newGameState, Action BeforeDelay = {}, Action AfterDelay = {},
                      float delay = 0.0f, bool takeit = false);
    /// After `delay`: fails the level when out of ammunition; otherwise, with
    /// an ignore list (empty counts), requests only when the current state is
    /// not listed and the player's walking matches `canOpen`.
    void OpenCam(GameState state, float delay, bool canOpen,
                 std::optional<std::vector<GameState>> ignoreStates);
    /// The ammunition and list tests at once, then 1 s later plays `anim` on
    /// the player, resumes its path and requests PlayerTPS (`state` and
    /// `delay` are not used).
    void OpenCamandAnim(GameState state, float delay, bool canOpen, const std::string& anim,
                        std::optional<std::vector<GameState>> ignoreStates);
    /// Empties both queues; the director is Changed (running routines go on).
    void ResetCameraManager();
    void ShakeCamera(float duration, float amplitude, float frequency);
    /// Scene hook: time scale and fixed step set directly.
    void SlowMotion(float slowFactor, bool smooth);

    // ---- blend notices (scene-wired through the brain helpers) ----
    void ActivateFROMEvent();
    void Closed();
    void ActivateToEvent() {}
    void BlendToCompleteEvent() {}

    // ---- queries ----
    /// The first row of a state; none when the scene gives it none.
    /// Points the player's own views (third person, cover, scope, death, hit)
    /// at the player's character (the scope view at the aim rig's rotating
    /// root, so it turns with the look); a camera the scene already aims keeps its target.
    void WirePlayerRig(const engine::Ref<engine::Transform>& character);
    /// The scope background of the equipped sniper rifle ("Scopes/" + its
    /// ScopeFolderPath); without a sprite there the old one stays.
    void SetScopeBg();
    [[nodiscard]] StateCameraPair* Row(GameState state);
    /// Whether the camera of that state's row is active in the hierarchy.
    [[nodiscard]] bool IsLive(GameState state);
    [[nodiscard]] std::size_t QueuedCount() const { return gameStateQueue.size(); }
    /// The night-vision effect of the engine camera that shows the scope view (the aim
    /// rig's own camera when it has one, else the main camera); none when it carries none.
    [[nodiscard]] engine::Ref<engine::ImageEffect> NightVisionEffect() const;
    /// Empties both queues without touching the director state (retry, next level).
    void ClearQueues();

    // ---- fields ----
    std::vector<StateCameraPair> stateCameras;
    GameState currentGameState = GameState::Main;
    GameState previousGameState = GameState::Main;
    CameraManagerState currentCameraManagerState = CameraManagerState::Changed;
    engine::Ref<engine::VirtualCamera> activeCamera;
    engine::Ref<Controller::AsBullet> activeBullet;
    float lastCamChangedTime = 0.0f;
    engine::Ref<engine::TargetGroup> CoverTargetGroup;
    engine::Ref<engine::TargetGroup> PlayerDieTargetGroup;
    engine::Ref<platform::AimIK> AimIK;
    engine::Ref<platform::LookAtIK> LookAtIK;
    engine::Ref<platform::FullBodyBipedIK> fullbody;
    engine::Ref<engine::Camera> MainCamera;
    engine::Ref<engine::GameObject> CrossHairLookAt;
    bool Explode = false;
    bool canSlowMotion = false;
    engine::Event<void(GameState)> OnGameStateChangeBefore;
    engine::Event<void(GameState)> OnGameStateChangeAfter;

    // Shortcuts filled when the director starts.
    StateCameraPair* playerfpscam = nullptr;
    engine::Ref<engine::VirtualCamera> playercovercam;
    StateCameraPair* bulletFollowCam1 = nullptr;
    StateCameraPair* bulletFollowCam2 = nullptr;
    engine::Ref<engine::VirtualCamera> enemyDieCam;
    engine::Ref<engine::VirtualCamera> bazookaHitCam;
    engine::Ref<engine::VirtualCamera> playerBigEnemyPosCam;
    engine::Ref<engine::VirtualCamera> FPSCamera;
    engine::Ref<engine::VirtualCamera> FullFollowCamera;
    engine::Ref<engine::VirtualCamera> HalfFollowCamera;
    engine::Ref<engine::ui::Image> ScopeBg;

private:
    void ProcessNextAction();
    /// The night-vision effect, its lights and hint: on for the scope of a
    /// night-vision level, off when the view goes back to third person; nothing
    /// when the scope's camera carries no effect.
    void NightVision(bool on);
    /// Each frame of the live scope: pistol corners, reticle colour by target.
    /// Colours the reticle; whether a target is under it.
    bool DriveReticle();
    void ProcessNextGameState(Action BeforeDelay, Action AfterDelay, float delay);
    engine::Routine ActivateCameraWithDelay(GameState target, Action BeforeDelay, Action AfterDelay,
                                            float delay);
    engine::Routine OpenCamRoutine(GameState state, float delay, bool canOpen,
                                   std::optional<std::vector<GameState>> ignoreStates);
    engine::Routine OpenCamandAnimRoutine(bool canOpen, std::string anim,
                                          std::optional<std::vector<GameState>> ignoreStates);
    engine::Routine ShakeRoutine(float duration);
    void CloseAllCams(GameState state);
    /// Out of ammunition: fails the level with its reason and defeat text; true when it did.
    bool FailWhenOutOfAmmunition();
    /// The walking and ignore-list tests of OpenCam; true when the request may go on.
    [[nodiscard]] bool PassesIgnoreTest(bool canOpen,
                                        const std::optional<std::vector<GameState>>& ignore) const;
    void RebuildTargetGroup(StateCameraPair& row);
    void ApplyScope(StateCameraPair& row);
    void FillShortcuts();

    std::deque<GameState> gameStateQueue;
    std::deque<Action> gameStateActionQueue;
};

constexpr auto EnumNames(CameraManager::GameState) {
    using S = CameraManager::GameState;
    using E = engine::EnumEntry<S>;
    return std::array{E{S::Main, "Main"},
                      E{S::EnemyDie, "EnemyDie"},
                      E{S::EnemySpawn, "EnemySpawn"},
                      E{S::PlayerWalk, "PlayerWalk"},
                      E{S::PlayerCover, "PlayerCover"},
                      E{S::PlayerDie, "PlayerDie"},
                      E{S::PlayerFPS, "PlayerFPS"},
                      E{S::PlayerTPS, "PlayerTPS"},
                      E{S::Explosion, "Explosion"},
                      E{S::BulletFollow1, "BulletFollow1"},
                      E{S::BulletFollow2, "BulletFollow2"},
                      E{S::BulletFollow3, "BulletFollow3"},
                      E{S::PlayerShoot, "PlayerShoot"},
                      E{S::PlayerBigEnemyPos, "PlayerBigEnemyPos"},
                      E{S::BigEnemyDie, "BigEnemyDie"},
                      E{S::BazookaHitCam, "BazookaHitCam"},
                      E{S::SelectionCam, "SelectionCam"},
                      E{S::PlayerHitCam, "PlayerHitCam"},
                      E{S::MineExplosionCam, "MineExplosionCam"},
                      E{S::HostageBombCam, "HostageBombCam"}};
}
constexpr auto EnumNames(CameraManager::CameraManagerState) {
    using S = CameraManager::CameraManagerState;
    using E = engine::EnumEntry<S>;
    return std::array{E{S::Changing, "Changing"}, E{S::Changed, "Changed"}};
}

}  // namespace Managers
