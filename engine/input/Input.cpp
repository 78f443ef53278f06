/*
 * Turns queued input events into a per-frame state of touches, keys, mouse and axes, which the
 * static Input queries then read. Each frame ages the old state, applies at most one queued batch
 * plus events held over from earlier frames, lets a finger drive the mouse, and eases the key
 * axes. Two conflicting changes of one key or finger are spread over successive frames, so a quick
 * tap is still seen as a down and then an up. The mutex guards just the event queue and the
 * held-over events; the rest of the state is read and written without it.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <set>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Exceptions.h"
#include "engine/core/JsonFields.h"
#include "engine/core/Log.h"
#include "engine/core/StaticRegistry.h"
#include "engine/core/Time.h"
#include "engine/input/InputState.h"
#include "engine/math/Mathf.h"

namespace engine {
namespace detail {
namespace {

using Kind = InputEvent::Kind;

std::vector<AxisSetting> DefaultAxes() {
    return {{"Mouse X", "pointerDeltaX", 0.1f, 0}, {"Mouse Y", "pointerDeltaY", 0.1f, 0}};
}

bool KnownSource(const std::string& source) {
    return source == "pointerDeltaX" || source == "pointerDeltaY" || source == "scrollY" ||
           source == "keys";
}

std::string KeyField(const nlohmann::json& entry, const char* field) {
    // A missing field and one that is not a string both give an empty name, which the axis code
    // treats as no key.
    return entry.contains(field) && entry[field].is_string() ? entry[field].get<std::string>()
                                                             : std::string();
}

/// A "keys" axis names keys that exist, at least one of them.
bool KeysUsable(const AxisSetting& axis) {
    bool any = false;
    for (const auto* name :
         {&axis.positive, &axis.negative, &axis.altPositive, &axis.altNegative}) {
        if (name->empty()) continue;
        // One unknown key name makes the whole axis unusable, even when its other keys are good.
        if (!KeyFromName(*name)) return false;
        any = true;
    }
    return any;
}

std::vector<AxisSetting> ReadAxes(const std::filesystem::path& settingsFile) {
    auto settings = ReadJsonFile(settingsFile);
    // Defaults stand in when the settings cannot be read or have no usable list. A list that is
    // present but empty gives no axes at all.
    if (!settings || !settings->is_object() || !settings->contains("axes")) return DefaultAxes();
    const auto& list = (*settings)["axes"];
    if (!list.is_array()) {
        LogWarning(settingsFile.string() + ": \"axes\" is not a list; default axes used.");
        return DefaultAxes();
    }
    std::vector<AxisSetting> axes;
    for (const auto& entry : list) {
        AxisSetting axis;
        // The order of these tests matters: indexing a const JSON object with a missing key is
        // undefined, so contains has to come first.
        const bool ok = entry.is_object() && entry.contains("name") && entry["name"].is_string() &&
                        entry.contains("source") && entry["source"].is_string();
        if (ok) {
            axis.name = entry["name"].get<std::string>();
            axis.source = entry["source"].get<std::string>();
            if (entry.contains("sensitivity") && entry["sensitivity"].is_number())
                axis.sensitivity = entry["sensitivity"].get<float>();
            if (entry.contains("deadZone") && entry["deadZone"].is_number())
                axis.deadZone = entry["deadZone"].get<float>();
            if (entry.contains("gravity") && entry["gravity"].is_number())
                axis.gravity = entry["gravity"].get<float>();
            if (entry.contains("snap") && entry["snap"].is_boolean())
                axis.snap = entry["snap"].get<bool>();
            axis.positive = KeyField(entry, "positive");
            axis.negative = KeyField(entry, "negative");
            axis.altPositive = KeyField(entry, "altPositive");
            axis.altNegative = KeyField(entry, "altNegative");
        }
        // A bad entry costs only itself; the remaining axes are still read. A wrongly typed
        // optional field is not an error and keeps its default.
        if (!ok || !KnownSource(axis.source) || (axis.source == "keys" && !KeysUsable(axis))) {
            LogWarning(settingsFile.string() + ": axis " + entry.dump() +
                       " is not usable; skipped.");
            continue;
        }
        axes.push_back(std::move(axis));
    }
    return axes;
}

// ---- one frame -------------------------------------------------------------------

int TouchIndex(const InputState& s, int finger) {
    for (std::size_t i = 0; i < s.touches.size(); ++i)
        if (s.touches[i].fingerId == finger) return static_cast<int>(i);
    return -1;
}

bool IsIgnored(const InputState& s, int finger) {
    return std::find(s.ignoredFingers.begin(), s.ignoredFingers.end(), finger) !=
           s.ignoredFingers.end();
}

/// Ended touches leave; the rest stand still until told otherwise; downs and ups expire.
void AgeState(InputState& s) {
    // Walking backwards keeps the indices still to be visited valid after an erase. The lists
    // touches and touchFrameStart run in parallel, so an element must leave both at once.
    for (std::size_t i = s.touches.size(); i-- > 0;) {
        const auto phase = s.touches[i].phase;
        if (phase == TouchPhase::Ended || phase == TouchPhase::Canceled) {
            s.touches.erase(s.touches.begin() + static_cast<std::ptrdiff_t>(i));
            s.touchFrameStart.erase(s.touchFrameStart.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    const float dt = Time::unscaledDeltaTime();
    for (std::size_t i = 0; i < s.touches.size(); ++i) {
        auto& t = s.touches[i];
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = Vector2{0, 0};
        // The time grows frame by frame while the finger rests and starts again from zero in
        // MoveTouch.
        t.deltaTime += dt;
        s.touchFrameStart[i] = t.position;
    }
    // Only the held bit survives, which limits the down and up bits to the frame in which they
    // were set.
    for (auto& k : s.keys) k &= InputState::kHeld;
    s.mouseAtFrameStart = s.mouse;
    s.scroll = Vector2{0, 0};
}

void MoveTouch(InputState& s, int index, const InputEvent& e, TouchPhase phase) {
    auto& t = s.touches[static_cast<std::size_t>(index)];
    if (e.hasPosition) t.position = e.position;
    const Vector2 start = s.touchFrameStart[static_cast<std::size_t>(index)];
    // The delta is measured from the start of the frame, not from the last event, so merged moves
    // add up: from x 10, moves to 14 and then 19 give 9, not 5.
    t.deltaPosition = Vector2{t.position.x - start.x, t.position.y - start.y};
    t.deltaTime = 0;
    t.phase = phase;
}

void ApplyTouch(InputState& s, const InputEvent& e) {
    const int index = TouchIndex(s, e.id);
    if (e.kind == Kind::TouchBegan) {
        if (index >= 0) {
            // A finger cannot go down twice: the old touch is replaced.
            s.touches.erase(s.touches.begin() + index);
            s.touchFrameStart.erase(s.touchFrameStart.begin() + index);
        }
        // With multi-touch off, a further finger gets no touch, so its later moves find no index
        // and are dropped below. Its end or cancel takes it off the ignored list.
        if (!s.multiTouch && !s.touches.empty()) {
            if (!IsIgnored(s, e.id)) s.ignoredFingers.push_back(e.id);
            return;
        }
        std::erase(s.ignoredFingers, e.id);
        Touch t;
        t.fingerId = e.id;
        t.position = e.position;
        t.phase = TouchPhase::Began;
        s.touches.push_back(t);
        // The down position is the finger's first frame start. Both lists have to grow together,
        // since they are read with the same index.
        s.touchFrameStart.push_back(e.position);
        return;
    }
    if (index < 0) {
        if (e.kind == Kind::TouchEnded || e.kind == Kind::TouchCanceled)
            std::erase(s.ignoredFingers, e.id);
        return;  // a finger that is not down, or one multi-touch ignores
    }
    switch (e.kind) {
        case Kind::TouchMoved:
            MoveTouch(s, index, e, TouchPhase::Moved);
            break;
        case Kind::TouchEnded:
            MoveTouch(s, index, e, TouchPhase::Ended);
            break;
        case Kind::TouchCanceled:
            MoveTouch(s, index, e, TouchPhase::Canceled);
            break;
        default:
            break;
    }
}

void SetKey(InputState& s, int code, bool down) {
    if (code <= 0 || code >= kKeyCodeLimit) return;
    auto& k = s.keys[static_cast<std::size_t>(code)];
    if (down) {
        // A repeated down of a held key does not count as a new press. Likewise, an up below sets
        // its bit only if the key was held.
        if (!(k & InputState::kHeld)) k |= InputState::kDown;
        k |= InputState::kHeld;
    } else {
        if (k & InputState::kHeld) k |= InputState::kUp;
        k &= static_cast<std::uint8_t>(~InputState::kHeld);
    }
}

void SetMouseButton(InputState& s, int button, bool down) {
    if (button < 0 || button > 2) return;
    // Mouse buttons 0 to 2 live in the key table from Mouse0 onwards, so they share the press and
    // release rules of the keys.
    SetKey(s, static_cast<int>(KeyCode::Mouse0) + button, down);
}

void Apply(InputState& s, const InputEvent& e) {
    switch (e.kind) {
        case Kind::TouchBegan:
        case Kind::TouchMoved:
        case Kind::TouchEnded:
        case Kind::TouchCanceled:
            ApplyTouch(s, e);
            break;
        case Kind::KeyDown:
            SetKey(s, e.id, true);
            break;
        case Kind::KeyUp:
            SetKey(s, e.id, false);
            break;
        case Kind::MouseMove:
            s.mouse = e.position;
            break;
        case Kind::MouseDown:
            SetMouseButton(s, e.id, true);
            break;
        case Kind::MouseUp:
            SetMouseButton(s, e.id, false);
            break;
        case Kind::Scroll:
            // Scrolls within a frame add up, so 1 followed by 2 reads as 3; AgeState sets the sum
            // back to zero.
            s.scroll = Vector2{s.scroll.x + e.position.x, s.scroll.y + e.position.y};
            break;
    }
}

/// What an event changes, so two changes of one thing in a frame can be told apart.
/// Mouse moves and scrolls accumulate and never conflict.
std::optional<std::pair<int, int>> Subject(const InputEvent& e) {
    switch (e.kind) {
        case Kind::TouchBegan:
        case Kind::TouchMoved:
        case Kind::TouchEnded:
        case Kind::TouchCanceled:
            return std::pair{0, e.id};
        case Kind::KeyDown:
        case Kind::KeyUp:
            return std::pair{1, e.id};
        case Kind::MouseDown:
        case Kind::MouseUp:
            // Buttons use the same group as keys because they share the key table. A MouseDown for
            // button 0 thus conflicts with a KeyUp carrying the code of Mouse0.
            return std::pair{1, static_cast<int>(KeyCode::Mouse0) + e.id};
        default:
            return std::nullopt;
    }
}

// Applies events in order, but lets each finger or key change only once per frame, apart from
// moves of one finger, which merge. If one batch holds a began, a moved and an ended for finger 3,
// the began is applied now, the moved in the next frame and the ended in the one after.
void ApplyQueued(InputState& s) {
    std::vector<InputEvent> events;
    {
        std::lock_guard lock(s.queueMutex);
        // Held-over events go ahead of the new batch, which keeps the events of each finger or key
        // in the order they arrived.
        events = std::move(s.spill);
        s.spill.clear();
        if (!s.queued.empty()) {
            auto& front = s.queued.front();
            events.insert(events.end(), front.begin(), front.end());
            s.queued.pop_front();
        }
    }
    std::map<std::pair<int, int>, Kind> changed;
    std::set<std::pair<int, int>> deferred;
    std::vector<InputEvent> spill;
    for (const auto& e : events) {
        const auto subject = Subject(e);
        if (subject) {
            const auto it = changed.find(*subject);
            const bool merges =
                it != changed.end() && it->second == Kind::TouchMoved && e.kind == Kind::TouchMoved;
            // Once one event of a subject is put off, its later ones must wait too, even moves
            // that could merge, or they would overtake it.
            if (deferred.contains(*subject) || (it != changed.end() && !merges)) {
                deferred.insert(*subject);
                spill.push_back(e);
                continue;
            }
            changed[*subject] = e.kind;
        }
        Apply(s, e);
    }
    // The lock is not held while events are applied, so code that queues new ones waits only for
    // the short exchanges at both ends.
    std::lock_guard lock(s.queueMutex);
    s.spill = std::move(spill);
}

/// Touch simulation: the first finger down drives the mouse and its button 0.
void SimulatePointer(InputState& s) {
    // This is the movement made by mouse events. It is replaced below if a finger drives the
    // pointer.
    s.pointerDelta = Vector2{s.mouse.x - s.mouseAtFrameStart.x, s.mouse.y - s.mouseAtFrameStart.y};
    if (!s.simulateMouse) {
        s.pointerFinger.reset();
        return;
    }
    if (!s.pointerFinger) {
        // Only a finger that went down in this frame can take over the pointer. When the driving
        // finger lifts, others already resting on the screen do not inherit it.
        for (const auto& t : s.touches)
            if (t.phase == TouchPhase::Began) {
                s.pointerFinger = t.fingerId;
                break;
            }
    }
    if (!s.pointerFinger) return;
    const int index = TouchIndex(s, *s.pointerFinger);
    if (index < 0) {
        s.pointerFinger.reset();
        return;
    }
    const Touch& t = s.touches[static_cast<std::size_t>(index)];
    s.mouse = t.position;
    // The finger's own delta is used because the mouse may just have jumped to a new finger, and
    // that jump is not a movement.
    s.pointerDelta = t.deltaPosition;
    if (t.phase == TouchPhase::Began) SetMouseButton(s, 0, true);
    // An ended touch stays in the list until the next AgeState, so the finger is still found here
    // and the button can be released at its last position.
    if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
        SetMouseButton(s, 0, false);
        s.pointerFinger.reset();
    }
}

// Names must match exactly, and the first of several axes with the same name wins. The reference
// points into the shared axes list and is valid until that list is replaced.
const AxisSetting& FindAxis(std::string_view name) {
    for (const auto& axis : TheInput().axes)
        if (axis.name == name) return axis;
    throw ArgumentException("Input Axis " + std::string(name) + " is not setup.");
}

float KeysDirection(const AxisSetting& axis);

float AxisValue(std::string_view name, bool unsmoothed) {
    const auto& axis = FindAxis(name);
    // The raw and smoothed queries differ only for key axes; for pointer and scroll axes the flag
    // has no effect.
    if (axis.source == "keys") return unsmoothed ? KeysDirection(axis) : axis.value;
    const auto& s = TheInput();
    float raw = 0;
    if (axis.source == "pointerDeltaX")
        raw = s.pointerDelta.x;
    else if (axis.source == "pointerDeltaY")
        raw = s.pointerDelta.y;
    else if (axis.source == "scrollY")
        raw = s.scroll.y;
    const float value = raw * axis.sensitivity;
    // The dead zone is compared after scaling: a delta of 25 at sensitivity 0.1 gives 2.5, which a
    // dead zone of 3 would turn into 0. A value equal to the dead zone passes.
    return std::fabs(value) < axis.deadZone ? 0.0f : value;
}

KeyCode KeyNamed(std::string_view name) {
    if (auto key = KeyFromName(name)) return *key;
    throw ArgumentException("Input Key named: " + std::string(name) + " is unknown");
}

bool KeyFlag(KeyCode key, std::uint8_t flag) {
    const int code = static_cast<int>(key);
    // Codes outside the table read as not pressed, matching SetKey, which ignores them.
    if (code <= 0 || code >= kKeyCodeLimit) return false;
    return (TheInput().keys[static_cast<std::size_t>(code)] & flag) != 0;
}

bool HeldByName(const std::string& name) {
    if (name.empty()) return false;
    auto key = KeyFromName(name);
    return key && KeyFlag(*key, InputState::kHeld);
}

float KeysDirection(const AxisSetting& axis) {
    // A main key and its alternative count once when held together, and opposite directions cancel
    // out, so the result is exactly -1, 0 or 1.
    const bool plus = HeldByName(axis.positive) || HeldByName(axis.altPositive);
    const bool minus = HeldByName(axis.negative) || HeldByName(axis.altNegative);
    return static_cast<float>(plus) - static_cast<float>(minus);
}

/// Key axes ease toward the held direction once per frame, on real time.
void SmoothKeyAxes(InputState& s) {
    const float dt = Time::unscaledDeltaTime();
    for (auto& axis : s.axes) {
        if (axis.source != "keys") continue;
        const float target = KeysDirection(axis);
        if (target == 0) {
            // With no direction held, the value returns to zero at the rate of gravity; a gravity
            // of zero would leave it where it is.
            axis.value = Mathf::MoveTowards(axis.value, 0, axis.gravity * dt);
            continue;
        }
        // Snap drops the old value when the direction reverses. At sensitivity 3 and a frame of
        // 0.1 seconds, a value of 0.6 with the target -1 becomes -0.3 with snap and 0.3 without
        // it.
        if (axis.snap && axis.value * target < 0) axis.value = 0;
        axis.value = Mathf::MoveTowards(axis.value, target, axis.sensitivity * dt);
    }
}

bool MouseFlag(int button, std::uint8_t flag) {
    if (button < 0 || button > 2) return false;
    return KeyFlag(static_cast<KeyCode>(static_cast<int>(KeyCode::Mouse0) + button), flag);
}

bool AnyKeyFlag(std::uint8_t flag) {
    const auto& keys = TheInput().keys;
    // Mouse buttons are in the same table, so a click, or a touch that simulates one, counts as a
    // key here.
    return std::any_of(keys.begin(), keys.end(),
                       [flag](std::uint8_t k) { return (k & flag) != 0; });
}

}  // namespace

void InputState::ResetForLaunch() {
    {
        std::lock_guard lock(queueMutex);
        queued.clear();
        spill.clear();
    }
    keys.fill(0);
    touches.clear();
    touchFrameStart.clear();
    ignoredFingers.clear();
    pointerFinger.reset();
    mouse = mouseAtFrameStart = scroll = pointerDelta = Vector2{0, 0};
    multiTouch = true;
    simulateMouse = true;
    // The default axes are put back here, so axes read from a settings file have to be assigned
    // after the reset.
    axes = DefaultAxes();
}

InputState& TheInput() {
    static InputState state;
    static ResetOnce reset([] { state.ResetForLaunch(); });
    return state;
}

// The order matters. Ageing after the events would erase their down and up bits at once, the
// pointer needs this frame's touches, and key axes may name a mouse button that the pointer step
// has just set.
void RunInputFrame() {
    auto& s = TheInput();
    AgeState(s);
    ApplyQueued(s);
    SimulatePointer(s);
    SmoothKeyAxes(s);
}

}  // namespace detail

// ---- queries ------------------------------------------------------------------------

int Input::touchCount() {
    return static_cast<int>(detail::TheInput().touches.size());
}

Touch Input::GetTouch(int index) {
    const auto& touches = detail::TheInput().touches;
    if (index < 0 || index >= static_cast<int>(touches.size()))
        throw ArgumentOutOfRangeException("Index out of bounds.");
    return touches[static_cast<std::size_t>(index)];
}

// This is the live list, not a copy, so its contents change with the next input frame. Copy a
// touch to keep it longer.
const std::vector<Touch>& Input::touches() {
    return detail::TheInput().touches;
}
bool Input::multiTouchEnabled() {
    return detail::TheInput().multiTouch;
}
void Input::SetMultiTouchEnabled(bool enabled) {
    // The setting is consulted when a finger goes down, so turning it off leaves touches already
    // in progress alone.
    detail::TheInput().multiTouch = enabled;
}
bool Input::simulateMouseWithTouches() {
    return detail::TheInput().simulateMouse;
}
void Input::SetSimulateMouseWithTouches(bool simulate) {
    detail::TheInput().simulateMouse = simulate;
}

Vector3 Input::mousePosition() {
    const auto& m = detail::TheInput().mouse;
    return Vector3{m.x, m.y, 0};
}
Vector2 Input::mouseScrollDelta() {
    return detail::TheInput().scroll;
}

using detail::InputState;
bool Input::GetMouseButton(int button) {
    // A button outside 0 to 2 gives false instead of an exception.
    return detail::MouseFlag(button, InputState::kHeld);
}
bool Input::GetMouseButtonDown(int button) {
    return detail::MouseFlag(button, InputState::kDown);
}
bool Input::GetMouseButtonUp(int button) {
    return detail::MouseFlag(button, InputState::kUp);
}

bool Input::GetKey(KeyCode key) {
    return detail::KeyFlag(key, InputState::kHeld);
}
bool Input::GetKeyDown(KeyCode key) {
    return detail::KeyFlag(key, InputState::kDown);
}
bool Input::GetKeyUp(KeyCode key) {
    return detail::KeyFlag(key, InputState::kUp);
}
bool Input::GetKey(std::string_view name) {
    // An unknown key name throws, unlike an out-of-range KeyCode, which just reads as not pressed.
    return GetKey(detail::KeyNamed(name));
}
bool Input::GetKeyDown(std::string_view name) {
    return GetKeyDown(detail::KeyNamed(name));
}
bool Input::GetKeyUp(std::string_view name) {
    return GetKeyUp(detail::KeyNamed(name));
}
bool Input::anyKey() {
    return detail::AnyKeyFlag(InputState::kHeld);
}
bool Input::anyKeyDown() {
    return detail::AnyKeyFlag(InputState::kDown);
}

float Input::GetAxis(std::string_view axisName) {
    return detail::AxisValue(axisName, false);
}
float Input::GetAxisRaw(std::string_view axisName) {
    return detail::AxisValue(axisName, true);
}
const std::vector<AxisSetting>& Input::axes() {
    return detail::TheInput().axes;
}

void InstallInput(Engine& engine) {
    auto& s = detail::TheInput();
    s.ResetForLaunch();
    // Axes are read once, at installation, so later edits to the settings file have no effect
    // until the input is installed again.
    s.axes = detail::ReadAxes(engine.Options().assetsDir / "ProjectSettings.json");
    engine.AddSystem(SystemPhase::Input, [] { detail::RunInputFrame(); });
}

}  // namespace engine
