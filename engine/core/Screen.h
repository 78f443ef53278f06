#pragma once
// The simulated device's screen, from the device profile: size in pixels,
// dots per inch and the safe area (the part no notch, rounded corner or
// system bar covers), in pixels from the bottom-left corner. Main thread only.

#include "engine/math/Rect.h"

namespace engine {

class Screen {
public:
    [[nodiscard]] static int width();
    [[nodiscard]] static int height();
    [[nodiscard]] static float dpi();
    /// The whole screen unless the profile names a smaller safe area.
    [[nodiscard]] static Rect safeArea();
};

}  // namespace engine
