/*
 * Holds one pair of activation events shared by all view models and raises them with the view
 * model concerned as the argument.
 */
#include "foundation/screens/ViewModel.h"

#include "engine/core/StaticRegistry.h"

namespace Bindmere::Core {

namespace {
struct ActivationEvents {
    ViewModel<>::ActivationEvent activated;
    ViewModel<>::ActivationEvent deactivated;
};

// Process-wide listeners, cleared when the engine relaunches.
ActivationEvents& Events() {
    static ActivationEvents events;
    // Initialised after the events it clears. It empties them but keeps the objects, so references
    // handed out by Activated() and Deactivated() stay valid.
    static engine::ResetOnce reset([] {
        events.activated.Clear();
        events.deactivated.Clear();
    });
    return events;
}
}  // namespace

ViewModel<>::ActivationEvent& ViewModel<>::Activated() {
    return Events().activated;
}
ViewModel<>::ActivationEvent& ViewModel<>::Deactivated() {
    return Events().deactivated;
}

void ViewModel<>::RaiseActivated() {
    auto& event = Events().activated;
    if (!event.Empty()) event.Invoke(*this);
}

void ViewModel<>::RaiseDeactivated() {
    auto& event = Events().deactivated;
    if (!event.Empty()) event.Invoke(*this);
}

}  // namespace Bindmere::Core
