#pragma once
// The engine's headless UI layer. Canvases hold trees of UI objects, each with
// a RectTransform next to its Transform; graphics (Image, Text, RichText) are
// the raycast targets; selectables (Button, Toggle, Slider) and any component
// implementing the pointer handler interfaces receive pointer events from the
// EventSystem, which routes injected pointer input to the topmost target.
// CanvasGroups fade, disable and unblock whole subtrees. Nothing is drawn
// headless; every state is readable. Main thread only.

#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/ScrollSnap.h"
#include "engine/ui/Selectables.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiAssets.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Engine;
class TypeRegistry;

/// Registers the UI components and assets (Canvas, CanvasScaler,
/// RectTransform, CanvasGroup, Image, Text, RichText, Button, Toggle, Slider,
/// Sprite, Font, ScrollRect, ScrollSnap and the layout groups) by their short names.
void RegisterUiTypes(TypeRegistry& types);
/// Per launch, at boot: registers the UI types and starts a fresh event system.
void InstallUi(Engine& engine);

}  // namespace engine
