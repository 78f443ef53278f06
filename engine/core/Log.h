#pragma once
// The engine's log: every entry has a type, a text, an optional tag and an
// optional context object. A tagged entry prints as tag + ": " + text. The
// handler is replaceable and thread-safe; tests install a capturing one.

#include <exception>
#include <functional>
#include <memory>
#include <string>

namespace engine {

class Object;

enum class LogType { Log, Warning, Error, Exception, Assert };

struct LogEntry {
    LogType type = LogType::Log;
    std::string tag;
    std::string text;
    /// The engine object the entry refers to, or empty.
    std::weak_ptr<const Object> context;
    /// The text as the console prints it: tag + ": " + text when tagged.
    [[nodiscard]] std::string Printed() const;
};

using LogHandler = std::function<void(const LogEntry&)>;

void Log(LogType type, std::string text, std::string tag = {},
         const std::shared_ptr<const Object>& context = {});
inline void LogInfo(std::string text) {
    Log(LogType::Log, std::move(text));
}
inline void LogWarning(std::string text) {
    Log(LogType::Warning, std::move(text));
}
inline void LogError(std::string text) {
    Log(LogType::Error, std::move(text));
}
/// Writes the exception's text form ("Type: message") as an exception entry.
void LogException(const std::exception& e, const std::shared_ptr<const Object>& context = {});

/// Replaces the handler; returns the previous one. Empty restores the default
/// handler, which prints to stdout (log) and stderr (the rest).
LogHandler SetLogHandler(LogHandler handler);

/// Runs `call`, logging any exception it throws. The engine wraps every
/// lifecycle call, routine step, event handler and hook in this.
template <class F>
void Guarded(F&& call, const std::shared_ptr<const Object>& context = {}) noexcept {
    try {
        call();
    } catch (const std::exception& e) {
        LogException(e, context);
    } catch (...) {
        Log(LogType::Exception, "Exception: unknown exception", {}, context);
    }
}

}  // namespace engine
