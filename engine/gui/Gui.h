#pragma once
// The immediate-mode GUI: once per frame, after LateUpdate and the camera
// rig, the GUI pass calls OnGUI on every enabled GuiClient component in the
// order they were enabled. What they draw (a texture at a rectangle, a label
// with its font size) is recorded with the GUI colour of the moment; headless
// nothing is shown, and tests read the last pass. Rectangles are in screen
// pixels counted from the top left. The colour is white at the start of each
// pass; the label font size is a skin setting that stays until changed.
// Main thread only.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"

namespace engine {

class Engine;

/// A texture by name with its pixel size (no pixels headless).
class Texture final : public Asset {
public:
    void Describe(Describer& d) override { d.Field("width", width).Field("height", height); }
    int width = 64;
    int height = 64;
};

/// One drawing call of a GUI pass.
struct GuiCall {
    enum class Kind { Texture, Label };
    Kind kind = Kind::Texture;
    Rect rect = Rect::zero();
    std::string texture;  // the texture's name (Texture calls)
    std::string text;     // Label calls
    Color color = Color::white();
    int fontSize = 0;  // Label calls
};

/// A component that draws in the GUI pass: call GUI::Join in OnEnable and
/// GUI::Leave in OnDisable.
class GuiClient {
public:
    virtual ~GuiClient() = default;
    virtual void OnGUI() = 0;
};

class GUI {
public:
    // ---- drawing (inside OnGUI) ----
    [[nodiscard]] static Color color();
    static void SetColor(Color color);
    [[nodiscard]] static int labelFontSize();
    static void SetLabelFontSize(int size);
    /// A missing texture draws nothing.
    static void DrawTexture(const Rect& rect, const std::shared_ptr<Texture>& texture);
    static void Label(const Rect& rect, std::string_view text);

    // ---- clients ----
    static void Join(Component& client);
    static void Leave(Component& client);

    /// Calls recorded by the last completed pass, in drawing order.
    [[nodiscard]] static const std::vector<GuiCall>& LastPass();
};

/// Registers the texture type, clears the GUI state and plugs the GUI pass
/// into the render phase.
void InstallGui(Engine& engine);

}  // namespace engine
