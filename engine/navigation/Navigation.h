#pragma once
// World surfaces that movers read: the navigation surface agents walk on and
// the active terrain's height field.
//
// Model: a NavMeshSurface is a flat walkable box (centre and size in its
// object's space, axis-aligned). A NavMeshAgent on a surface walks straight
// toward its destination: the path is computed at the next navigation step
// after SetDestination (pathPending is true until then), then the agent moves
// at `speed`, turning at `angularSpeed`; with autoBraking it slows inside its
// braking distance and stops on the destination, without it it arrives at
// full speed. Agents move once per frame after Update and routines. Terrains
// hold a height field; Terrain::activeTerrain() is the first enabled one
// (none when the scene has no terrain). Main thread only.

namespace engine {

class Engine;

/// Registers the surface, agent, terrain and height-field types, clears the
/// launch's registries and plugs the agents' motion into the frame.
void InstallNavigation(Engine& engine);

}  // namespace engine
