#include "foundation/runtime/Logger.h"

#include <optional>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/StaticRegistry.h"
#include "foundation/text/Format.h"

namespace QuorvaleGames::Utilities {
namespace {

constexpr std::string_view kFatalMark = "[!] ";

/// The bundle identifier of the current launch, and the entry ending made of
/// it ("\n[" + id + "]"); reset with the statics so a relaunch reads it again.
struct IdentifierCache {
    std::optional<std::string> identifier;
    std::string ending;
};
IdentifierCache& Identifier() {
    return engine::ResetOnce::Static<IdentifierCache>();
}

std::shared_ptr<const engine::Object> Shared(const engine::Object* context) {
    return context ? context->weak_from_this().lock() : nullptr;
}

/// "[!] " for Fatal, else nothing.
std::string_view Prefix(LogLevel level) {
    return level == LogLevel::Fatal ? kFatalMark : std::string_view();
}

/// Ends an entry with the bundle identifier in brackets and `tail`.
void AppendIdentifier(std::string& entry, std::string_view tail) {
    const std::string& id = Logger::ApplicationIdentifier();
    const std::string& ending = Identifier().ending;
    if (ending.empty()) {  // no launch yet: the identifier is "" and is not kept
        entry.append("\n[").append(id).append("]");
    } else {
        entry.reserve(entry.size() + ending.size() + tail.size());
        entry += ending;
    }
    entry += tail;
}

}  // namespace

std::string LogMessage::Text() const {
    switch (kind_) {
        case Kind::None:
            return {};
        case Kind::Text:
            return std::string(text_);
        case Kind::Boxed: {
            const auto& value = *static_cast<const engine::Value*>(object_);
            return value.IsNull() ? std::string() : value.ToString();
        }
        case Kind::Other:
            return toText_(object_);
    }
    return {};
}

Logger::Logger(std::string name, LogLevelFunc levelFunc)
    : name_(std::move(name)),
      levelFunc_(levelFunc ? std::move(levelFunc) : LogLevelFunc(&Logger::DefaultLogLevelFunc)) {}

Logger::Logger(std::string name, LogLevel level)
    : name_(std::move(name)), levelFunc_([level] { return level; }) {}

const std::string& Logger::ApplicationIdentifier() {
    auto& cache = Identifier();
    if (!cache.identifier) {
        // Before any launch there is nothing to read; try again on the next entry.
        if (!engine::Engine::IsRunning()) {
            static const std::string none;
            return none;
        }
        cache.identifier = engine::Application::identifier();
        cache.ending = "\n[" + *cache.identifier + "]";
    }
    return *cache.identifier;
}

// Entries are built in one string, grown once at most: a formatted entry is
// as cheap as the formatting itself.

std::string Logger::FormatString(LogLevel level, LogMessage message) {
    std::string entry = message.Text();
    if (const auto prefix = Prefix(level); !prefix.empty()) entry.insert(0, prefix);
    AppendIdentifier(entry, "");
    return entry;
}

std::string Logger::FormatString(LogLevel level, std::string_view format,
                                 std::span<const engine::Value> values) {
    std::string entry;
    try {
        entry = foundation::Format(format, values);
    } catch (const std::exception& e) {
        // Keep what the caller meant to say rather than losing the entry.
        entry = std::string(format) + " (" + engine::ExceptionText(e) + ")";
    }
    if (const auto prefix = Prefix(level); !prefix.empty()) entry.insert(0, prefix);
    AppendIdentifier(entry, " ");
    return entry;
}

engine::LogType Logger::EngineLogType(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
        case LogLevel::Info:
            return engine::LogType::Log;
        case LogLevel::Warn:
            return engine::LogType::Warning;
        case LogLevel::Error:
        case LogLevel::Fatal:
        case LogLevel::Off:
            return engine::LogType::Error;
    }
    return engine::LogType::Error;
}

void Logger::WriteEnabled(LogLevel level, LogMessage message, const std::exception* exception,
                          const engine::Object* context) const noexcept {
    try {
        const auto shared = Shared(context);
        engine::Log(EngineLogType(level), FormatString(level, message), name_, shared);
        if (exception) engine::LogException(*exception, shared);
    } catch (...) {  // a log call never fails its caller
    }
}

void Logger::WriteFormatEnabled(LogLevel level, const engine::Object* context,
                                std::string_view format,
                                std::span<const engine::Value> values) const noexcept {
    try {
        engine::Log(EngineLogType(level), FormatString(level, format, values), name_,
                    Shared(context));
    } catch (...) {  // a log call never fails its caller
    }
}

}  // namespace QuorvaleGames::Utilities
