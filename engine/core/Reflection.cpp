#include "engine/core/Reflection.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <typeindex>
#include <unordered_map>

namespace engine {
namespace {

class ListVisitor final : public FieldVisitor {
public:
    std::vector<FieldInfo> fields;
    void Add(std::string_view n, const char* kind, const FieldAttributes& a) {
        fields.push_back({std::string(n), kind, a});
    }
    void Bool(std::string_view n, bool&, const FieldAttributes& a) override { Add(n, "bool", a); }
    void Int(std::string_view n, std::int32_t&, const FieldAttributes& a) override {
        Add(n, "int", a);
    }
    void Int64(std::string_view n, std::int64_t&, const FieldAttributes& a) override {
        Add(n, "long", a);
    }
    void Float(std::string_view n, float&, const FieldAttributes& a) override {
        Add(n, "float", a);
    }
    void Double(std::string_view n, double&, const FieldAttributes& a) override {
        Add(n, "double", a);
    }
    void String(std::string_view n, std::string&, const FieldAttributes& a) override {
        Add(n, "string", a);
    }
    void EnumField(std::string_view n, EnumSlot&, const FieldAttributes& a) override {
        Add(n, "enum", a);
    }
    void Vec2(std::string_view n, Vector2&, const FieldAttributes& a) override {
        Add(n, "Vector2", a);
    }
    void Vec3(std::string_view n, Vector3&, const FieldAttributes& a) override {
        Add(n, "Vector3", a);
    }
    void Rotation(std::string_view n, Quaternion&, const FieldAttributes& a) override {
        Add(n, "Quaternion", a);
    }
    void ColorField(std::string_view n, Color&, const FieldAttributes& a) override {
        Add(n, "Color", a);
    }
    void Reference(std::string_view n, RefSlot&, const FieldAttributes& a) override {
        Add(n, "ref", a);
    }
    void List(std::string_view n, ListSlot&, const FieldAttributes& a) override {
        Add(n, "list", a);
    }
    void Record(std::string_view n, RecordSlot&, const FieldAttributes& a) override {
        Add(n, "record", a);
    }
};

/// Finds one scalar field by name and reads or writes it as a boxed value.
class BoxVisitor final : public FieldVisitor {
public:
    BoxVisitor(std::string_view name, const Value* toSet) : name_(name), toSet_(toSet) {}
    std::optional<Value> got;
    bool found = false;
    bool ok = false;

    void Bool(std::string_view n, bool& v, const FieldAttributes&) override {
        if (!Match(n)) return;
        if (!toSet_) return Got(Value(v));
        if (toSet_->Is<bool>()) Set(v, toSet_->Get<bool>());
    }
    void Int(std::string_view n, std::int32_t& v, const FieldAttributes&) override {
        if (!Match(n)) return;
        if (!toSet_) return Got(Value(v));
        if (auto x = Integer(); x && *x >= std::numeric_limits<std::int32_t>::min() &&
                                *x <= std::numeric_limits<std::int32_t>::max())
            Set(v, static_cast<std::int32_t>(*x));
    }
    void Int64(std::string_view n, std::int64_t& v, const FieldAttributes&) override {
        if (!Match(n)) return;
        if (!toSet_) return Got(Value(v));
        if (auto x = Integer()) Set(v, *x);
    }
    void Float(std::string_view n, float& v, const FieldAttributes&) override {
        if (!Match(n)) return;
        if (!toSet_) return Got(Value(v));
        if (toSet_->IsNumeric()) Set(v, static_cast<float>(toSet_->AsDouble()));
    }
    void Double(std::string_view n, double& v, const FieldAttributes&) override {
        if (!Match(n)) return;
        if (!toSet_) return Got(Value(v));
        if (toSet_->IsNumeric()) Set(v, toSet_->AsDouble());
    }
    void String(std::string_view n, std::string& v, const FieldAttributes&) override {
        if (!Match(n)) return;
        if (!toSet_) return Got(Value(v));
        if (toSet_->Is<std::string>()) Set(v, toSet_->Get<std::string>());
    }
    void EnumField(std::string_view n, EnumSlot& slot, const FieldAttributes&) override {
        if (!Match(n)) return;
        if (!toSet_) return Got(slot.Boxed());
        std::optional<std::int64_t> x;
        if (toSet_->Is<std::string>())
            x = slot.Parse(toSet_->Get<std::string>());
        else
            x = Integer();
        if (x && slot.IsMember(*x)) {
            slot.Set(*x);
            ok = true;
        }
    }

private:
    bool Match(std::string_view n) {
        if (found || n != name_) return false;
        found = true;
        return true;
    }
    void Got(Value v) {
        got = std::move(v);
        ok = true;
    }
    template <class T, class U>
    void Set(T& field, U value) {
        field = static_cast<T>(value);
        ok = true;
    }
    std::optional<std::int64_t> Integer() const {
        switch (toSet_->Kind()) {
            case ValueKind::Int32:
            case ValueKind::Int64:
            case ValueKind::Enum:
                return toSet_->AsInt64();
            case ValueKind::UInt64:
                if (toSet_->Get<std::uint64_t>() <=
                    static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
                    return toSet_->AsInt64();
                return std::nullopt;
            default:
                return std::nullopt;
        }
    }
    std::string_view name_;
    const Value* toSet_;
};

class ReceiverVisitor final : public FieldVisitor {
public:
    ReceiverVisitor(std::string_view name, const Value& arg) : name_(name), arg_(arg) {}
    bool called = false;
    void ReceiverEntry(std::string_view n, const std::function<void(const Value&)>& fn) override {
        if (called || n != name_) return;
        called = true;
        fn(arg_);
    }

private:
    std::string_view name_;
    const Value& arg_;
};

class ReceiverNamesVisitor final : public FieldVisitor {
public:
    std::vector<std::string> names;
    void ReceiverEntry(std::string_view n, const std::function<void(const Value&)>&) override {
        names.emplace_back(n);
    }
};

}  // namespace

namespace {
class ClearVisitor final : public FieldVisitor {
public:
    void Reference(std::string_view, RefSlot& slot, const FieldAttributes&) override {
        if (!slot.WantsAsset()) slot.Set(nullptr);
    }
    void List(std::string_view, ListSlot& slot, const FieldAttributes&) override {
        for (std::size_t i = 0; i < slot.Size(); ++i) slot.VisitElement(*this, i);
    }
    void Record(std::string_view, RecordSlot& slot, const FieldAttributes&) override {
        Describer d(*this);
        slot.Describe(d);
    }
};
}  // namespace

void ClearReferences(const std::function<void(Describer&)>& describe) {
    ClearVisitor visitor;
    Describer d(visitor);
    describe(d);
}

std::vector<FieldInfo> ListFields(const std::function<void(Describer&)>& describe) {
    ListVisitor v;
    Describer d(v);
    describe(d);
    return std::move(v.fields);
}

std::optional<Value> GetField(const std::function<void(Describer&)>& describe,
                              std::string_view name) {
    BoxVisitor v(name, nullptr);
    Describer d(v);
    describe(d);
    return v.got;
}

bool SetField(const std::function<void(Describer&)>& describe, std::string_view name,
              const Value& value) {
    BoxVisitor v(name, &value);
    Describer d(v);
    describe(d);
    return v.ok;
}

bool CallReceiver(const std::function<void(Describer&)>& describe, std::string_view name,
                  const Value& argument) {
    ReceiverVisitor v(name, argument);
    Describer d(v);
    describe(d);
    return v.called;
}

bool HasReceiver(const std::type_info& type, const std::function<void(Describer&)>& describe,
                 std::string_view name) {
    static std::unordered_map<std::type_index, std::vector<std::string>> namesByType;
    auto found = namesByType.find(type);
    if (found == namesByType.end()) {
        ReceiverNamesVisitor v;
        Describer d(v);
        describe(d);
        found = namesByType.emplace(type, std::move(v.names)).first;
    }
    const auto& names = found->second;
    return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace engine
