#pragma once
// Tutorials: overlays of hint objects (hands, arrows, texts) that teach the
// controls on the first levels. The tutorial manager makes the overlay that
// belongs to the level being played, only while the saved aiming-tutorial
// flag is unset; the overlay is a TutorialBaseBehaviour. Each cover stop
// with ammunition left starts it (StartTutorial); a level's teardown
// disposes it. Three overlays exist: the path-and-shot walkthrough
// (Tutorial1), the aiming hints the director drives (ArcherTutorialBehaviour)
// and the change-weapon pointer (Tutorial2). Main thread only.

#include <array>

#include "engine/core/Component.h"
#include "engine/core/Enum.h"

namespace Behaviours::Tutorial {

enum class TutorialState {
    Aim = 0,
    Hold = 1,
    Search = 2,
    Release = 3,
    FreeLook = 4,
    defaultState = 5
};

constexpr auto EnumNames(TutorialState) {
    using S = TutorialState;
    using E = engine::EnumEntry<S>;
    return std::array{E{S::Aim, "Aim"},           E{S::Hold, "Hold"},
                      E{S::Search, "Search"},     E{S::Release, "Release"},
                      E{S::FreeLook, "FreeLook"}, E{S::defaultState, "defaultState"}};
}

class TutorialBaseBehaviour : public engine::Component {
public:
    virtual void Initialize() = 0;
    virtual void Dispose() = 0;
    virtual void StartTutorial() = 0;

    void Describe(engine::Describer& d) override { d.Field("IsCompleted", IsCompleted); }

    /// The director starts the overlay only while this is false; authored data sets it.
    bool IsCompleted = false;
};

}  // namespace Behaviours::Tutorial
