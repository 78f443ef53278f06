#pragma once
// Engine-internal bookkeeping of the camera layer: enabled cameras, the
// cached main camera, enabled virtual cameras with their activation order and
// the brains to update. One instance, reset at every launch. Not for game code.

#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"

namespace engine {

class Camera;
class CameraBrain;
class VirtualCamera;

namespace detail {

struct CameraRegistry {
    std::vector<Ref<Camera>> cameras;
    Ref<Camera> mainCache;
    bool mainCacheValid = false;

    std::vector<Ref<VirtualCamera>> virtualCameras;
    std::uint64_t activationCounter = 0;

    std::vector<Ref<CameraBrain>> brains;

    void Reset() { *this = CameraRegistry{}; }
};

CameraRegistry& Cameras();

/// Removes every entry that is `object` (or already gone) from `list`.
template <class T>
void EraseFrom(std::vector<Ref<T>>& list, const T* object) {
    std::erase_if(list, [object](const Ref<T>& r) { return !r || r.get() == object; });
}

}  // namespace detail
}  // namespace engine
