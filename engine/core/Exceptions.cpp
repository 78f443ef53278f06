/*
 * Turns exceptions into "type: message" text, with a fixed prefix for those outside the engine's
 * hierarchy.
 */
#include "engine/core/Exceptions.h"

namespace engine {

Exception::Exception(std::string message, std::string source)
    : std::runtime_error(message), message_(std::move(message)), source_(std::move(source)) {}

std::string Exception::ToString() const {
    return TypeName() + ": " + message_;
}

// The base is built before paramName is moved from, so "Bad" and "id" give "Bad (Parameter 'id')".
ArgumentNullException::ArgumentNullException(std::string paramName, std::string message)
    : ArgumentException(message + " (Parameter '" + paramName + "')"),
      paramName_(std::move(paramName)) {}

std::string ExceptionText(const std::exception& e) {
    if (const auto* ours = dynamic_cast<const Exception*>(&e)) return ours->ToString();
    return std::string("Exception: ") + e.what();
}

}  // namespace engine
