#pragma once
// Edge markers for enemies. While the player is at a cover (the director's
// cover or scope camera live), enemies remain and the cover allows markers,
// the manager keeps one pooled arrow per live enemy of the open wave, in the
// order of the enemy list. Each frame an enemy's point above its head is
// projected through the main camera; an enemy on screen has its marker
// hidden, an enemy off screen has it on the nearest edge, turned to point
// toward it. Markers are placed inside the device's safe area, so no notch
// or rounded corner covers them. A change in the enemy count or a death
// (listReset) rebuilds every marker. Any failure while rebuilding or placing
// is logged as a warning and retried next frame. Main thread only.

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector3.h"
#include "foundation/utilities/SingletonBehaviour.h"

namespace Managers {

/// One marked enemy and its arrow.
struct enemyIndicatorList {
    engine::Ref<engine::GameObject> Enemy;
    engine::Ref<engine::GameObject> Indicator;
    /// Whether the marker's pictures are on now; none until first placed.
    std::optional<bool> shown;
    /// The marker's last turn and the bits of the angle it was made from: a
    /// marker held still turns by the same angle frame after frame.
    std::optional<std::uint32_t> turnAngleBits;
    engine::Quaternion turn;
};

class IndicatorManager : public Utilities::SingletonBehaviour<IndicatorManager> {
public:
    /// Where a marker for viewport point `p` goes, in pixels of `area`, and how it turns.
    struct Placement {
        engine::Vector3 position;
        float rotation = 0.0f;  // degrees about the screen axis
        bool shown = false;     // false while the point is on screen
    };
    [[nodiscard]] static Placement Place(engine::Vector3 viewportPoint, const engine::Rect& area);

    void Start() override;
    void Update() override;
    void Describe(engine::Describer& d) override;

    /// The markers shown now (empty while hidden).
    [[nodiscard]] const std::vector<enemyIndicatorList>& Markers() const {
        return enemyIndicatorLists;
    }

    // ---- fields ----
    engine::Ref<engine::Camera> mainCamera;
    engine::Ref<engine::GameObject> ArrowTemplate;
    engine::Ref<engine::GameObject> Root;
    /// When set, no markers are shown.
    bool added = false;
    /// Set at each enemy death: the markers are rebuilt.
    bool listReset = false;
    float overheadOffset = 2.5f;
    /// Copied from each cover when the player stops there.
    bool showIndicator = true;

private:
    [[nodiscard]] bool CoverOrScopeLive() const;
    void HideAll();
    void Rebuild(const std::vector<engine::Ref<engine::GameObject>>& enemies);
    void PlaceMarkers();
    [[nodiscard]] engine::Ref<engine::Camera> ProjectingCamera();

    std::vector<enemyIndicatorList> enemyIndicatorLists;
};

}  // namespace Managers
