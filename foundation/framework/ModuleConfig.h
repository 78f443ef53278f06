#pragma once
// Base of every module's configuration asset (module name + "Config"), loaded
// from "Config/" + its short type name. Each configuration stores Enabled as
// a serialised field and answers a fixed InternetRequired.

#include "engine/core/Asset.h"

namespace QuorvaleGames::Rigwright {

class ModuleConfig : public engine::Asset {
public:
    /// The module's load hook starts the module by itself.
    bool AutoInitialize = false;

    [[nodiscard]] virtual bool Enabled() const = 0;
    virtual void SetEnabled(bool enabled) = 0;
    [[nodiscard]] virtual bool InternetRequired() const = 0;

    /// Subclasses describe this first, then their own fields.
    void Describe(engine::Describer& d) override { d.Field("AutoInitialize", AutoInitialize); }
};

/// The usual configuration: Enabled is the stored "Enabled" field and the
/// module's network need is fixed.
template <bool NeedsInternet>
class StoredModuleConfig : public ModuleConfig {
public:
    [[nodiscard]] bool Enabled() const override { return enabled; }
    void SetEnabled(bool value) override { enabled = value; }
    [[nodiscard]] bool InternetRequired() const override { return NeedsInternet; }
    /// AutoInitialize, then Enabled; subclasses describe this first, then their own fields.
    void Describe(engine::Describer& d) override {
        ModuleConfig::Describe(d);
        d.Field("Enabled", enabled);
    }

    bool enabled = true;
};

}  // namespace QuorvaleGames::Rigwright
