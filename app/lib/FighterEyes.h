#pragma once
// What the headless fighter looks with. The fighter's hand (HeadlessFighter)
// asks its eyes where things are on the screen and acts on the answers only.
// The eyes (PictureEyes) see the drawn frame alone: the pixels the camera's
// picture shows and the object each belongs to, with its tag and name and
// its parents' (what a person recognises at a glance: an enemy, its head, a
// barrel, a rope), the UI on top, the HUD's edge markers and its shown
// buttons; they search the scene for nothing, cast no ray and read no world
// position. They draw or look only when asked, at most once a frame. Main
// thread only.

#include <memory>
#include <optional>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/math/Vector2.h"

namespace app {

/// A thing on the screen the fighter may aim at.
struct Sight {
    /// The enemy (its root object), barrel, rope, or the edge marker that stands for an enemy.
    engine::Ref<engine::GameObject> target;
    /// Screen point to aim at (for a marker: the marker itself, at the edge).
    engine::Vector2 screen{};
    /// The target is an edge marker: the enemy lies off the screen that way.
    bool marker = false;
    /// The reticle (the screen's centre) lies on it: on the head when its head shows.
    bool onReticle = false;
};

class FighterEyes {
public:
    /// The eyes there are: the picture alone.
    enum class Kind { Picture };
    [[nodiscard]] static std::unique_ptr<FighterEyes> Make(Kind kind);
    virtual ~FighterEyes() = default;

    /// What to shoot next: an unshot barrel by an enemy in sight, else the
    /// enemy nearest the reticle; with none in sight, an edge marker (the
    /// nearest to the reticle), else a rope that binds a hostage.
    /// `spent`: barrels shot already.
    [[nodiscard]] virtual std::optional<Sight> Nearest(
        const std::vector<engine::Ref<engine::GameObject>>& spent) = 0;
    /// Where `target` is seen now. A marker is no longer followed once an
    /// enemy is in sight.
    [[nodiscard]] virtual std::optional<Sight> Find(
        const engine::Ref<engine::GameObject>& target) = 0;
    /// The centre of the HUD's aim button while it is shown.
    [[nodiscard]] virtual std::optional<engine::Vector2> AimButton() = 0;
    /// Whether a shown text asks for a swipe (a tutorial's prompt).
    [[nodiscard]] virtual bool SwipePromptShown() = 0;
    /// Whether the view is as at the previous call (it neither moves nor zooms).
    [[nodiscard]] virtual bool ViewStill() = 0;
    /// How far the drawn scene slid sideways (screen pixels, + to the right)
    /// between the last two looks: the way the view turns, as the world
    /// seen through it moves. None when nothing showed whole in both.
    [[nodiscard]] virtual std::optional<float> ViewSlide() = 0;
    /// Remembers the view as it stands; MovedFromMark tells whether it has
    /// since moved well away from there (the scope view came up).
    virtual void MarkView() = 0;
    [[nodiscard]] virtual bool MovedFromMark() = 0;
    /// Frames between two looks while the finger is on the screen (a drawn picture costs).
    [[nodiscard]] virtual int FramesBetweenLooks() const = 0;
};

[[nodiscard]] std::unique_ptr<FighterEyes> MakePictureEyes();

}  // namespace app
