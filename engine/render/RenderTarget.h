#pragma once
// RenderTarget: the interface of a display back end. It draws one frame from
// a SceneDrawList and reads nothing else of the scene; the CPU rasteriser
// (Rasterizer) is one, a window would be another. Main thread only.

namespace engine {

class SceneDrawList;

class RenderTarget {
public:
    virtual ~RenderTarget() = default;
    /// Draws `list` as one whole frame; keeps nothing of the list but ids.
    virtual void Draw(const SceneDrawList& list) = 0;
};

}  // namespace engine
