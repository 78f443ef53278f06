/*
 * Forwards haptic requests to two replaceable callbacks held in one static state. Both play calls
 * read the setting each time, then check their own callback, and they share a single warning flag,
 * so two missing callbacks log once.
 */
#include "game/combat/feedback/VibrationManager.h"

#include "engine/core/Log.h"
#include "engine/core/StaticRegistry.h"
#include "game/flow/level/PlayerData.h"
#include "services/liveops/haptics/Vibrator.h"

namespace Managers {

namespace {

struct State {
    // The haptics module plays by default; tests and tools may attach another output.
    VibrationManager::Output output{&QuorvaleGames::VibrationModule::Vibrator::Vibrate,
                                    &QuorvaleGames::VibrationModule::Vibrator::VibratePreset};
    bool warned = false;
};

State& Statics() {
    static State state;
    // The reset assigns a whole new State, so the default output returns and the warning is armed
    // again.
    static engine::ResetOnce reset([] { state = {}; });
    return state;
}

void WarnNoOutput() {
    if (Statics().warned) return;
    Statics().warned = true;
    engine::Log(engine::LogType::Warning,
                "No haptics module is attached; haptic requests are dropped", "VibrationManager");
}

}  // namespace

void VibrationManager::VibrateHigh(VibrationPreset preset) {
    // The setting is tested before the output, so with vibration off a missing output causes no
    // warning.
    if (!PlayerData::VibrationEnabled()) return;
    if (!Statics().output.vibratePreset) return WarnNoOutput();
    Statics().output.vibratePreset(preset);
}

void VibrationManager::Haptic(VibrationType type) {
    if (!PlayerData::VibrationEnabled()) return;
    if (!Statics().output.vibrate) return WarnNoOutput();
    Statics().output.vibrate(type);
}

void VibrationManager::SetOutput(Output output) {
    Statics().output = std::move(output);
}

}  // namespace Managers
