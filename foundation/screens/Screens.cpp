/*
 * Hands the type registry the screen framework's and the widgets' component types, one Register
 * call for each.
 */
#include "foundation/screens/Screens.h"

#include "engine/core/TypeRegistry.h"
#include "foundation/screens/ElementView.h"
#include "foundation/screens/Elements.h"
#include "foundation/screens/ModernToggleElement.h"
#include "foundation/screens/UIModule.h"
#include "foundation/screens/Views.h"

namespace foundation {

void RegisterScreenTypes(engine::TypeRegistry& types) {
    // Bases that cannot be created by themselves, such as View and ElementView, are left out. A
    // new widget that scenes should name needs its own line here.
    types.Register<Bindmere::Core::UIModule>();
    types.Register<Bindmere::Views::AnimatedView>();
    types.Register<Bindmere::Views::SimpleView>();
    types.Register<Views::TextView>();
    types.Register<Views::SliderView>();
    types.Register<Views::ItemElement>();
    types.Register<Views::CustomButtonElement>();
    types.Register<Views::OnOffIndicator>();
    types.Register<Views::PageIndicatorElement>();
    types.Register<Views::ModernToggleElement>();
}

}  // namespace foundation
