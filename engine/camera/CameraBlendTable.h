#pragma once
// Per-pair blend definitions, a data asset (usually "Config/..." or named by
// a brain's field). Entries name virtual cameras by their object names;
// "**ANY CAMERA**" on either side matches every camera. Lookup order: the
// exact pair, then any camera to the incoming one, then the outgoing one to
// any camera, then any to any, then the caller's default; within each kind
// the first entry in the list wins.

#include <string>
#include <string_view>
#include <vector>

#include "engine/camera/CameraState.h"
#include "engine/core/Asset.h"

namespace engine {

class CameraBlendTable final : public Asset {
public:
    static constexpr std::string_view kAnyCamera = "**ANY CAMERA**";

    struct CustomBlend {
        std::string From;
        std::string To;
        BlendDefinition Blend;
        void Describe(Describer& d);
    };

    /// The blend from `fromCamera` to `toCamera` (names; an empty name matches
    /// only wildcard entries on its side).
    [[nodiscard]] BlendDefinition GetBlendForVirtualCameras(
        std::string_view fromCamera, std::string_view toCamera,
        const BlendDefinition& defaultBlend) const;

    [[nodiscard]] std::vector<CustomBlend>& CustomBlends() { return blends_; }
    [[nodiscard]] const std::vector<CustomBlend>& CustomBlends() const { return blends_; }

    void Describe(Describer& d) override;

private:
    std::vector<CustomBlend> blends_;
};

}  // namespace engine
