#pragma once
// The logging interface of the foundation. Every module, service, bridge and
// manager writes through a named logger (see LogManager.h) whose level is asked
// at every check, so a disabled level costs one level query and builds no text.
// Logging never throws. Main thread only.

#include <cstddef>
#include <exception>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "engine/core/Value.h"
#include "foundation/runtime/LogLevel.h"

namespace QuorvaleGames::Utilities {

/// A logger's level, asked again at every check.
using LogLevelFunc = std::function<LogLevel()>;

/// The message of an entry: any text or boxable value, turned into text only
/// when the entry is written. A view of the caller's argument: use it as a
/// parameter only, never store it. A null message writes no text.
class LogMessage {
public:
    LogMessage(std::nullptr_t) {}
    LogMessage(const char* text) : kind_(text ? Kind::Text : Kind::None), text_(text ? text : "") {}
    LogMessage(std::string_view text) : kind_(Kind::Text), text_(text) {}
    LogMessage(const std::string& text) : kind_(Kind::Text), text_(text) {}
    LogMessage(const engine::Value& value) : kind_(Kind::Boxed), object_(&value) {}
    /// Numbers, booleans, named enums, dates: written as their invariant text.
    template <class T>
    requires(!std::is_convertible_v<const T&, std::string_view> &&
             !std::is_same_v<T, engine::Value> && !std::is_same_v<T, std::nullptr_t> &&
             std::is_constructible_v<engine::Value, const T&>) LogMessage(const T& value)
        : kind_(Kind::Other), object_(&value), toText_([](const void* p) {
              return engine::Value(*static_cast<const T*>(p)).ToString();
          }) {}

    /// The message's text ("" for a null message).
    [[nodiscard]] std::string Text() const;

private:
    enum class Kind { None, Text, Boxed, Other };
    Kind kind_ = Kind::None;
    std::string_view text_;
    const void* object_ = nullptr;
    std::string (*toText_)(const void*) = nullptr;
};

class ILog {
public:
    virtual ~ILog() = default;

    [[nodiscard]] virtual LogLevel Level() const = 0;

    virtual void Debug(LogMessage message) const = 0;
    virtual void Debug(LogMessage message, const std::exception& exception) const = 0;
    virtual void DebugFormat(std::string_view format,
                             std::span<const engine::Value> args) const = 0;
    virtual void Info(LogMessage message) const = 0;
    virtual void Info(LogMessage message, const std::exception& exception) const = 0;
    virtual void InfoFormat(std::string_view format, std::span<const engine::Value> args) const = 0;
    virtual void Warn(LogMessage message) const = 0;
    virtual void Warn(LogMessage message, const std::exception& exception) const = 0;
    virtual void WarnFormat(std::string_view format, std::span<const engine::Value> args) const = 0;
    virtual void Error(LogMessage message) const = 0;
    virtual void Error(LogMessage message, const std::exception& exception) const = 0;
    virtual void ErrorFormat(std::string_view format,
                             std::span<const engine::Value> args) const = 0;
    virtual void Fatal(LogMessage message) const = 0;
    virtual void Fatal(LogMessage message, const std::exception& exception) const = 0;
    virtual void FatalFormat(std::string_view format,
                             std::span<const engine::Value> args) const = 0;

    [[nodiscard]] virtual bool IsDebugEnabled() const = 0;
    [[nodiscard]] virtual bool IsInfoEnabled() const = 0;
    [[nodiscard]] virtual bool IsWarnEnabled() const = 0;
    [[nodiscard]] virtual bool IsErrorEnabled() const = 0;
    [[nodiscard]] virtual bool IsFatalEnabled() const = 0;

    // Format conveniences taking the values directly; the level is checked
    // before anything is boxed.
    template <class... Args>
    requires(std::is_constructible_v<engine::Value, Args&&>&&...) void DebugFormat(
        std::string_view format, Args&&... args) const {
        if (IsDebugEnabled())
            WithBoxed([&](auto values) { DebugFormat(format, values); },
                      std::forward<Args>(args)...);
    }
    template <class... Args>
    requires(std::is_constructible_v<engine::Value, Args&&>&&...) void InfoFormat(
        std::string_view format, Args&&... args) const {
        if (IsInfoEnabled())
            WithBoxed([&](auto values) { InfoFormat(format, values); },
                      std::forward<Args>(args)...);
    }
    template <class... Args>
    requires(std::is_constructible_v<engine::Value, Args&&>&&...) void WarnFormat(
        std::string_view format, Args&&... args) const {
        if (IsWarnEnabled())
            WithBoxed([&](auto values) { WarnFormat(format, values); },
                      std::forward<Args>(args)...);
    }
    template <class... Args>
    requires(std::is_constructible_v<engine::Value, Args&&>&&...) void ErrorFormat(
        std::string_view format, Args&&... args) const {
        if (IsErrorEnabled())
            WithBoxed([&](auto values) { ErrorFormat(format, values); },
                      std::forward<Args>(args)...);
    }
    template <class... Args>
    requires(std::is_constructible_v<engine::Value, Args&&>&&...) void FatalFormat(
        std::string_view format, Args&&... args) const {
        if (IsFatalEnabled())
            WithBoxed([&](auto values) { FatalFormat(format, values); },
                      std::forward<Args>(args)...);
    }

    /// Boxes `args` and hands them to `use` as a span that lives for the call.
    template <class Use, class... Args>
    static void WithBoxed(Use&& use, Args&&... args) {
        if constexpr (sizeof...(Args) == 0) {
            use(std::span<const engine::Value>{});
        } else {
            const engine::Value boxed[] = {engine::Value(std::forward<Args>(args))...};
            use(std::span<const engine::Value>(boxed));
        }
    }
};

}  // namespace QuorvaleGames::Utilities
