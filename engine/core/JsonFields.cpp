/*
 * Fills described fields from parsed JSON and turns a JSON file into such a value. ReadFields
 * wraps a visitor in a Describer, through which the caller's function names its fields to the
 * visitor's typed methods. These look up their value with Member: an absent one leaves the
 * variable as it was, without a warning, while Bad reports values that do not fit. List and Record
 * read nested data through further visitors with a longer path, so warnings point at the exact
 * place.
 */
#include "engine/core/JsonFields.h"

#include <fstream>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace engine {

using nlohmann::json;

// The JSON is held by reference, so it must outlive the visitor.
JsonReadVisitor::JsonReadVisitor(const json& object, std::string where, RefResolver resolver)
    : object_(object), where_(std::move(where)), resolver_(std::move(resolver)) {}

const json* JsonReadVisitor::Member(std::string_view name) const {
    if (name.empty()) return &object_;  // list element
    // A non-object has no members, so its fields count as absent. A member holding null is found,
    // however, and each typed method decides what null means.
    if (!object_.is_object()) return nullptr;
    auto it = object_.find(name);
    return it == object_.end() ? nullptr : &*it;
}

void JsonReadVisitor::Bad(std::string_view name, std::string_view expected) const {
    // A list element has no name of its own: `where_` ends with its index.
    const std::string what = name.empty() ? where_ : where_ + ": field '" + std::string(name) + "'";
    // With where_ "door" and name "hp" this gives "door: field 'hp' is not an integer; keeping its
    // default."
    LogWarning(what + " is not " + std::string(expected) + "; keeping its default.");
}

void JsonReadVisitor::Bool(std::string_view name, bool& v, const FieldAttributes&) {
    const json* j = Member(name);
    if (!j) return;
    // Whole numbers are accepted too: 0 is false and 2 is true. A number written as 1.0 is parsed
    // as floating point and is refused.
    if (j->is_boolean())
        v = j->get<bool>();
    else if (j->is_number_integer())
        v = j->get<std::int64_t>() != 0;
    else
        Bad(name, "a boolean");
}

void JsonReadVisitor::Int(std::string_view name, std::int32_t& v, const FieldAttributes&) {
    const json* j = Member(name);
    if (!j) return;
    if (j->is_number_integer()) {
        const auto x = j->get<std::int64_t>();
        // The range is tested on the 64-bit value, before narrowing. 3000000000 is above
        // 2147483647, so it is reported and the field stays as it was instead of taking a wrapped
        // number.
        if (x < std::numeric_limits<std::int32_t>::min() ||
            x > std::numeric_limits<std::int32_t>::max())
            return Bad(name, "a 32-bit integer");
        v = static_cast<std::int32_t>(x);
    } else if (j->is_boolean()) {
        v = j->get<bool>() ? 1 : 0;
    } else {
        Bad(name, "an integer");
    }
}

void JsonReadVisitor::Int64(std::string_view name, std::int64_t& v, const FieldAttributes&) {
    const json* j = Member(name);
    if (!j) return;
    if (j->is_number_integer())
        v = j->get<std::int64_t>();
    else
        Bad(name, "an integer");
}

void JsonReadVisitor::Float(std::string_view name, float& v, const FieldAttributes&) {
    const json* j = Member(name);
    if (!j) return;
    if (j->is_number())
        v = j->get<float>();
    else
        Bad(name, "a number");
}

void JsonReadVisitor::Double(std::string_view name, double& v, const FieldAttributes&) {
    const json* j = Member(name);
    if (!j) return;
    if (j->is_number())
        v = j->get<double>();
    else
        Bad(name, "a number");
}

void JsonReadVisitor::String(std::string_view name, std::string& v, const FieldAttributes&) {
    const json* j = Member(name);
    if (!j) return;
    // Null empties the string, whereas an absent member keeps the default.
    if (j->is_string())
        v = j->get<std::string>();
    else if (j->is_null())
        v.clear();
    else
        Bad(name, "a string");
}

void JsonReadVisitor::EnumField(std::string_view name, EnumSlot& slot, const FieldAttributes&) {
    const json* j = Member(name);
    if (!j) return;
    if (j->is_number_integer()) {
        const auto x = j->get<std::int64_t>();
        // The slot confirms the number first, so one outside the enumeration is never stored.
        if (slot.IsMember(x))
            slot.Set(x);
        else
            Bad(name, "a member of its enumeration");
    } else if (j->is_string()) {
        if (auto x = slot.Parse(j->get<std::string>()))
            slot.Set(*x);
        else
            Bad(name, "a member name of its enumeration");
    } else {
        Bad(name, "an enumeration value");
    }
}

namespace {
// Reads one number per key, from an array in key order or from an object by name. An array must
// have exactly as many elements as there are keys. An object may omit keys, and their places in
// out keep what the caller put there. A failure can leave out partly overwritten, so callers pass
// a temporary and copy it only on success.
bool ReadFloats(const json& j, std::initializer_list<const char*> keys, float* out) {
    std::size_t i = 0;
    if (j.is_array()) {
        if (j.size() != keys.size()) return false;
        for (const auto& e : j) {
            if (!e.is_number()) return false;
            out[i++] = e.get<float>();
        }
        return true;
    }
    if (!j.is_object()) return false;
    for (const char* k : keys) {
        auto it = j.find(k);
        if (it != j.end()) {
            if (!it->is_number()) return false;
            out[i] = it->get<float>();
        }
        // Advances for a missing key as well, to keep each number in its key's place.
        ++i;
    }
    return true;
}
}  // namespace

void JsonReadVisitor::Vec2(std::string_view name, Vector2& v, const FieldAttributes&) {
    const json* j = Member(name);
    if (!j) return;
    float f[2] = {v.x, v.y};
    if (ReadFloats(*j, {"x", "y"}, f))
        v = Vector2{f[0], f[1]};
    else
        Bad(name, "a 2D vector");
}

void JsonReadVisitor::Vec3(std::string_view name, Vector3& v, const FieldAttributes&) {
    const json* j = Member(name);
    if (!j) return;
    // Preloaded with the current vector: for (1, 2, 3), the object {"y": 5} gives (1, 5, 3).
    float f[3] = {v.x, v.y, v.z};
    if (ReadFloats(*j, {"x", "y", "z"}, f))
        v = Vector3{f[0], f[1], f[2]};
    else
        Bad(name, "a 3D vector");
}

void JsonReadVisitor::Rotation(std::string_view name, Quaternion& v, const FieldAttributes&) {
    const json* j = Member(name);
    if (!j) return;
    if (j->is_object() && j->contains("euler")) {
        // Omitted angles are zero, not taken from the current rotation: {"euler": {"y": 90}} gives
        // Euler(0, 90, 0).
        float e[3] = {0, 0, 0};
        if (ReadFloats((*j)["euler"], {"x", "y", "z"}, e))
            v = Quaternion::Euler(e[0], e[1], e[2]);
        else
            Bad(name, "Euler angles");
        return;
    }
    float f[4] = {v.x, v.y, v.z, v.w};
    // Normalised because the numbers given need not form a unit quaternion. Over (0, 0, 0, 1),
    // {"w": 2} reads as (0, 0, 0, 2) and is scaled back to (0, 0, 0, 1).
    if (ReadFloats(*j, {"x", "y", "z", "w"}, f))
        v = Quaternion{f[0], f[1], f[2], f[3]}.normalized();
    else
        Bad(name, "a rotation");
}

void JsonReadVisitor::ColorField(std::string_view name, Color& v, const FieldAttributes&) {
    const json* j = Member(name);
    if (!j) return;
    if (j->is_string()) {
        const auto s = j->get<std::string>();
        // The lengths are '#' plus six digits, or plus eight when alpha is given.
        if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
            try {
                const auto bits = std::stoul(s.substr(1), nullptr, 16);
                const bool hasAlpha = s.size() == 9;
                const auto byte = [&](int shift) {
                    return static_cast<float>((bits >> shift) & 0xFF) / 255.0f;
                };
                // Alpha, when present, is the lowest byte, which moves the other channels up by
                // eight bits. "#FF8000" gives red 255/255 = 1, green 128/255, about 0.5, blue 0
                // and alpha 1.
                v = hasAlpha ? Color{byte(24), byte(16), byte(8), byte(0)}
                             : Color{byte(16), byte(8), byte(0), 1.0f};
                return;
            } catch (const std::exception&) {
            }
        }
        return Bad(name, "a colour");
    }
    float f[4] = {v.r, v.g, v.b, v.a};
    if (j->is_array() && j->size() == 3) {
        // ReadFloats wants four elements, so an opaque alpha is added to a copy: [1, 0, 0] becomes
        // (1, 0, 0, 1).
        json with = *j;
        with.push_back(1.0);
        if (ReadFloats(with, {"r", "g", "b", "a"}, f)) v = Color{f[0], f[1], f[2], f[3]};
        return;
    }
    // An object without "a" keeps the field's current alpha, unlike the three-element array.
    if (ReadFloats(*j, {"r", "g", "b", "a"}, f))
        v = Color{f[0], f[1], f[2], f[3]};
    else
        Bad(name, "a colour");
}

void JsonReadVisitor::Reference(std::string_view name, RefSlot& slot, const FieldAttributes&) {
    const json* j = Member(name);
    if (!j) return;
    // Null is a valid value that clears the reference, so it does not go to the resolver.
    if (j->is_null()) {
        slot.Set(nullptr);
        return;
    }
    // Calling an empty std::function would throw. Without a resolver the reference is reported as
    // unresolvable instead.
    std::shared_ptr<Object> target = resolver_ ? resolver_(*j, slot) : nullptr;
    if (!target) return Bad(name, "a resolvable reference");
    if (!slot.Set(target)) Bad(name, "a reference of the field's type");
}

void JsonReadVisitor::List(std::string_view name, ListSlot& slot, const FieldAttributes&) {
    const json* j = Member(name);
    if (!j) return;
    if (!j->is_array()) return Bad(name, "a list");
    // The list takes the length of the JSON array, so an empty array empties it. A value that is
    // not an array has already returned, leaving the list alone.
    slot.Resize(j->size());
    for (std::size_t i = 0; i < j->size(); ++i) {
        // The path gains the field name and a zero-based index: the third element of "items" under
        // "door" is "door.items[2]".
        JsonReadVisitor element(
            (*j)[i], where_ + "." + std::string(name) + "[" + std::to_string(i) + "]", resolver_);
        slot.VisitElement(element, i);
    }
}

void JsonReadVisitor::Record(std::string_view name, RecordSlot& slot, const FieldAttributes&) {
    const json* j = Member(name);
    if (!j) return;
    if (!j->is_object()) return Bad(name, "a record");
    JsonReadVisitor inner(*j, where_ + "." + std::string(name), resolver_);
    Describer d(inner);
    // Runs the record's own description against the nested object. Fields missing there keep their
    // values, so a partial record changes only what it names.
    slot.Describe(d);
}

void ReadFields(const std::function<void(Describer&)>& describe, const json& object,
                const std::string& where, const RefResolver& resolver) {
    JsonReadVisitor visitor(object, where, resolver);
    Describer d(visitor);
    describe(d);
}

std::optional<json> ReadJsonFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened gives nullopt with no log entry. Parse failures are logged
    // below.
    if (!in) return std::nullopt;
    try {
        // The last two arguments make the parser throw on malformed text, which the catch relies
        // on, and accept comments in the file.
        return json::parse(in, nullptr, true, true);
    } catch (const std::exception& e) {
        LogError("Could not read '" + path.string() + "': " + e.what());
        return std::nullopt;
    }
}

}  // namespace engine
