/*
 * Records vibration and haptic calls as a method name, whole-number arguments and engine time, in
 * a bounded list that can be read back. The calls go through Record, which shares one State with
 * the settings. Device fills those settings on first use and returns the stored ones afterwards.
 */
#include "platform/haptics/AndroidVibrator.h"

#include <stdexcept>
#include <utility>

#include "engine/core/StaticRegistry.h"
#include "engine/core/Time.h"
#include "platform/core/RecentCalls.h"
#include "platform/core/SdkSettings.h"

namespace platform {
namespace {

struct State {
    bool read = false;
    AndroidVibrator::Settings settings;
    RecentCalls<AndroidVibrator::Call> calls;
};

State& TheState() {
    return engine::ResetOnce::Static<State>();
}

}  // namespace

const AndroidVibrator::Settings& AndroidVibrator::Device() {
    auto& s = TheState();
    if (!s.read) {
        const SdkSettings profile("haptics");
        profile.Take("apiLevel", s.settings.apiLevel);
        profile.Take("hasVibrator", s.settings.hasVibrator);
        profile.Take("hasAmplitudeControl", s.settings.hasAmplitudeControl);
        profile.Take("hapticFeedbackThrows", s.settings.hapticFeedbackThrows);
        s.read = true;
    }
    return s.settings;
}

void AndroidVibrator::Record(std::string method, std::vector<std::int64_t> args) {
    TheState().calls.Add({std::move(method), std::move(args), engine::Time::time()});
}

void AndroidVibrator::VibrateEffect() {
    Record("vibrate", {});
}

void AndroidVibrator::VibrateLegacy(std::int64_t milliseconds) {
    Record("vibrate", {milliseconds});
}

void AndroidVibrator::VibrateLegacyPattern(const std::vector<std::int64_t>& pattern, int repeat) {
    // The repeat index goes last: pattern {0, 100, 50} with repeat -1 is recorded as {0, 100, 50,
    // -1}.
    auto args = pattern;
    args.push_back(repeat);
    Record("vibratePattern", std::move(args));
}

void AndroidVibrator::Cancel() {
    Record("cancel", {});
}

void AndroidVibrator::CreateEffect(const std::string& factory, std::vector<std::int64_t> args) {
    Record(factory, std::move(args));
}

bool AndroidVibrator::PerformHapticFeedback(int key, const std::vector<std::int64_t>& flags) {
    // Throws before recording, so a failed call leaves no entry in Calls.
    if (Device().hapticFeedbackThrows)
        throw std::runtime_error("performHapticFeedback failed on the player view");
    std::vector<std::int64_t> args{key};
    args.insert(args.end(), flags.begin(), flags.end());
    Record("performHapticFeedback", std::move(args));
    return true;
}

// The reference follows the live list, so a later Record can invalidate iterators into it. With
// 512 calls held, the next one drops the oldest 256 and leaves 257.
const std::vector<AndroidVibrator::Call>& AndroidVibrator::Calls() {
    return TheState().calls.Calls();
}

}  // namespace platform
