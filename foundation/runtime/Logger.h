#pragma once
// A named logger writing to the engine's log. Each entry is tagged with the
// logger's name and ends with the app's bundle identifier in brackets:
//   plain form  "[!] "(Fatal only) + message + "\n[" + id + "]"
//   format form "[!] "(Fatal only) + expanded format + "\n[" + id + "] "  (note the blank)
// Debug and Info are plain engine entries, Warn warnings, Error and Fatal
// errors; an exception follows as its own exception entry. Level X is enabled
// when the global level and the logger's level are both <= X. A context is an
// engine object attached to the entry. Nothing here throws.

#include <exception>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "foundation/runtime/ILog.h"
#include "foundation/runtime/LogManager.h"

namespace QuorvaleGames::Utilities {

class Logger : public ILog {
public:
    /// Follows `levelFunc`, or the global level when it is null.
    Logger(std::string name, LogLevelFunc levelFunc);
    /// A fixed level.
    Logger(std::string name, LogLevel level);

    [[nodiscard]] const std::string& Name() const { return name_; }
    [[nodiscard]] const LogLevelFunc& LevelFunc() const { return levelFunc_; }

    // ---- ILog ----
    [[nodiscard]] LogLevel Level() const override { return levelFunc_(); }

    using ILog::DebugFormat;
    using ILog::ErrorFormat;
    using ILog::FatalFormat;
    using ILog::InfoFormat;
    using ILog::WarnFormat;

    void Debug(LogMessage message) const override {
        Write(LogLevel::Debug, message, nullptr, nullptr);
    }
    void Debug(LogMessage message, const std::exception& exception) const override {
        Write(LogLevel::Debug, message, &exception, nullptr);
    }
    void DebugFormat(std::string_view format, std::span<const engine::Value> args) const override {
        WriteFormat(LogLevel::Debug, nullptr, format, args);
    }
    void Info(LogMessage message) const override {
        Write(LogLevel::Info, message, nullptr, nullptr);
    }
    void Info(LogMessage message, const std::exception& exception) const override {
        Write(LogLevel::Info, message, &exception, nullptr);
    }
    void InfoFormat(std::string_view format, std::span<const engine::Value> args) const override {
        WriteFormat(LogLevel::Info, nullptr, format, args);
    }
    void Warn(LogMessage message) const override {
        Write(LogLevel::Warn, message, nullptr, nullptr);
    }
    void Warn(LogMessage message, const std::exception& exception) const override {
        Write(LogLevel::Warn, message, &exception, nullptr);
    }
    void WarnFormat(std::string_view format, std::span<const engine::Value> args) const override {
        WriteFormat(LogLevel::Warn, nullptr, format, args);
    }
    void Error(LogMessage message) const override {
        Write(LogLevel::Error, message, nullptr, nullptr);
    }
    void Error(LogMessage message, const std::exception& exception) const override {
        Write(LogLevel::Error, message, &exception, nullptr);
    }
    void ErrorFormat(std::string_view format, std::span<const engine::Value> args) const override {
        WriteFormat(LogLevel::Error, nullptr, format, args);
    }
    void Fatal(LogMessage message) const override {
        Write(LogLevel::Fatal, message, nullptr, nullptr);
    }
    void Fatal(LogMessage message, const std::exception& exception) const override {
        Write(LogLevel::Fatal, message, &exception, nullptr);
    }
    void FatalFormat(std::string_view format, std::span<const engine::Value> args) const override {
        WriteFormat(LogLevel::Fatal, nullptr, format, args);
    }

    [[nodiscard]] bool IsDebugEnabled() const override { return IsEnabled(LogLevel::Debug); }
    [[nodiscard]] bool IsInfoEnabled() const override { return IsEnabled(LogLevel::Info); }
    [[nodiscard]] bool IsWarnEnabled() const override { return IsEnabled(LogLevel::Warn); }
    [[nodiscard]] bool IsErrorEnabled() const override { return IsEnabled(LogLevel::Error); }
    [[nodiscard]] bool IsFatalEnabled() const override { return IsEnabled(LogLevel::Fatal); }

    // ---- with a context object ----
    void Debug(LogMessage message, const engine::Object* context) const {
        Write(LogLevel::Debug, message, nullptr, context);
    }
    void Debug(LogMessage message, const std::exception& exception,
               const engine::Object* context) const {
        Write(LogLevel::Debug, message, &exception, context);
    }
    void DebugFormat(const engine::Object* context, std::string_view format,
                     std::span<const engine::Value> values) const {
        WriteFormat(LogLevel::Debug, context, format, values);
    }
    void Info(LogMessage message, const engine::Object* context) const {
        Write(LogLevel::Info, message, nullptr, context);
    }
    void Info(LogMessage message, const std::exception& exception,
              const engine::Object* context) const {
        Write(LogLevel::Info, message, &exception, context);
    }
    void InfoFormat(const engine::Object* context, std::string_view format,
                    std::span<const engine::Value> values) const {
        WriteFormat(LogLevel::Info, context, format, values);
    }
    void Warn(LogMessage message, const engine::Object* context) const {
        Write(LogLevel::Warn, message, nullptr, context);
    }
    void Warn(LogMessage message, const std::exception& exception,
              const engine::Object* context) const {
        Write(LogLevel::Warn, message, &exception, context);
    }
    void WarnFormat(const engine::Object* context, std::string_view format,
                    std::span<const engine::Value> values) const {
        WriteFormat(LogLevel::Warn, context, format, values);
    }
    void Error(LogMessage message, const engine::Object* context) const {
        Write(LogLevel::Error, message, nullptr, context);
    }
    void Error(LogMessage message, const std::exception& exception,
               const engine::Object* context) const {
        Write(LogLevel::Error, message, &exception, context);
    }
    void ErrorFormat(const engine::Object* context, std::string_view format,
                     std::span<const engine::Value> values) const {
        WriteFormat(LogLevel::Error, context, format, values);
    }
    void Fatal(LogMessage message, const engine::Object* context) const {
        Write(LogLevel::Fatal, message, nullptr, context);
    }
    void Fatal(LogMessage message, const std::exception& exception,
               const engine::Object* context) const {
        Write(LogLevel::Fatal, message, &exception, context);
    }
    void FatalFormat(const engine::Object* context, std::string_view format,
                     std::span<const engine::Value> values) const {
        WriteFormat(LogLevel::Fatal, context, format, values);
    }

    // Context format conveniences taking the values directly.
    template <class... Args>
    requires(std::is_constructible_v<engine::Value, Args&&>&&...) void DebugFormat(
        const engine::Object* context, std::string_view format, Args&&... args) const {
        WriteFormatBoxing(LogLevel::Debug, context, format, std::forward<Args>(args)...);
    }
    template <class... Args>
    requires(std::is_constructible_v<engine::Value, Args&&>&&...) void InfoFormat(
        const engine::Object* context, std::string_view format, Args&&... args) const {
        WriteFormatBoxing(LogLevel::Info, context, format, std::forward<Args>(args)...);
    }
    template <class... Args>
    requires(std::is_constructible_v<engine::Value, Args&&>&&...) void WarnFormat(
        const engine::Object* context, std::string_view format, Args&&... args) const {
        WriteFormatBoxing(LogLevel::Warn, context, format, std::forward<Args>(args)...);
    }
    template <class... Args>
    requires(std::is_constructible_v<engine::Value, Args&&>&&...) void ErrorFormat(
        const engine::Object* context, std::string_view format, Args&&... args) const {
        WriteFormatBoxing(LogLevel::Error, context, format, std::forward<Args>(args)...);
    }
    template <class... Args>
    requires(std::is_constructible_v<engine::Value, Args&&>&&...) void FatalFormat(
        const engine::Object* context, std::string_view format, Args&&... args) const {
        WriteFormatBoxing(LogLevel::Fatal, context, format, std::forward<Args>(args)...);
    }

    // ---- entry text and defaults ----
    /// Plain form: no blank after the closing bracket.
    [[nodiscard]] static std::string FormatString(LogLevel level, LogMessage message);
    /// Format form: ends with a blank after the closing bracket. A malformed
    /// format is written as it stands, followed by the format error.
    [[nodiscard]] static std::string FormatString(LogLevel level, std::string_view format,
                                                  std::span<const engine::Value> values);
    /// The app's bundle identifier, read once per launch ("" while no engine runs).
    [[nodiscard]] static const std::string& ApplicationIdentifier();
    [[nodiscard]] static LogLevel DefaultLogLevelFunc() { return LogManager::GlobalLevel(); }
    /// The engine log type a level writes as.
    [[nodiscard]] static engine::LogType EngineLogType(LogLevel level);

    /// The enabled rule: global level and own level both at or below `level`.
    [[nodiscard]] bool IsEnabled(LogLevel level) const {
        return LogManager::GlobalLevel() <= level && levelFunc_() <= level;
    }

private:
    void Write(LogLevel level, LogMessage message, const std::exception* exception,
               const engine::Object* context) const noexcept {
        if (IsEnabled(level)) WriteEnabled(level, message, exception, context);
    }
    void WriteFormat(LogLevel level, const engine::Object* context, std::string_view format,
                     std::span<const engine::Value> values) const noexcept {
        if (IsEnabled(level)) WriteFormatEnabled(level, context, format, values);
    }
    template <class... Args>
    void WriteFormatBoxing(LogLevel level, const engine::Object* context, std::string_view format,
                           Args&&... args) const noexcept {
        if (!IsEnabled(level)) return;
        try {
            WithBoxed([&](auto values) { WriteFormatEnabled(level, context, format, values); },
                      std::forward<Args>(args)...);
        } catch (...) {  // boxing may allocate; logging never throws
        }
    }
    void WriteEnabled(LogLevel level, LogMessage message, const std::exception* exception,
                      const engine::Object* context) const noexcept;
    void WriteFormatEnabled(LogLevel level, const engine::Object* context, std::string_view format,
                            std::span<const engine::Value> values) const noexcept;

    std::string name_;
    LogLevelFunc levelFunc_;
};

}  // namespace QuorvaleGames::Utilities
