#pragma once
// Base of a module's debug page: entries in the in-game debug console under a
// category named after the module type, showing the module's standard state
// (enabled, ready, state, start button, start duration) and a collapsible
// group of optional, page-specific entries.
//
// Initialize() queues the build on the main-thread queue; 5 s of real time
// later the page is built, but only if the console is running at that moment
// (it is not retried; a later Initialize() may try again). Once built, the
// entries stay for the rest of the run and further Initialize() calls do
// nothing. The optional group starts collapsed behind an "ExpandOptions"
// button; expanded, its first entry is "CollapseOptions". Main thread only.
//
// A page derives as
// `class GatewardenDebugger : public ModuleDebugger<GatewardenDebugger, Gatewarden,
// GatewardenConfig>`, has a public default constructor, and implements
// InitializeOptionalParameters(); an override of InitializeRequiredParameters() calls the base's
// first.

#include <concepts>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include "engine/core/Enum.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeName.h"
#include "engine/core/Value.h"
#include "engine/debug/DebugConsole.h"
#include "foundation/framework/LazyInstance.h"
#include "foundation/runtime/MainThreadDispatcher.h"

namespace QuorvaleGames::Rigwright {

template <class TModuleDebugger, class TModule, class TModuleConfig>
class ModuleDebugger {
public:
    using Container = std::shared_ptr<engine::ConsoleContainer>;
    using Action = std::function<void()>;

    /// Real seconds between the request and the build.
    static constexpr double kBuildDelaySeconds = 5.0;
    /// Sort priorities count from here (smaller first).
    static constexpr int kMinimumPriority = std::numeric_limits<int>::min();

    // ---- single instance and module ----
    /// Made on first use by TModuleDebugger's default constructor.
    [[nodiscard]] static TModuleDebugger& Instance();
    [[nodiscard]] static TModule& Module() { return TModule::Instance(); }
    [[nodiscard]] static std::shared_ptr<TModuleConfig> ModuleConfig() { return TModule::Config(); }

    // ---- building ----
    /// Queues the build (see the file comment); nothing once the page is built.
    void Initialize();

    // ---- entries, all in the module's category ----
    /// A value entry straight in the console. `getter` returns a bool, number,
    /// string or boxed value; `setter` takes the same type, or is nullptr for
    /// a read-only entry.
    template <class Getter, class Setter>
    void AddRequiredView(std::string name, Getter getter, Setter setter, int sortPriority);
    /// A button straight in the console.
    void AddRequiredButton(std::string name, Action action, int sortPriority);
    /// A value entry in the optional group (forms as AddRequiredView).
    template <class Getter, class Setter>
    void AddOptionalView(std::string name, Getter getter, Setter setter, int sortPriority);
    /// A button in the optional group.
    void AddOptionalButton(std::string name, Action action, int sortPriority);
    /// A button in `container`.
    void AddButton(const Container& container, std::string name, Action action, int sortPriority);

    // ---- the optional group ----
    /// Shows the optional group and hides the "ExpandOptions" button.
    void ExpandOptions();
    /// Hides the optional group and shows the "ExpandOptions" button.
    void CollapseOptions();
    /// Rebuilds the optional entries (for pages showing changing data): keeps
    /// only "CollapseOptions", collapses, and adds the optional entries again.
    /// Nothing before the page is built.
    void RefreshOptionalContainer();
    /// The optional group; its first entry is "CollapseOptions" once built.
    [[nodiscard]] const Container& OptionalContainer() const { return _optionalContainer; }

    [[nodiscard]] static const std::string& Category() { return engine::TypeName<TModule>(); }

    virtual ~ModuleDebugger() = default;
    ModuleDebugger(const ModuleDebugger&) = delete;
    ModuleDebugger& operator=(const ModuleDebugger&) = delete;

protected:
    ModuleDebugger()
        : _addOptionalContainer(std::make_shared<engine::ConsoleContainer>()),
          _optionalContainer(std::make_shared<engine::ConsoleContainer>()) {}

    /// The standard entries and the collapsed optional group. Overrides call
    /// this first, then add their own required entries.
    virtual void InitializeRequiredParameters();
    /// The page's optional entries (AddOptionalView / AddOptionalButton).
    virtual void InitializeOptionalParameters() = 0;

private:
    engine::Routine Build();
    template <class Getter, class Setter>
    static engine::ConsoleEntry MakeView(std::string name, Getter getter, Setter setter,
                                         int sortPriority);
    /// Whether the module starts by itself (a missing configuration does not).
    [[nodiscard]] static bool AutoInitializes() {
        const auto config = ModuleConfig();
        return config && config->AutoInitialize;
    }

    bool _initialized = false;
    Container _addOptionalContainer;
    Container _optionalContainer;
};

// ---------------------------------------------------------------------------------------

namespace detail {

/// A console value turned into the type a page's setter takes.
template <class T>
T FromConsoleValue(const engine::Value& value) {
    if constexpr (std::is_same_v<T, engine::Value>) {
        return value;
    } else if constexpr (std::is_same_v<T, bool>) {
        return value.Get<bool>();
    } else if constexpr (std::is_floating_point_v<T>) {
        return static_cast<T>(value.AsDouble());
    } else if constexpr (std::is_integral_v<T>) {
        return static_cast<T>(value.AsInt64());
    } else if constexpr (std::is_same_v<T, std::string>) {
        return value.ToString();
    } else {
        static_assert(std::is_same_v<T, void>, "no console form for this value type");
    }
}

}  // namespace detail

template <class TModuleDebugger, class TModule, class TModuleConfig>
TModuleDebugger& ModuleDebugger<TModuleDebugger, TModule, TModuleConfig>::Instance() {
    return LazyInstance<TModuleDebugger>();
}

template <class TModuleDebugger, class TModule, class TModuleConfig>
void ModuleDebugger<TModuleDebugger, TModule, TModuleConfig>::Initialize() {
    if (_initialized) return;
    auto dispatcher = MainThreadDispatcher::Instance();
    if (!dispatcher) return;  // shutting down: there is no main-thread queue any more
    dispatcher->Enqueue(Build());
}

template <class TModuleDebugger, class TModule, class TModuleConfig>
engine::Routine ModuleDebugger<TModuleDebugger, TModule, TModuleConfig>::Build() {
    co_await engine::WaitRealtime(kBuildDelaySeconds);
    // Requests made while a build waited each queued one: only the first builds.
    if (_initialized || !engine::DebugConsole::IsInitialized()) co_return;
    InitializeRequiredParameters();
    InitializeOptionalParameters();
    _initialized = true;
}

template <class TModuleDebugger, class TModule, class TModuleConfig>
void ModuleDebugger<TModuleDebugger, TModule, TModuleConfig>::InitializeRequiredParameters() {
    constexpr int min = kMinimumPriority;
    AddRequiredView(
        "Enabled",
        [] {
            const auto config = ModuleConfig();
            return config && config->Enabled();
        },
        nullptr, min);
    AddRequiredView(
        "Ready", [] { return Module().Ready(); }, nullptr, min + 1);
    AddRequiredView(
        "State", [] { return engine::EnumToString(Module().State().Value()); }, nullptr, min + 2);
    if (!AutoInitializes())
        AddRequiredButton(
            "Initialize", [] { Module().Initialize(); }, min + 4);
    AddRequiredView(
        "InitializationDuration", [] { return Module().InitializationDuration(); }, nullptr,
        min + 5);

    AddButton(
        _addOptionalContainer, "ExpandOptions", [this] { ExpandOptions(); }, 0);
    AddButton(
        _optionalContainer, "CollapseOptions", [this] { CollapseOptions(); }, 0);
    engine::DebugConsole::AddContainer(_addOptionalContainer);
}

template <class TModuleDebugger, class TModule, class TModuleConfig>
template <class Getter, class Setter>
engine::ConsoleEntry ModuleDebugger<TModuleDebugger, TModule, TModuleConfig>::MakeView(
    std::string name, Getter getter, Setter setter, int sortPriority) {
    using T = std::remove_cvref_t<std::invoke_result_t<Getter&>>;
    static_assert(std::is_constructible_v<engine::Value, T>, "a view shows a boxable value");
    std::function<void(const engine::Value&)> set;
    if constexpr (!std::is_null_pointer_v<Setter>) {
        static_assert(std::is_invocable_v<Setter&, T>, "a view's setter takes its getter's type");
        set = [fn = std::move(setter)](const engine::Value& v) mutable {
            fn(detail::FromConsoleValue<T>(v));
        };
    }
    return engine::ConsoleEntry::View(
        std::move(name), Category(), sortPriority,
        [get = std::move(getter)]() mutable { return engine::Value(get()); }, std::move(set));
}

template <class TModuleDebugger, class TModule, class TModuleConfig>
template <class Getter, class Setter>
void ModuleDebugger<TModuleDebugger, TModule, TModuleConfig>::AddRequiredView(std::string name,
                                                                              Getter getter,
                                                                              Setter setter,
                                                                              int sortPriority) {
    engine::DebugConsole::AddEntry(
        MakeView(std::move(name), std::move(getter), std::move(setter), sortPriority));
}

template <class TModuleDebugger, class TModule, class TModuleConfig>
void ModuleDebugger<TModuleDebugger, TModule, TModuleConfig>::AddRequiredButton(std::string name,
                                                                                Action action,
                                                                                int sortPriority) {
    engine::DebugConsole::AddEntry(
        engine::ConsoleEntry::Button(std::move(name), Category(), sortPriority, std::move(action)));
}

template <class TModuleDebugger, class TModule, class TModuleConfig>
template <class Getter, class Setter>
void ModuleDebugger<TModuleDebugger, TModule, TModuleConfig>::AddOptionalView(std::string name,
                                                                              Getter getter,
                                                                              Setter setter,
                                                                              int sortPriority) {
    _optionalContainer->Add(
        MakeView(std::move(name), std::move(getter), std::move(setter), sortPriority));
}

template <class TModuleDebugger, class TModule, class TModuleConfig>
void ModuleDebugger<TModuleDebugger, TModule, TModuleConfig>::AddOptionalButton(std::string name,
                                                                                Action action,
                                                                                int sortPriority) {
    AddButton(_optionalContainer, std::move(name), std::move(action), sortPriority);
}

template <class TModuleDebugger, class TModule, class TModuleConfig>
void ModuleDebugger<TModuleDebugger, TModule, TModuleConfig>::AddButton(const Container& container,
                                                                        std::string name,
                                                                        Action action,
                                                                        int sortPriority) {
    if (!container) return;
    container->Add(
        engine::ConsoleEntry::Button(std::move(name), Category(), sortPriority, std::move(action)));
}

template <class TModuleDebugger, class TModule, class TModuleConfig>
void ModuleDebugger<TModuleDebugger, TModule, TModuleConfig>::ExpandOptions() {
    engine::DebugConsole::AddContainer(_optionalContainer);
    engine::DebugConsole::RemoveContainer(_addOptionalContainer);
}

template <class TModuleDebugger, class TModule, class TModuleConfig>
void ModuleDebugger<TModuleDebugger, TModule, TModuleConfig>::CollapseOptions() {
    engine::DebugConsole::RemoveContainer(_optionalContainer);
    engine::DebugConsole::AddContainer(_addOptionalContainer);
}

template <class TModuleDebugger, class TModule, class TModuleConfig>
void ModuleDebugger<TModuleDebugger, TModule, TModuleConfig>::RefreshOptionalContainer() {
    // Before the build the group lacks its "CollapseOptions" head; refilling
    // it then would put the optional entries ahead of it, and twice.
    if (!_initialized) return;
    while (_optionalContainer->Entries().size() > 1) _optionalContainer->RemoveAt(1);
    CollapseOptions();
    InitializeOptionalParameters();
}

}  // namespace QuorvaleGames::Rigwright
