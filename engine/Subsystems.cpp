#include "engine/Subsystems.h"

#include "engine/animation/AnimationSystem.h"
#include "engine/audio/Audio.h"
#include "engine/camera/Cameras.h"
#include "engine/gui/Gui.h"
#include "engine/input/Input.h"
#include "engine/navigation/Navigation.h"
#include "engine/physics/Physics.h"
#include "engine/render/Render.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Ui.h"

namespace engine {

void InstallSubsystems(Engine& engine) {
    // Phases sharing one slot of the frame run in this order (audio before render).
    InstallInput(engine);
    InstallPhysics(engine);
    InstallAnimation(engine);
    InstallAudio(engine);
    InstallCameras(engine);
    InstallTweens(engine);
    InstallUi(engine);
    InstallRender(engine);
    InstallNavigation(engine);
    InstallGui(engine);
}

}  // namespace engine
