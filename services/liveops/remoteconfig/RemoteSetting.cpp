/*
 * Lists the remote-marked fields of an asset and reads or writes one of them as a boxed value.
 * RemoteFields makes the RemoteField entries that ExtractValue and Assign take. Both of those run
 * a FieldAccess visitor through the asset's own Describe; the visitor acts on the field with the
 * matching name and passes over the rest. A JSON field travels as text: JsonWriteVisitor builds it
 * on a read, and on an assignment the text is parsed and handed to the engine's JSON reader.
 */
#include "services/liveops/remoteconfig/RemoteSetting.h"

#include <utility>

#include <nlohmann/json.hpp>

#include "engine/core/Exceptions.h"
#include "engine/core/JsonFields.h"

namespace QuorvaleGames::SkyvaneModule {
namespace {

bool Blank(std::string_view text) {
    return text.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

// The JSON mark wins over the kind, so an "int" field marked Parser::JSON gives Json, not Int32. A
// kind that is not listed falls through to String.
RemoteValueType TypeOfKind(const std::string& kind, bool json) {
    if (json) return RemoteValueType::Json;
    if (kind == "bool") return RemoteValueType::Bool;
    if (kind == "int") return RemoteValueType::Int32;
    if (kind == "long") return RemoteValueType::Int64;
    if (kind == "float") return RemoteValueType::Float;
    if (kind == "double") return RemoteValueType::Double;
    if (kind == "enum") return RemoteValueType::Enum;
    return RemoteValueType::String;
}

/// Writes the scalar fields of a record as a JSON object.
class JsonWriteVisitor final : public engine::FieldVisitor {
public:
    // The ordered form keeps members in the order they were visited, so the text follows the
    // record's Describe instead of being sorted by name.
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    void Bool(std::string_view n, bool& v, const engine::FieldAttributes&) override { Put(n, v); }
    void Int(std::string_view n, std::int32_t& v, const engine::FieldAttributes&) override {
        Put(n, v);
    }
    void Int64(std::string_view n, std::int64_t& v, const engine::FieldAttributes&) override {
        Put(n, v);
    }
    void Float(std::string_view n, float& v, const engine::FieldAttributes&) override { Put(n, v); }
    void Double(std::string_view n, double& v, const engine::FieldAttributes&) override {
        Put(n, v);
    }
    void String(std::string_view n, std::string& v, const engine::FieldAttributes&) override {
        Put(n, v);
    }
    void EnumField(std::string_view n, engine::EnumSlot& s,
                   const engine::FieldAttributes&) override {
        Put(n, s.Get());
    }
    void Record(std::string_view n, engine::RecordSlot& slot,
                const engine::FieldAttributes&) override {
        // A nested record gets a visitor of its own, so its members land in a separate object, as
        // in {"a":{"b":1}}, instead of mixing with the outer ones.
        JsonWriteVisitor inner;
        engine::Describer d(inner);
        slot.Describe(d);
        out[std::string(n)] = inner.out;
    }
    void List(std::string_view n, engine::ListSlot& slot, const engine::FieldAttributes&) override {
        out[std::string(n)] = Elements(slot);
    }

    /// A list's elements as a JSON array (an element has no name of its own).
    static nlohmann::ordered_json Elements(engine::ListSlot& slot) {
        auto items = nlohmann::ordered_json::array();
        for (std::size_t i = 0; i < slot.Size(); ++i) {
            // Each element needs a fresh visitor because it is written without a name: for the
            // list 3, 5 each visitor holds one unnamed member, whose value is moved up into the
            // array [3,5].
            JsonWriteVisitor element;
            slot.VisitElement(element, i);
            items.push_back(element.out[""]);
        }
        return items;
    }

private:
    template <class T>
    void Put(std::string_view n, const T& v) {
        out[std::string(n)] = v;
    }
};

/// Reads or writes one named field as a boxed value.
class FieldAccess final : public engine::FieldVisitor {
public:
    // A null `assign` selects reading into `got`; otherwise the matching field is overwritten. The
    // name and the value are only referred to, so both must outlive the visitor.
    FieldAccess(std::string_view name, const engine::Value* assign, bool json)
        : name_(name), assign_(assign), json_(json) {}

    engine::Value got;
    bool found = false;

    void Bool(std::string_view n, bool& v, const engine::FieldAttributes&) override { Plain(n, v); }
    void Int(std::string_view n, std::int32_t& v, const engine::FieldAttributes&) override {
        Plain(n, v);
    }
    void Int64(std::string_view n, std::int64_t& v, const engine::FieldAttributes&) override {
        Plain(n, v);
    }
    void Float(std::string_view n, float& v, const engine::FieldAttributes&) override {
        Plain(n, v);
    }
    void Double(std::string_view n, double& v, const engine::FieldAttributes&) override {
        Plain(n, v);
    }
    void String(std::string_view n, std::string& v, const engine::FieldAttributes&) override {
        Plain(n, v);
    }
    void EnumField(std::string_view n, engine::EnumSlot& slot,
                   const engine::FieldAttributes&) override {
        if (n != name_) return;
        found = true;
        if (!assign_) {
            got = engine::Value(static_cast<std::int32_t>(slot.Get()));
            return;
        }
        // A bool, a text or a floating value is refused here, before the slot is touched; the
        // three integer kinds listed all pass and are widened to 64 bits.
        const auto kind = assign_->Kind();
        if (kind != engine::ValueKind::Int32 && kind != engine::ValueKind::Int64 &&
            kind != engine::ValueKind::UInt64)
            throw engine::InvalidCastException("Specified cast is not valid.");
        slot.Set(assign_->AsInt64());
    }
    void Record(std::string_view n, engine::RecordSlot& slot,
                const engine::FieldAttributes&) override {
        // A record without the JSON mark is passed over in silence: a read leaves `got` null and
        // an assignment changes nothing.
        if (n != name_ || !json_) return;
        found = true;
        if (!assign_) {
            JsonWriteVisitor writer;
            engine::Describer d(writer);
            slot.Describe(d);
            got = engine::Value(writer.out.dump());
            return;
        }
        // Text that does not parse, or parses to something other than an object, throws before the
        // record is touched.
        const auto parsed = Parsed(assign_->Get<std::string>());
        if (!parsed.is_object()) throw engine::FormatException("The JSON text is not an object.");
        engine::ReadFields([&slot](engine::Describer& d) { slot.Describe(d); }, parsed,
                           std::string(name_), {});
    }
    void List(std::string_view n, engine::ListSlot& slot,
              const engine::FieldAttributes& attributes) override {
        if (n != name_ || !json_) return;
        found = true;
        if (!assign_) {
            got = engine::Value(JsonWriteVisitor::Elements(slot).dump());
            return;
        }
        const auto parsed = Parsed(assign_->Get<std::string>());
        // For example, [1,2] goes on to the reader, while {} is valid JSON but throws here with
        // the old list still in place.
        if (!parsed.is_array()) throw engine::FormatException("The JSON text is not a list.");
        // The array itself stands in for the unnamed member the reader looks up.
        engine::JsonReadVisitor reader(parsed, std::string(name_), {});
        reader.List("", slot, attributes);
    }

private:
    static nlohmann::json Parsed(const std::string& text) {
        try {
            return nlohmann::json::parse(text);
        } catch (const std::exception& e) {
            // Parse errors are rethrown as FormatException because Skyvane tells them apart by
            // type: it logs them and keeps the cached text, while another exception during binding
            // makes it replace the cached value.
            throw engine::FormatException(e.what());
        }
    }
    template <class T>
    void Plain(std::string_view n, T& v) {
        if (n != name_) return;
        found = true;
        if (!assign_) {
            got = engine::Value(v);
            return;
        }
        v = assign_->Get<T>();  // exact kind, as a reflected assignment requires
    }

    std::string_view name_;
    const engine::Value* assign_;
    bool json_;
};

}  // namespace

engine::FieldAttributes RemoteSetting(std::string name, bool useAsDefault, Parser parser) {
    engine::FieldAttributes attributes;
    attributes.remoteKey = std::move(name);
    attributes.useAsDefault = useAsDefault;
    // RemoteFields selects fields by this flag, not by the key, so a field marked with a blank key
    // is still bound.
    attributes.remote = true;
    attributes.parseJson = parser == Parser::JSON;
    return attributes;
}

engine::FieldAttributes SecretRemoteSetting(std::string name, bool useAsDefault) {
    // The parser stays at its default, None, so a field marked this way is not treated as JSON.
    auto attributes = RemoteSetting(std::move(name), useAsDefault);
    attributes.secret = true;
    return attributes;
}

std::string SkyvaneUtility::GetCacheId(std::string_view key, const engine::Asset& asset,
                                       std::string_view field) {
    // A blank key on field "price" of an asset named "Shop" gives "Shop_price". A key that is not
    // blank is used unchanged, so fields with the same key share one cache entry, even across
    // assets.
    if (!Blank(key)) return std::string(key);
    return asset.name() + "_" + std::string(field);
}

engine::Value SkyvaneUtility::ExtractValue(const RemoteField& field) {
    FieldAccess access(field.field, nullptr, field.json());
    engine::Describer d(access);
    field.asset->Describe(d);
    if (field.type == RemoteValueType::String && access.got.IsNull()) return engine::Value("");
    return access.got;
}

void SkyvaneUtility::Assign(const RemoteField& field, const engine::Value& value) {
    // The visitor keeps a pointer to `value`, which is enough because the whole walk ends within
    // this call. A name that matches no field changes nothing and raises no error.
    FieldAccess access(field.field, &value, field.json());
    engine::Describer d(access);
    field.asset->Describe(d);
}

std::vector<RemoteField> SkyvaneUtility::RemoteFields(const std::shared_ptr<engine::Asset>& asset) {
    std::vector<RemoteField> fields;
    for (auto& info : engine::ListFields(engine::DescribeOf(*asset))) {
        if (!info.attributes.remote) continue;
        const auto type = TypeOfKind(info.kind, info.attributes.parseJson);
        // Each entry shares ownership of the asset, so the asset stays alive as long as the entry
        // does.
        fields.push_back({asset, info.name, info.attributes, type});
    }
    return fields;
}

std::string SkyvaneUtility::Shown(const engine::Value& value, bool secret) {
    if (secret) return "***";
    return value.ToString();
}

}  // namespace QuorvaleGames::SkyvaneModule
