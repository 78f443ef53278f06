#pragma once
// The registry of named loggers. On first use it starts empty with the global
// level Debug and reads "Config/LoggerConfig": each listed (name, level), in
// stored order, becomes a logger with that fixed level (a name listed twice
// keeps its first level). Every other name gets a logger that follows the
// global level. Loggers are created on first request and live until the
// process ends (or the statics are reset for a new launch). Main thread only.

#include <exception>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "engine/core/Object.h"
#include "engine/core/OrderedMap.h"
#include "foundation/runtime/ILog.h"

namespace QuorvaleGames::Utilities {

class Logger;

class LogManager {
public:
    /// The logger registered under `name`, else a new Logger(name, levelFunc)
    /// registered and returned; `levelFunc` is ignored for a known name.
    static Logger& GetLogger(std::string_view name, LogLevelFunc levelFunc = nullptr);
    [[nodiscard]] static const engine::OrderedMap<std::string, std::unique_ptr<Logger>>& Loggers();

    /// Gates every logger; Debug after start.
    [[nodiscard]] static LogLevel GlobalLevel() { return globalLevel_; }
    static void SetGlobalLevel(LogLevel level);

    // ---- gates: `log` when that level is enabled on it, else null ----
    [[nodiscard]] static const ILog* Debug(const ILog* log);
    [[nodiscard]] static const ILog* Info(const ILog* log);
    [[nodiscard]] static const ILog* Warn(const ILog* log);
    [[nodiscard]] static const ILog* Error(const ILog* log);
    [[nodiscard]] static const ILog* Fatal(const ILog* log);
    [[nodiscard]] static const ILog* Gate(LogLevel level, const ILog* log);

    // ---- writers behind the extension functions: write through `level`'s
    // member. The forms with a context write only when `log` is a Logger. ----
    static void Call(LogLevel level, const ILog& log, LogMessage message);
    static void Call(LogLevel level, const ILog& log, LogMessage message,
                     const std::exception& exception);
    static void Call(LogLevel level, const ILog& log, const engine::Object* context,
                     LogMessage message);
    static void Call(LogLevel level, const ILog& log, const engine::Object* context,
                     LogMessage message, const std::exception& exception);
    static void CallFormat(LogLevel level, const ILog& log, std::string_view format,
                           std::span<const engine::Value> args);
    static void CallFormat(LogLevel level, const ILog& log, const engine::Object* context,
                           std::string_view format, std::span<const engine::Value> args);

private:
    /// Registers Logger(name, level) unless the name is known.
    static void CreateLogger(const std::string& name, LogLevel level);
    static void EnsureStarted();

    inline static LogLevel globalLevel_ = LogLevel::Debug;
};

}  // namespace QuorvaleGames::Utilities
