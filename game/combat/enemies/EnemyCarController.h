#pragma once
// Keeps the level's enemy cars frozen until the level lets them drive: when
// it starts every car's rigid body turns kinematic, and a scene event
// (OpenDriving) frees or freezes them again. Cars without a rigid body are
// left alone. The level's one instance, found lazily. Main thread only.

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/SceneEvent.h"
#include "foundation/utilities/SingletonBehaviour.h"

namespace Controller {

class EnemyCarController : public Utilities::SingletonBehaviour<EnemyCarController> {
public:
    /// The editor's event type for wiring a drive switch.
    using CarDriveEvent = engine::SceneEvent<bool>;

    /// Every car's body kinematic.
    void CloseDriving();
    /// Bodies simulated when `drive`, kinematic otherwise.
    void OpenDriving(bool drive);

    void Start() override;
    void Describe(engine::Describer& d) override;

    std::vector<engine::Ref<engine::GameObject>> enemyCar;
};

}  // namespace Controller
