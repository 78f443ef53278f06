/*
 * Polls two keys every frame; GetKeyDown is true only in the frame of the press, so holding a key
 * acts once.
 */
#include "foundation/utilities/SceneSwitch.h"

#include "engine/core/Application.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"

void SceneSwitch::Update() {
    if (engine::Input::GetKeyDown(engine::KeyCode::Alpha1))
        engine::SceneManager::LoadScene("Structure_01");
    if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) engine::Application::Quit();
}
