#pragma once
// Reads described fields from JSON (scene, prefab and asset files). Bad data
// never throws: the field keeps its default and a warning names the file,
// object and field.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Reflection.h"

namespace engine {

/// Resolves a reference value ({"ref": id, ...} or {"asset": path}) for a slot;
/// null when it cannot.
using RefResolver =
    std::function<std::shared_ptr<Object>(const nlohmann::json& value, RefSlot& slot)>;

class JsonReadVisitor final : public FieldVisitor {
public:
    JsonReadVisitor(const nlohmann::json& object, std::string where, RefResolver resolver);

    void Bool(std::string_view name, bool& v, const FieldAttributes&) override;
    void Int(std::string_view name, std::int32_t& v, const FieldAttributes&) override;
    void Int64(std::string_view name, std::int64_t& v, const FieldAttributes&) override;
    void Float(std::string_view name, float& v, const FieldAttributes&) override;
    void Double(std::string_view name, double& v, const FieldAttributes&) override;
    void String(std::string_view name, std::string& v, const FieldAttributes&) override;
    void EnumField(std::string_view name, EnumSlot& slot, const FieldAttributes&) override;
    void Vec2(std::string_view name, Vector2& v, const FieldAttributes&) override;
    void Vec3(std::string_view name, Vector3& v, const FieldAttributes&) override;
    void Rotation(std::string_view name, Quaternion& v, const FieldAttributes&) override;
    void ColorField(std::string_view name, Color& v, const FieldAttributes&) override;
    void Reference(std::string_view name, RefSlot& slot, const FieldAttributes&) override;
    void List(std::string_view name, ListSlot& slot, const FieldAttributes&) override;
    void Record(std::string_view name, RecordSlot& slot, const FieldAttributes&) override;

private:
    /// The JSON for a field: a named member, or the element itself inside lists.
    const nlohmann::json* Member(std::string_view name) const;
    void Bad(std::string_view name, std::string_view expected) const;

    const nlohmann::json& object_;
    std::string where_;
    RefResolver resolver_;
};

/// Reads every described field of `describe` from `object`.
void ReadFields(const std::function<void(Describer&)>& describe, const nlohmann::json& object,
                const std::string& where, const RefResolver& resolver);

/// Parses a JSON file; logs and returns nullopt when unreadable or malformed.
std::optional<nlohmann::json> ReadJsonFile(const std::filesystem::path& path);

}  // namespace engine
