#pragma once
// Input: touches, mouse, keys and axes as the game reads them during a frame.
//
// Model: the state changes only at the input phase at the top of each frame,
// from what the input source queued since the last frame (the InputInjector
// of tests and the headless player; the window later). A "down" or "up"
// (key, mouse button, touch Began/Ended) is visible for exactly that one
// frame; held keys and stationary touches carry over. A touch that neither
// moved nor ended in a frame reads Stationary with a zero delta; an ended or
// canceled touch is gone the frame after. With touch simulation on, the first
// finger down drives the mouse position and mouse button 0. With multi-touch
// off, fingers that go down while another is down are ignored until they lift.
// Axes come from the project settings ("Mouse X"/"Mouse Y": the pointer delta
// of the frame times the axis sensitivity; "keys" axes such as "Horizontal":
// smoothed key directions). Main thread only.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Enum.h"
#include "engine/input/KeyCode.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

class Engine;

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

constexpr auto EnumNames(TouchPhase) {
    return std::array{EnumEntry<TouchPhase>{TouchPhase::Began, "Began"},
                      EnumEntry<TouchPhase>{TouchPhase::Moved, "Moved"},
                      EnumEntry<TouchPhase>{TouchPhase::Stationary, "Stationary"},
                      EnumEntry<TouchPhase>{TouchPhase::Ended, "Ended"},
                      EnumEntry<TouchPhase>{TouchPhase::Canceled, "Canceled"}};
}

struct Touch {
    int fingerId = 0;
    Vector2 position{0, 0};
    /// Movement since the previous frame (zero when the touch began this frame).
    Vector2 deltaPosition{0, 0};
    /// Real seconds since the touch last changed.
    float deltaTime = 0;
    int tapCount = 1;
    TouchPhase phase = TouchPhase::Began;
};

/// One axis of the project settings. A "keys" axis reads its positive and
/// negative keys (by key name, each with an optional alternative): its value
/// moves toward the held direction at `sensitivity` units per second and back
/// to 0 at `gravity`; with `snap` a reversal starts from 0. Its raw value is
/// -1, 0 or 1.
struct AxisSetting {
    std::string name;
    std::string source;  // "pointerDeltaX", "pointerDeltaY", "scrollY" or "keys"
    float sensitivity = 0.1f;
    float deadZone = 0;
    float gravity = 0;
    bool snap = false;
    std::string positive, negative, altPositive, altNegative;
    float value = 0;  // smoothed state of a "keys" axis
};

class Input {
public:
    // ---- touches ----
    [[nodiscard]] static int touchCount();
    /// Throws ArgumentOutOfRangeException outside 0..touchCount()-1.
    [[nodiscard]] static Touch GetTouch(int index);
    [[nodiscard]] static const std::vector<Touch>& touches();
    [[nodiscard]] static bool touchSupported() { return true; }
    [[nodiscard]] static bool multiTouchEnabled();
    static void SetMultiTouchEnabled(bool enabled);
    [[nodiscard]] static bool simulateMouseWithTouches();
    static void SetSimulateMouseWithTouches(bool simulate);

    // ---- mouse (buttons 0 left, 1 right, 2 middle; other indices read false) ----
    [[nodiscard]] static Vector3 mousePosition();
    [[nodiscard]] static Vector2 mouseScrollDelta();
    [[nodiscard]] static bool mousePresent() { return true; }
    [[nodiscard]] static bool GetMouseButton(int button);
    [[nodiscard]] static bool GetMouseButtonDown(int button);
    [[nodiscard]] static bool GetMouseButtonUp(int button);

    // ---- keys ----
    [[nodiscard]] static bool GetKey(KeyCode key);
    [[nodiscard]] static bool GetKeyDown(KeyCode key);
    [[nodiscard]] static bool GetKeyUp(KeyCode key);
    /// By key name ("a", "1", "escape", "up", "f1"); throws ArgumentException
    /// for a name that is not a key.
    [[nodiscard]] static bool GetKey(std::string_view name);
    [[nodiscard]] static bool GetKeyDown(std::string_view name);
    [[nodiscard]] static bool GetKeyUp(std::string_view name);
    [[nodiscard]] static bool anyKey();
    [[nodiscard]] static bool anyKeyDown();

    // ---- axes ----
    /// Throws ArgumentException for an axis the settings do not define.
    [[nodiscard]] static float GetAxis(std::string_view axisName);
    [[nodiscard]] static float GetAxisRaw(std::string_view axisName);
    [[nodiscard]] static const std::vector<AxisSetting>& axes();
};

/// Installs input for a launch: clears all state and anything still queued,
/// reads the axes of the project settings (defaults when absent) and plugs
/// the per-frame update into the engine's input phase.
void InstallInput(Engine& engine);

}  // namespace engine
