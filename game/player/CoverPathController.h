#pragma once
// The strip of cover progress markers on the screen: one marker per stop,
// coloured active, previous or next as the waves advance. The markers live
// from CreatePaths until ClearPaths; UpdatePaths only recolours. Main thread only.

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/math/Color.h"
#include "foundation/utilities/SingletonBehaviour.h"

namespace Controller {

struct CoverPathSettings {
    int order = 0;
    engine::Color color;
    engine::Ref<engine::GameObject> coverImage;
    void Describe(engine::Describer& d) {
        d.Field("order", order).Field("color", color).Field("coverImage", coverImage);
    }
};

class CoverPathController : public Utilities::SingletonBehaviour<CoverPathController> {
public:
    /// Appends `count` markers (existing ones stay), all in the previous colour.
    void CreatePaths(int count);
    /// Destroys every marker at once and empties the list.
    void ClearPaths();
    void ShowPaths();
    void HidePaths();
    /// Marker `index` active, those before it previous, those after it next.
    void UpdatePaths(int index);

    void Describe(engine::Describer& d) override;

    engine::Color ActiveColor = engine::Color::white();
    engine::Color PreviousColor = engine::Color::white();
    engine::Color NextColor = engine::Color::white();
    engine::Ref<engine::GameObject> coverImageTemplate;
    engine::Ref<engine::GameObject> Root;
    std::vector<CoverPathSettings> covers;
};

}  // namespace Controller
