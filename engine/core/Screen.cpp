/*
 * Each getter reads the device profile through the engine at the time of the call; no copy is kept
 * here.
 */
#include "engine/core/Screen.h"

#include "engine/core/DeviceProfile.h"
#include "engine/core/Engine.h"

namespace engine {

int Screen::width() {
    return Engine::Get().Device().screenWidth;
}
int Screen::height() {
    return Engine::Get().Device().screenHeight;
}
float Screen::dpi() {
    return Engine::Get().Device().dpi;
}

Rect Screen::safeArea() {
    const auto& device = Engine::Get().Device();
    // A negative width or height selects the whole screen; zero does not, so 0 by 0 gives an empty
    // area.
    if (device.safeAreaWidth < 0 || device.safeAreaHeight < 0)
        return {0.0f, 0.0f, static_cast<float>(device.screenWidth),
                static_cast<float>(device.screenHeight)};
    return {static_cast<float>(device.safeAreaX), static_cast<float>(device.safeAreaY),
            static_cast<float>(device.safeAreaWidth), static_cast<float>(device.safeAreaHeight)};
}

}  // namespace engine
