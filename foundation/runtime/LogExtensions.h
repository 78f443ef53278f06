#pragma once
// Logging without holding a logger. Every function first passes the gate of
// its level, then writes through that level:
//   any object, message                  -> logger named after the object's short type name
//   ILog, context, message / format      -> the given logger (nothing when it is null)
//   engine object, message / format      -> logger named after the object, the object as context
//   engine object, context, message / format -> logger named after the object, the given context
//   any object, context, message / format    -> type-named logger, the given context
//                                           (Debug, Info, Warn with formats; Error plain only)
//   Log(exception, message [, context])  -> Fatal, the message then the exception entry, on the
//                                           logger named after the exception's source (or the
//                                           context's name)
// Loggers are made on first use with the global level (see LogManager.h).

#include <concepts>
#include <exception>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>

#include "engine/core/Object.h"
#include "engine/core/TypeName.h"
#include "foundation/runtime/Logger.h"

namespace QuorvaleGames::Utilities::Extensions {

/// A receiver logged under its type's short name: a class that is neither an
/// engine object, a logger, nor a pointer-like handle.
template <class T>
concept PlainObject = std::is_class_v<T> && !std::derived_from<T, engine::Object> &&
                      !std::derived_from<T, ILog> && !requires(const T& t) {
    t.operator->();
};

template <class... Args>
concept Boxable = (std::is_constructible_v<engine::Value, Args&&> && ...);

namespace detail {

template <class T>
[[nodiscard]] const ILog* TypeLogger(const T& self) {
    return &LogManager::GetLogger(engine::DynamicTypeName(typeid(self)));
}
[[nodiscard]] inline const ILog* NamedLogger(const engine::Object& self) {
    return &LogManager::GetLogger(self.name());
}

inline void Plain(LogLevel level, const ILog* log, LogMessage message) {
    if (const ILog* open = LogManager::Gate(level, log)) LogManager::Call(level, *open, message);
}
inline void WithContext(LogLevel level, const ILog* log, const engine::Object* context,
                        LogMessage message) {
    if (const ILog* open = LogManager::Gate(level, log))
        LogManager::Call(level, *open, context, message);
}
template <class... Args>
void Formatted(LogLevel level, const ILog* log, const engine::Object* context,
               std::string_view format, Args&&... args) {
    const ILog* open = LogManager::Gate(level, log);
    if (!open) return;
    try {
        ILog::WithBoxed(
            [&](auto values) { LogManager::CallFormat(level, *open, context, format, values); },
            std::forward<Args>(args)...);
    } catch (...) {  // boxing may allocate; logging never throws
    }
}

}  // namespace detail

// One family per level; see the table above.
#define QV_LOG_EXTENSIONS(Member, FormatMember, Level)                                         \
    template <PlainObject T>                                                                   \
    void Member(const T& self, LogMessage message) {                                           \
        detail::Plain(Level, detail::TypeLogger(self), message);                               \
    }                                                                                          \
    inline void Member(const ILog* log, const engine::Object* context, LogMessage message) {   \
        detail::WithContext(Level, log, context, message);                                     \
    }                                                                                          \
    template <class... Args>                                                                   \
    requires Boxable<Args...>                                                                  \
    void FormatMember(const ILog* log, const engine::Object* context, std::string_view format, \
                      Args&&... args) {                                                        \
        detail::Formatted(Level, log, context, format, std::forward<Args>(args)...);           \
    }                                                                                          \
    inline void Member(const engine::Object& self, LogMessage message) {                       \
        detail::WithContext(Level, detail::NamedLogger(self), &self, message);                 \
    }                                                                                          \
    template <class... Args>                                                                   \
    requires Boxable<Args...>                                                                  \
    void FormatMember(const engine::Object& self, std::string_view format, Args&&... args) {   \
        detail::Formatted(Level, detail::NamedLogger(self), &self, format,                     \
                          std::forward<Args>(args)...);                                        \
    }                                                                                          \
    inline void Member(const engine::Object& self, const engine::Object* context,              \
                       LogMessage message) {                                                   \
        detail::WithContext(Level, detail::NamedLogger(self), context, message);               \
    }                                                                                          \
    template <class... Args>                                                                   \
    requires Boxable<Args...>                                                                  \
    void FormatMember(const engine::Object& self, const engine::Object* context,               \
                      std::string_view format, Args&&... args) {                               \
        detail::Formatted(Level, detail::NamedLogger(self), context, format,                   \
                          std::forward<Args>(args)...);                                        \
    }

QV_LOG_EXTENSIONS(Debug, DebugFormat, LogLevel::Debug)
QV_LOG_EXTENSIONS(Info, InfoFormat, LogLevel::Info)
QV_LOG_EXTENSIONS(Warn, WarnFormat, LogLevel::Warn)
QV_LOG_EXTENSIONS(Error, ErrorFormat, LogLevel::Error)
QV_LOG_EXTENSIONS(Fatal, FatalFormat, LogLevel::Fatal)
#undef QV_LOG_EXTENSIONS

// Any object with a context: Debug, Info and Warn with their formats, and plain Error.
#define QV_LOG_CONTEXT_EXTENSION(Member, Level)                                     \
    template <PlainObject T>                                                        \
    void Member(const T& self, const engine::Object* context, LogMessage message) { \
        detail::WithContext(Level, detail::TypeLogger(self), context, message);     \
    }
#define QV_LOG_CONTEXT_FORMAT_EXTENSION(FormatMember, Level)                                 \
    template <PlainObject T, class... Args>                                                  \
    requires Boxable<Args...>                                                                \
    void FormatMember(const T& self, const engine::Object* context, std::string_view format, \
                      Args&&... args) {                                                      \
        detail::Formatted(Level, detail::TypeLogger(self), context, format,                  \
                          std::forward<Args>(args)...);                                      \
    }
QV_LOG_CONTEXT_EXTENSION(Debug, LogLevel::Debug)
QV_LOG_CONTEXT_FORMAT_EXTENSION(DebugFormat, LogLevel::Debug)
QV_LOG_CONTEXT_EXTENSION(Info, LogLevel::Info)
QV_LOG_CONTEXT_FORMAT_EXTENSION(InfoFormat, LogLevel::Info)
QV_LOG_CONTEXT_EXTENSION(Warn, LogLevel::Warn)
QV_LOG_CONTEXT_FORMAT_EXTENSION(WarnFormat, LogLevel::Warn)
QV_LOG_CONTEXT_EXTENSION(Error, LogLevel::Error)
#undef QV_LOG_CONTEXT_EXTENSION
#undef QV_LOG_CONTEXT_FORMAT_EXTENSION

/// At Fatal, on the logger named after the exception's source ("" for an
/// exception that names none): the message entry, then the exception entry.
void Log(const std::exception& exception, LogMessage message);
/// As above, on the logger named after `context` (the source's when it is null).
void Log(const std::exception& exception, LogMessage message, const engine::Object* context);

}  // namespace QuorvaleGames::Utilities::Extensions
