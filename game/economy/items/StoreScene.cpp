/*
 * Registers the scene's four camera references and five ammunition objects with the describer,
 * each under the name of its field; no other behaviour lives here.
 */
#include "game/economy/items/StoreScene.h"

void StoreScene::Describe(engine::Describer& d) {
    d.Field("playerVirtualCam", playerVirtualCam)
        .Field("arrowHolderVirtualCam", arrowHolderVirtualCam)
        .Field("bowVirtualCam", bowVirtualCam)
        .Field("chestVirtualCam", chestVirtualCam)
        .Field("defarrow", defarrow)
        .Field("piercingarrow", piercingarrow)
        .Field("firearrow", firearrow)
        .Field("explosivearrow", explosivearrow)
        .Field("stealtharrow", stealtharrow);
}
