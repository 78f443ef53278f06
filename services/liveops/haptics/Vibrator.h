#pragma once
// Vibrator, the haptics module: plays short taps of six strengths, three
// named patterns and timed sequences while haptics are enabled. Its start
// only reports Initialized; no play call waits for it.
//
// On Android a tap falls back along a chain: a predefined effect (API level
// 29+), else the player view's haptic feedback, else a one-shot vibration; a
// pattern plays as a sequence of taps. On iOS every call ends in the empty
// taptic layer; on other platforms a call only writes a Debug line. Main
// thread only; a sequence's later taps run on the timing service.

#include <optional>
#include <vector>

#include "engine/core/LoadHooks.h"
#include "foundation/framework/Module.h"
#include "foundation/framework/ModuleDebugger.h"
#include "foundation/runtime/Logger.h"
#include "services/liveops/haptics/VibrationTypes.h"
#include "services/liveops/haptics/VibratorConfig.h"

namespace QuorvaleGames::VibrationModule {

class VibratorDebugger;

class Vibrator : public Rigwright::Module<Vibrator, VibratorConfig, VibratorDebugger> {
public:
    Vibrator();
    using Module::Initialize;

    // ---- playing ----
    /// The first read copies the configuration's Enabled (false without a
    /// configuration); setting changes this run only, not the configuration.
    [[nodiscard]] static bool Enabled();
    static void SetEnabled(bool enabled);
    /// Android with a vibrator; false elsewhere. Informational only.
    [[nodiscard]] static bool CanVibrate();
    /// One tap, when enabled.
    static void Vibrate(VibrationType type);
    /// One named pattern, when enabled.
    static void VibratePreset(VibrationPreset preset);
    /// Each step's tap at the sum of the delays up to it (negative sums play
    /// at once); each tap checks Enabled when it plays.
    static void VibrateSequence(const std::vector<VibrationSequence>& sequence);

    // ---- load hooks ----
    /// Before the first scene: "Vibrator" asks for the debug page and starts
    /// when AutoInitialize is set.
    static void AddLoadHooks(engine::LoadHooks& hooks);
    static void Inject();

    [[nodiscard]] const Utilities::ILog& Logger() const override { return *logger_; }

protected:
    void Initialize(Rigwright::ResultSetter setResult) override;

private:
    static void VibrateAndroid(const VibratorConfig& config, VibrationType type);

    Utilities::Logger* logger_;
    std::optional<bool> enabled_;
};

class VibratorDebugger
    : public Rigwright::ModuleDebugger<VibratorDebugger, Vibrator, VibratorConfig> {
public:
    VibratorDebugger() = default;

protected:
    /// The base's entries and "CanVibrate".
    void InitializeRequiredParameters() override;
    /// Taps, presets, and the Android effects and view haptics by name
    /// (those call the platform directly, whatever Enabled says).
    void InitializeOptionalParameters() override;
};

}  // namespace QuorvaleGames::VibrationModule
