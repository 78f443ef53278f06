#pragma once
// The observable pause state of the application. Losing focus or being
// paused counts as paused when the external getter says so (the getter
// installed at load always does); regaining focus or resuming clears it.
// Paused tells its subscribers only on a different value, so going to the
// background (focus lost, then pause) or coming back (resume, then focus)
// notifies once. Main thread only.

#include <functional>

#include "foundation/framework/SingletonBehaviour.h"
#include "foundation/framework/Subject.h"

namespace QuorvaleGames::Rigwright {

class PauseStateManager : public SingletonBehaviour<PauseStateManager> {
public:
    using PauseStateGetter = std::function<bool()>;

    /// The pause flag (false at start), kept for the launch.
    [[nodiscard]] static ::Utilities::Subject<bool>& Paused();

    /// Replaces the function deciding whether focus loss or a pause counts as
    /// paused. Throws ArgumentNullException for an empty getter (the previous stays).
    static void SetExternalPauseStateGetter(PauseStateGetter externalPauseStateGetter);

    void OnApplicationFocus(bool focused) override;
    void OnApplicationPause(bool paused) override;

private:
    [[nodiscard]] bool ExternallyPaused() const;

    PauseStateGetter externalPauseStateGetter_ = [] { return true; };
};

}  // namespace QuorvaleGames::Rigwright
