#pragma once
// Remote-setting marks on configuration fields and the field access the
// remote-settings module binds with. A configuration marks a field in its
// Describe: `d.Field("forceUpdate", forceUpdate, RemoteSetting("forceUpdate", true))`.
// Cache ids and stored forms follow the module's rules (SkyvaneUtility).

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Asset.h"
#include "engine/core/Reflection.h"
#include "engine/core/Value.h"

namespace QuorvaleGames::SkyvaneModule {

/// How a remote value reaches the field.
enum class Parser { None = 0, JSON = 1 };

/// The mark of a remote-bound field: remote key, use-as-default, parser.
[[nodiscard]] engine::FieldAttributes RemoteSetting(std::string name, bool useAsDefault = false,
                                                    Parser parser = Parser::None);
/// As RemoteSetting, for a field holding a secret: bound the same way, its
/// value is never written to a log line or shown on the debug page.
[[nodiscard]] engine::FieldAttributes SecretRemoteSetting(std::string name,
                                                          bool useAsDefault = false);

/// The type a provider converts a remote value to.
enum class RemoteValueType { Bool, Int32, Int64, Float, Double, String, Enum, Json };

/// One bound field of one asset.
struct RemoteField {
    std::shared_ptr<engine::Asset> asset;
    std::string field;
    engine::FieldAttributes attributes;
    RemoteValueType type = RemoteValueType::String;

    [[nodiscard]] const std::string& key() const { return attributes.remoteKey; }
    [[nodiscard]] bool json() const { return attributes.parseJson; }
};

class SkyvaneUtility {
public:
    /// The key when it is not blank, else the asset's name, "_" and the field name.
    [[nodiscard]] static std::string GetCacheId(std::string_view key, const engine::Asset& asset,
                                                std::string_view field);
    /// The field's stored form: an enum as int32, a JSON field as its JSON
    /// text, a null text as "", anything else as it is.
    [[nodiscard]] static engine::Value ExtractValue(const RemoteField& field);
    /// Assigns `value` of exactly the field's kind (an enum from an integer,
    /// a JSON field from its text). Throws engine::InvalidCastException for a
    /// value of another kind and engine::FormatException for bad JSON.
    static void Assign(const RemoteField& field, const engine::Value& value);
    /// The remote fields of `asset`, in declaration order.
    [[nodiscard]] static std::vector<RemoteField> RemoteFields(
        const std::shared_ptr<engine::Asset>& asset);
    /// A value as a log line shows it: "***" for a secret field.
    [[nodiscard]] static std::string Shown(const engine::Value& value, bool secret);
};

}  // namespace QuorvaleGames::SkyvaneModule
