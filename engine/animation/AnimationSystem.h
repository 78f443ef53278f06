#pragma once
// The animation phase: every enabled Animator and legacy Animation on an
// active object, stepped once per frame after Update, routines and invokes
// (SystemPhase::Animation), in the order they were enabled. Components
// enabled during the phase step from the next frame; components disabled or
// destroyed during it are skipped. The list is per launch. Main thread only.

namespace engine {

class Engine;
class Animator;
class Animation;

/// Registers the animation component and asset types and the animation phase.
void InstallAnimation(Engine& engine);

namespace detail {
void RegisterForAnimation(Animator& animator);
void UnregisterFromAnimation(Animator& animator);
void RegisterForAnimation(Animation& animation);
void UnregisterFromAnimation(Animation& animation);
/// Steps every registered component once (the animation phase).
void RunAnimationPhase();
}  // namespace detail

}  // namespace engine
