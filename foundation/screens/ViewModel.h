#pragma once
// View models bind a view to a model. ViewModel<> is the common base the
// registry lists; ViewModel<TView, TModel> is the base every screen derives
// from, supplying Bind() and Unbind(). Open runs: Activated, store the
// callback on the view, start the view's opening, Bind(); so a view that
// opens at once runs the callback before Bind(), an animated one after it.
// Close stores a step on the view that runs when it has closed: Unbind(),
// Deactivated, then the callback. Each open/close cycle pairs one Bind with
// one Unbind and one Activated with one Deactivated; a screen's
// subscriptions live exactly between them. Main thread only.

#include <functional>
#include <memory>
#include <string>
#include <type_traits>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Exceptions.h"
#include "engine/core/TypeName.h"
#include "foundation/screens/View.h"

namespace Bindmere::Core {

template <class TView = void, class TModel = void>
class ViewModel;

/// The base of all view models, with the activation events shared by all.
template <>
class ViewModel<void, void> : public engine::Component {
public:
    using Action = std::function<void()>;
    using ActivationEvent = engine::Event<void(ViewModel<>&)>;

    /// Raised with the view model when a screen starts opening (or opens at once).
    [[nodiscard]] static ActivationEvent& Activated();
    /// Raised with the view model when a screen has closed (or closes at once).
    [[nodiscard]] static ActivationEvent& Deactivated();

    /// Once, from the registry: makes the model and hides the view.
    virtual void Initialize() = 0;
    /// Subscribes the view's widgets and the model's values to each other.
    virtual void Bind() = 0;
    /// Undoes exactly what Bind() did.
    virtual void Unbind() = 0;
    /// Opens the screen; `callback` runs when it is fully shown. Ignored
    /// (callback dropped) unless the view can open.
    virtual void Open(Action callback) = 0;
    /// Closes the screen; `callback` runs after Unbind and Deactivated.
    /// Ignored (callback dropped) unless the view can close.
    virtual void Close(Action callback) = 0;

protected:
    void RaiseActivated();
    void RaiseDeactivated();
};

using ViewModelBase = ViewModel<>;

template <class TView, class TModel>
class ViewModel : public ViewModel<> {
    static_assert(std::is_base_of_v<Bindmere::Core::View, TView>, "TView must be a View");
    static_assert(std::is_default_constructible_v<TModel>, "TModel needs a default constructor");

public:
    ViewModel() = default;
    /// A copy shares the view reference but not the model: it needs its own Initialize().
    ViewModel(const ViewModel& other) : ViewModel<>(other), view_(other.view_) {}

    [[nodiscard]] const engine::Ref<TView>& View() const { return view_; }
    /// Editor data: the screen's view.
    void SetView(engine::Ref<TView> view) { view_ = std::move(view); }
    /// Whether Initialize() has made a model yet.
    [[nodiscard]] bool Initialized() const { return model_ != nullptr; }
    /// The model made by the last Initialize(); throws before the first.
    [[nodiscard]] TModel& Model() const {
        if (!model_)
            throw engine::InvalidOperationException(engine::TypeName<TModel>() +
                                                    " read before Initialize");
        return *model_;
    }

    /// A fresh model on every call; the view is hidden and counts as closed.
    void Initialize() override {
        model_ = std::make_unique<TModel>();
        view_->ToggleView(false);
    }

    void Open(Action callback) override {
        if (!view_->CanOpen()) return;
        RaiseActivated();
        view_->OnOpened(std::move(callback));
        view_->Open();
        Bind();
    }

    void Close(Action callback) override {
        if (!view_->CanClose()) return;
        auto self = engine::RefTo(this);
        view_->OnClosed([self, callback = std::move(callback)] {
            if (!self) return;
            self->Unbind();
            self->RaiseDeactivated();
            if (callback) callback();
        });
        view_->Close();
    }

    /// Binds and shows at once; the view's open callback does not run.
    void OpenImmediate() {
        if (!view_->CanOpen()) return;
        Bind();
        RaiseActivated();
        view_->ToggleView(true);
    }

    /// Unbinds and hides at once; the view's close callback does not run.
    void CloseImmediate() {
        if (!view_->CanClose()) return;
        Unbind();
        view_->ToggleView(false);
        RaiseDeactivated();
    }

    void Describe(engine::Describer& d) override { d.Field("view", view_); }

private:
    engine::Ref<TView> view_;
    std::unique_ptr<TModel> model_;
};

}  // namespace Bindmere::Core
