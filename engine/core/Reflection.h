#pragma once
// Reflection by description. Each serialisable class has one
// `void Describe(engine::Describer& d)` listing its fields in declaration
// order (`d.Field("speed", speed)`) and its by-name receivers
// (`d.Receiver("Fire", [this] { Fire(); })`). Visitors walk the description to
// read scene data, copy and remap references on Instantiate, and get or set
// fields as boxed values by name. Types register explicitly with a short name
// in a TypeRegistry (see TypeRegistry.h).

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/core/Enum.h"
#include "engine/core/Ref.h"
#include "engine/core/Value.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

class Describer;
class Asset;

/// Attributes a Part puts on a field: a remote-setting key, use-as-default.
struct FieldAttributes {
    std::string remoteKey;
    bool useAsDefault = false;
    bool isStatic = false;
    /// The field follows a remote setting (its key may be blank).
    bool remote = false;
    /// The remote value travels as JSON text parsed into the field.
    bool parseJson = false;
    /// The field holds a secret: its value is never logged or shown.
    bool secret = false;
};

/// A reference field, type-erased.
class RefSlot {
public:
    virtual ~RefSlot() = default;
    [[nodiscard]] virtual std::shared_ptr<Object> Get() const = 0;
    /// False (and nothing set) when the object is not of the field's type.
    virtual bool Set(const std::shared_ptr<Object>& target) = 0;
    /// Whether the field holds a component type (a game object reference then
    /// resolves to that object's first component of the type).
    [[nodiscard]] virtual bool WantsComponent() const = 0;
    [[nodiscard]] virtual bool WantsAsset() const = 0;
    /// For component fields: the first component of the field's type on `go`.
    [[nodiscard]] virtual std::shared_ptr<Object> PickFrom(
        const std::shared_ptr<Object>& go) const = 0;
    [[nodiscard]] virtual const std::type_info& TargetType() const = 0;
};

/// A list field, type-erased.
class ListSlot {
public:
    virtual ~ListSlot() = default;
    [[nodiscard]] virtual std::size_t Size() const = 0;
    virtual void Resize(std::size_t n) = 0;
    virtual void VisitElement(class FieldVisitor& v, std::size_t index) = 0;
};

/// A nested record (struct with its own Describe).
class RecordSlot {
public:
    virtual ~RecordSlot() = default;
    virtual void Describe(Describer& d) = 0;
};

/// One enum field, type-erased.
class EnumSlot {
public:
    virtual ~EnumSlot() = default;
    [[nodiscard]] virtual std::int64_t Get() const = 0;
    virtual void Set(std::int64_t value) = 0;
    /// Number of a member name; nullopt when the name is not a member.
    [[nodiscard]] virtual std::optional<std::int64_t> Parse(std::string_view name) const = 0;
    [[nodiscard]] virtual bool IsMember(std::int64_t value) const = 0;
    [[nodiscard]] virtual Value Boxed() const = 0;
};

/// Receives each described field. Unhandled kinds default to doing nothing.
class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;
    virtual void Bool(std::string_view, bool&, const FieldAttributes&) {}
    virtual void Int(std::string_view, std::int32_t&, const FieldAttributes&) {}
    virtual void Int64(std::string_view, std::int64_t&, const FieldAttributes&) {}
    virtual void Float(std::string_view, float&, const FieldAttributes&) {}
    virtual void Double(std::string_view, double&, const FieldAttributes&) {}
    virtual void String(std::string_view, std::string&, const FieldAttributes&) {}
    virtual void EnumField(std::string_view, EnumSlot&, const FieldAttributes&) {}
    virtual void Vec2(std::string_view, Vector2&, const FieldAttributes&) {}
    virtual void Vec3(std::string_view, Vector3&, const FieldAttributes&) {}
    virtual void Rotation(std::string_view, Quaternion&, const FieldAttributes&) {}
    virtual void ColorField(std::string_view, Color&, const FieldAttributes&) {}
    virtual void Reference(std::string_view, RefSlot&, const FieldAttributes&) {}
    virtual void List(std::string_view, ListSlot&, const FieldAttributes&) {}
    virtual void Record(std::string_view, RecordSlot&, const FieldAttributes&) {}
    /// A by-name receiver; `argument` may be null.
    virtual void ReceiverEntry(std::string_view, const std::function<void(const Value&)>&) {}
};

template <class T, class = void>
struct FieldTraits;  // specialised below for every supported field type

class Describer {
public:
    explicit Describer(FieldVisitor& visitor) : visitor_(visitor) {}

    template <class T>
    Describer& Field(std::string_view name, T& value, const FieldAttributes& attrs = {}) {
        FieldTraits<T>::Visit(visitor_, name, value, attrs);
        return *this;
    }
    /// A receiver callable by name with no argument or one boxed argument.
    template <class F>
    Describer& Receiver(std::string_view name, F&& fn) {
        if constexpr (std::is_invocable_v<F&, const Value&>) {
            visitor_.ReceiverEntry(name, std::function<void(const Value&)>(std::forward<F>(fn)));
        } else {
            visitor_.ReceiverEntry(name, [f = std::forward<F>(fn)](const Value&) mutable { f(); });
        }
        return *this;
    }
    [[nodiscard]] FieldVisitor& Visitor() { return visitor_; }

private:
    FieldVisitor& visitor_;
};

// ---- field traits ---------------------------------------------------------

#define ENGINE_PRIMITIVE_FIELD(Type, Method)                            \
    template <>                                                         \
    struct FieldTraits<Type> {                                          \
        static void Visit(FieldVisitor& v, std::string_view n, Type& x, \
                          const FieldAttributes& a) {                   \
            v.Method(n, x, a);                                          \
        }                                                               \
    };
ENGINE_PRIMITIVE_FIELD(bool, Bool)
ENGINE_PRIMITIVE_FIELD(std::int32_t, Int)
ENGINE_PRIMITIVE_FIELD(std::int64_t, Int64)
ENGINE_PRIMITIVE_FIELD(float, Float)
ENGINE_PRIMITIVE_FIELD(double, Double)
ENGINE_PRIMITIVE_FIELD(std::string, String)
ENGINE_PRIMITIVE_FIELD(Vector2, Vec2)
ENGINE_PRIMITIVE_FIELD(Vector3, Vec3)
ENGINE_PRIMITIVE_FIELD(Quaternion, Rotation)
ENGINE_PRIMITIVE_FIELD(Color, ColorField)
#undef ENGINE_PRIMITIVE_FIELD

template <class E>
struct FieldTraits<E, std::enable_if_t<std::is_enum_v<E>>> {
    struct Slot final : EnumSlot {
        explicit Slot(E& e) : ref(e) {}
        E& ref;
        std::int64_t Get() const override { return static_cast<std::int64_t>(ref); }
        void Set(std::int64_t value) override { ref = static_cast<E>(value); }
        std::optional<std::int64_t> Parse(std::string_view name) const override {
            if constexpr (NamedEnum<E>) {
                E e{};
                if (EnumTryParse<E>(name, e)) return static_cast<std::int64_t>(e);
            }
            return std::nullopt;
        }
        bool IsMember(std::int64_t value) const override {
            if constexpr (NamedEnum<E>) {
                for (const auto& entry : EnumNames(E{}))
                    if (static_cast<std::int64_t>(entry.value) == value) return true;
                return false;
            } else {
                return true;
            }
        }
        Value Boxed() const override {
            if constexpr (NamedEnum<E>)
                return Value(ref);
            else
                return Value(static_cast<std::int64_t>(ref));
        }
    };
    static void Visit(FieldVisitor& v, std::string_view n, E& x, const FieldAttributes& a) {
        Slot slot(x);
        v.EnumField(n, slot, a);
    }
};

template <class T>
struct FieldTraits<Ref<T>> {
    struct Slot final : RefSlot {
        explicit Slot(Ref<T>& r) : ref(r) {}
        Ref<T>& ref;
        std::shared_ptr<Object> Get() const override {
            return std::const_pointer_cast<Object>(
                std::static_pointer_cast<const Object>(ref.shared()));
        }
        bool Set(const std::shared_ptr<Object>& target) override {
            if (!target) {
                ref.Reset();
                return true;
            }
            auto typed = std::dynamic_pointer_cast<T>(target);
            if (!typed) return false;
            ref = Ref<T>(typed);
            return true;
        }
        bool WantsComponent() const override;
        bool WantsAsset() const override;
        std::shared_ptr<Object> PickFrom(const std::shared_ptr<Object>& go) const override;
        const std::type_info& TargetType() const override { return typeid(T); }
    };
    static void Visit(FieldVisitor& v, std::string_view n, Ref<T>& x, const FieldAttributes& a) {
        Slot slot(x);
        v.Reference(n, slot, a);
    }
};

/// Data assets shared by pointer (configuration assets, data lists).
template <class T>
struct FieldTraits<std::shared_ptr<T>, std::enable_if_t<std::is_base_of_v<Object, T>>> {
    struct Slot final : RefSlot {
        explicit Slot(std::shared_ptr<T>& r) : ref(r) {}
        std::shared_ptr<T>& ref;
        std::shared_ptr<Object> Get() const override {
            return std::const_pointer_cast<Object>(std::static_pointer_cast<const Object>(ref));
        }
        bool Set(const std::shared_ptr<Object>& target) override {
            if (!target) {
                ref.reset();
                return true;
            }
            auto typed = std::dynamic_pointer_cast<T>(target);
            if (!typed) return false;
            ref = typed;
            return true;
        }
        bool WantsComponent() const override { return false; }
        bool WantsAsset() const override { return true; }
        std::shared_ptr<Object> PickFrom(const std::shared_ptr<Object>& go) const override {
            return go;
        }
        const std::type_info& TargetType() const override { return typeid(T); }
    };
    static void Visit(FieldVisitor& v, std::string_view n, std::shared_ptr<T>& x,
                      const FieldAttributes& a) {
        Slot slot(x);
        v.Reference(n, slot, a);
    }
};

template <class T>
struct FieldTraits<std::vector<T>> {
    struct Slot final : ListSlot {
        explicit Slot(std::vector<T>& l) : list(l) {}
        std::vector<T>& list;
        std::size_t Size() const override { return list.size(); }
        void Resize(std::size_t n) override { list.resize(n); }
        void VisitElement(FieldVisitor& v, std::size_t i) override {
            if constexpr (std::is_same_v<T, bool>) {
                bool b = list[i];
                FieldTraits<bool>::Visit(v, "", b, {});
                list[i] = b;
            } else {
                FieldTraits<T>::Visit(v, "", list[i], {});
            }
        }
    };
    static void Visit(FieldVisitor& v, std::string_view n, std::vector<T>& x,
                      const FieldAttributes& a) {
        Slot slot(x);
        v.List(n, slot, a);
    }
};

/// Plain records: any class with `void Describe(Describer&)` that is not an engine object.
template <class T>
struct FieldTraits<
    T,
    std::enable_if_t<
        !std::is_base_of_v<Object, T> &&
        std::is_same_v<decltype(std::declval<T&>().Describe(std::declval<Describer&>())), void>>> {
    struct Slot final : RecordSlot {
        explicit Slot(T& r) : record(r) {}
        T& record;
        void Describe(Describer& d) override { record.Describe(d); }
    };
    static void Visit(FieldVisitor& v, std::string_view n, T& x, const FieldAttributes& a) {
        Slot slot(x);
        v.Record(n, slot, a);
    }
};

// ---- boxed access by name ---------------------------------------------------

/// Something that can describe itself (components, assets, records).
template <class T>
concept Describable = requires(T& t, Describer& d) {
    t.Describe(d);
};

/// Names of the described fields with their attributes, in order.
struct FieldInfo {
    std::string name;
    std::string kind;  // "bool", "int", "float", "string", "enum", "ref", "list", ...
    FieldAttributes attributes;
};
std::vector<FieldInfo> ListFields(const std::function<void(Describer&)>& describe);
/// Boxed value of a field; nullopt when there is no such field or it is not a scalar.
std::optional<Value> GetField(const std::function<void(Describer&)>& describe,
                              std::string_view name);
/// Sets a scalar field from a boxed value, converting numbers as C# would
/// (int to float, and so on). False when there is no such field or the value does not fit.
bool SetField(const std::function<void(Describer&)>& describe, std::string_view name,
              const Value& value);
/// Empties every described reference to a scene object or component (assets
/// stay), in nested records and lists too. A component that refers to its own
/// object or an ancestor calls it from OnDestroy, so the pair can be freed.
void ClearReferences(const std::function<void(Describer&)>& describe);
/// Calls a described receiver; false when there is none of that name.
bool CallReceiver(const std::function<void(Describer&)>& describe, std::string_view name,
                  const Value& argument);
/// Whether objects of dynamic type `type` have a receiver `name`. A class's
/// receivers are fixed by its Describe (constant names, never conditional),
/// so they are listed once per type, on the first ask. Main thread only.
[[nodiscard]] bool HasReceiver(const std::type_info& type,
                               const std::function<void(Describer&)>& describe,
                               std::string_view name);

template <Describable T>
std::function<void(Describer&)> DescribeOf(T& object) {
    return [&object](Describer& d) { object.Describe(d); };
}

/// CallReceiver on `object`, skipping the walk of its fields when its type
/// has no receiver of that name.
template <Describable T>
bool CallReceiverOf(T& object, std::string_view name, const Value& argument) {
    const auto describe = DescribeOf(object);
    return HasReceiver(typeid(object), describe, name) && CallReceiver(describe, name, argument);
}

}  // namespace engine
