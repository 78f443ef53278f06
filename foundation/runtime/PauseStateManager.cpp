/*
 * Turns focus and pause callbacks into one shared flag. Loss of focus and a pause both ask the
 * external getter, while focus gained and a resume set false without asking it.
 */
#include "foundation/runtime/PauseStateManager.h"

#include <memory>

#include "engine/core/Exceptions.h"
#include "engine/core/StaticRegistry.h"

namespace QuorvaleGames::Rigwright {

::Utilities::Subject<bool>& PauseStateManager::Paused() {
    static auto paused = std::make_unique<::Utilities::Subject<bool>>(false);
    // The reset destroys the old Subject, so a reference must not be kept across launches; call
    // Paused() again instead.
    static engine::ResetOnce reset(
        [] { paused = std::make_unique<::Utilities::Subject<bool>>(false); });
    return *paused;
}

void PauseStateManager::SetExternalPauseStateGetter(PauseStateGetter externalPauseStateGetter) {
    if (!externalPauseStateGetter)
        throw engine::ArgumentNullException("externalPauseStateGetter",
                                            "You cannot set a null external pause state getter");
    Instance()->externalPauseStateGetter_ = std::move(externalPauseStateGetter);
}

void PauseStateManager::OnApplicationFocus(bool focused) {
    Paused().SetValue(focused ? false : ExternallyPaused());
}

void PauseStateManager::OnApplicationPause(bool paused) {
    Paused().SetValue(paused ? ExternallyPaused() : false);
}

// The getter is never empty: it starts as a lambda, and the setter rejects empty ones.
bool PauseStateManager::ExternallyPaused() const {
    return externalPauseStateGetter_();
}

}  // namespace QuorvaleGames::Rigwright
