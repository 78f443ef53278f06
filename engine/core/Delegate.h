#pragma once
// Delegates with identity, standing in for C# delegates. A member handler's
// identity is (object, member function), so a freshly made handler of the same
// object and method equals an earlier one and can unsubscribe it; a lambda's
// identity is a unique id shared by its copies. Member handlers on objects
// owned by std::shared_ptr (engine objects, models) keep their target alive,
// as a C# delegate does.

#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>

namespace engine {

struct DelegateIdentity {
    const void* object = nullptr;
    std::array<unsigned char, 2 * sizeof(void*)> method{};
    std::uint64_t lambdaId = 0;

    bool operator==(const DelegateIdentity&) const = default;
    [[nodiscard]] std::size_t Hash() const;
    [[nodiscard]] static std::uint64_t NextLambdaId();
};

template <class Sig>
class Delegate;

template <class R, class... A>
class Delegate<R(A...)> {
public:
    Delegate() = default;
    Delegate(std::nullptr_t) {}

    /// A lambda or other callable: a new identity, shared by copies of this delegate.
    template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, Delegate> &&
                                                std::is_invocable_r_v<R, F&, A...>>>
    Delegate(F&& f) : fn_(std::forward<F>(f)) {
        id_.lambdaId = DelegateIdentity::NextLambdaId();
    }

    /// A member handler. When C is owned by a shared_ptr the delegate keeps it alive.
    template <class C, class M>
    Delegate(C* object, M method) {
        static_assert(std::is_member_function_pointer_v<M>);
        id_.object = static_cast<const void*>(object);
        static_assert(sizeof(M) <= sizeof(id_.method));
        std::memcpy(id_.method.data(), &method, sizeof(M));
        if constexpr (requires { object->weak_from_this(); }) {
            if (auto owner = object->weak_from_this().lock()) {
                keepAlive_ = owner;
                fn_ = [object, method](A... args) -> R {
                    return (object->*method)(std::forward<A>(args)...);
                };
                return;
            }
        }
        fn_ = [object, method](A... args) -> R {
            return (object->*method)(std::forward<A>(args)...);
        };
    }

    R operator()(A... args) const { return fn_(std::forward<A>(args)...); }
    explicit operator bool() const { return static_cast<bool>(fn_); }

    bool operator==(const Delegate& other) const {
        return static_cast<bool>(fn_) == static_cast<bool>(other.fn_) && id_ == other.id_;
    }
    bool operator==(std::nullptr_t) const { return !fn_; }
    [[nodiscard]] const DelegateIdentity& Identity() const { return id_; }
    [[nodiscard]] std::size_t Hash() const { return id_.Hash(); }

private:
    std::function<R(A...)> fn_;
    DelegateIdentity id_;
    std::shared_ptr<const void> keepAlive_;
};

/// Makes a member handler: `engine::Bind(this, &Foo::OnChanged)`.
template <class Sig, class C, class M>
Delegate<Sig> Bind(C* object, M method) {
    return Delegate<Sig>(object, method);
}

}  // namespace engine

template <class Sig>
struct std::hash<engine::Delegate<Sig>> {
    std::size_t operator()(const engine::Delegate<Sig>& d) const { return d.Hash(); }
};
