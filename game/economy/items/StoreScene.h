#pragma once
// The shop's 3D scene behind the popup: one camera per category (the
// dressed character, the ammunition holder, the launcher, the coin chest)
// and the five ammunition objects of which the shop shows the one browsed.
// The shop screen switches them; the scene holds references only. Main
// thread only.

#include "engine/core/GameObject.h"
#include "foundation/utilities/SingletonBehaviour.h"

class StoreScene : public Utilities::SingletonBehaviour<StoreScene> {
public:
    [[nodiscard]] const engine::Ref<engine::GameObject>& PlayerVirtualCam() const {
        return playerVirtualCam;
    }
    [[nodiscard]] const engine::Ref<engine::GameObject>& ArrowHolderVirtualCam() const {
        return arrowHolderVirtualCam;
    }
    [[nodiscard]] const engine::Ref<engine::GameObject>& BowVirtualCam() const {
        return bowVirtualCam;
    }
    [[nodiscard]] const engine::Ref<engine::GameObject>& ChestVirtualCam() const {
        return chestVirtualCam;
    }

    void Describe(engine::Describer& d) override;

    engine::Ref<engine::GameObject> playerVirtualCam;
    engine::Ref<engine::GameObject> arrowHolderVirtualCam;
    engine::Ref<engine::GameObject> bowVirtualCam;
    engine::Ref<engine::GameObject> chestVirtualCam;
    engine::Ref<engine::GameObject> defarrow;
    engine::Ref<engine::GameObject> piercingarrow;
    engine::Ref<engine::GameObject> firearrow;
    engine::Ref<engine::GameObject> explosivearrow;
    engine::Ref<engine::GameObject> stealtharrow;
};
