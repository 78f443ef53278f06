/*
 * Finds the blend for a pair of cameras in one scan of the entries: an exact pair is returned at
 * once, while the first wildcard entry of each kind is kept until the scan ends.
 */
#include "engine/camera/CameraBlendTable.h"

#include <optional>

namespace engine {

void CameraBlendTable::CustomBlend::Describe(Describer& d) {
    d.Field("From", From).Field("To", To).Field("Blend", Blend);
}

BlendDefinition CameraBlendTable::GetBlendForVirtualCameras(
    std::string_view fromCamera, std::string_view toCamera,
    const BlendDefinition& defaultBlend) const {
    std::optional<BlendDefinition> anyToMe, meToAny, anyToAny;
    for (const auto& entry : blends_) {
        const bool fromAny = entry.From == kAnyCamera;
        const bool toAny = entry.To == kAnyCamera;
        // The empty test stops an entry with a blank From from matching an absent camera.
        const bool fromMatch = !fromCamera.empty() && entry.From == fromCamera;
        const bool toMatch = !toCamera.empty() && entry.To == toCamera;
        if (fromMatch && toMatch) return entry.Blend;
        if (fromAny && toMatch && !anyToMe) anyToMe = entry.Blend;
        if (fromMatch && toAny && !meToAny) meToAny = entry.Blend;
        if (fromAny && toAny && !anyToAny) anyToAny = entry.Blend;
    }
    // Rank decides here, not list position: going from A to B, an any-to-B entry beats A-to-any
    // even when listed after it.
    if (anyToMe) return *anyToMe;
    if (meToAny) return *meToAny;
    if (anyToAny) return *anyToAny;
    return defaultBlend;
}

void CameraBlendTable::Describe(Describer& d) {
    d.Field("CustomBlends", blends_);
}

}  // namespace engine
