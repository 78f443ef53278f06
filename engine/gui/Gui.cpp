/*
 * Runs the enabled clients once per render phase and records their drawing calls instead of
 * showing them. Clients are held weakly in one shared state; RunPass locks each and calls OnGUI,
 * and the GUI calls made there append to a recording that becomes the last pass when the clients
 * are done. InstallGui has to come before the first Join, because it clears that state.
 */
#include "engine/gui/Gui.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/StaticRegistry.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/WeakHandle.h"

namespace engine {

namespace {

struct GuiState {
    std::vector<WeakHandle<Component>> clients;  // in enabling order
    std::vector<GuiCall> recording;
    std::vector<GuiCall> lastPass;
    Color color = Color::white();
    int labelFontSize = 0;
};

GuiState& State() {
    static GuiState state;
    static ResetOnce reset([] { state = GuiState{}; });
    return state;
}

void RunPass() {
    auto& s = State();
    s.recording.clear();
    s.color = Color::white();
    std::erase_if(s.clients, [](const WeakHandle<Component>& w) { return w.Expired(); });
    // A client that joins during the pass is first drawn in the next one; one disabled by an
    // earlier client is skipped by the check below.
    const auto clients = s.clients;  // a client may join or leave while drawing
    for (const auto& weak : clients) {
        const auto component = weak.Lock();  // empty once destroyed
        if (!component || !component->isActiveAndEnabled()) continue;
        auto* client = dynamic_cast<GuiClient*>(component.get());
        if (!client) continue;
        Guarded([&] { client->OnGUI(); }, component.shared());
    }
    // Swapping at the end lets LastPass show the previous complete pass while OnGUI runs. The
    // older calls left in recording are cleared when the next pass starts.
    s.lastPass.swap(s.recording);
}

}  // namespace

Color GUI::color() {
    return State().color;
}
void GUI::SetColor(Color color) {
    State().color = color;
}
int GUI::labelFontSize() {
    return State().labelFontSize;
}
void GUI::SetLabelFontSize(int size) {
    State().labelFontSize = size;
}

void GUI::DrawTexture(const Rect& rect, const std::shared_ptr<Texture>& texture) {
    if (!texture) return;
    auto& s = State();
    GuiCall call;
    call.kind = GuiCall::Kind::Texture;
    call.rect = rect;
    call.texture = texture->name();
    call.color = s.color;
    s.recording.push_back(std::move(call));
}

void GUI::Label(const Rect& rect, std::string_view text) {
    auto& s = State();
    GuiCall call;
    call.kind = GuiCall::Kind::Label;
    call.rect = rect;
    call.text = std::string(text);
    call.color = s.color;
    call.fontSize = s.labelFontSize;
    s.recording.push_back(std::move(call));
}

void GUI::Join(Component& client) {
    auto& clients = State().clients;
    // A repeated join keeps the client's place, while leaving and joining again moves it to the
    // end.
    const WeakHandle<Component> self(&client);
    if (std::find(clients.begin(), clients.end(), self) == clients.end()) clients.push_back(self);
}

void GUI::Leave(Component& client) {
    std::erase(State().clients, WeakHandle<Component>(&client));
}

const std::vector<GuiCall>& GUI::LastPass() {
    return State().lastPass;
}

void InstallGui(Engine& engine) {
    State() = GuiState{};
    engine.Types().Register<Texture>();
    engine.AddSystem(SystemPhase::Render, [] { RunPass(); });
}

}  // namespace engine
