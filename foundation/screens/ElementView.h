#pragma once
// Typed value views over one widget component: TextView shows a text between
// a fixed prefix and postfix, SliderView reads and writes a slider's value.
// The widget is the one set in the editor, else the one on the same object
// (looked up on first use and kept). Main thread only.

#include <string>

#include "engine/core/Component.h"
#include "engine/ui/Selectables.h"
#include "engine/ui/Text.h"

namespace Views {

template <class T, class V>
class ElementView : public engine::Component {
public:
    /// The widget: the editor's, else the T on this object (kept once found).
    [[nodiscard]] const engine::Ref<T>& Component() const {
        if (!component_) component_ = GetComponent<T>();
        return component_;
    }
    void SetComponent(engine::Ref<T> widget) { component_ = std::move(widget); }

    [[nodiscard]] virtual V Value() const = 0;
    virtual void SetValue(V value) = 0;

    void Describe(engine::Describer& d) override { d.Field("_component", component_); }

protected:
    mutable engine::Ref<T> component_;
};

class TextView : public ElementView<engine::ui::Text, std::string> {
public:
    /// The widget's whole text, prefix and postfix included.
    [[nodiscard]] std::string Value() const override { return Component()->text(); }
    /// Shows Prefix + value + Postfix.
    void SetValue(std::string value) override { Component()->SetText(Prefix + value + Postfix); }
    /// The same as SetValue, for text animators.
    void SetText(const std::string& value) { SetValue(value); }

    void Describe(engine::Describer& d) override {
        ElementView::Describe(d);
        d.Field("Prefix", Prefix).Field("Postfix", Postfix);
    }

    std::string Prefix;
    std::string Postfix;
};

class SliderView : public ElementView<engine::ui::Slider, float> {
public:
    [[nodiscard]] float Value() const override { return Component()->value(); }
    void SetValue(float value) override { Component()->SetValue(value); }
};

}  // namespace Views
