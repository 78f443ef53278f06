#pragma once
// Engine exceptions. Every throw a game or service class is specified to make
// is one of these; the engine catches them around each call it makes and logs
// them as exception entries (see Log.h). ToString() gives the text form
// "<TypeName>: <message>" that exception log entries print.

#include <stdexcept>
#include <string>

namespace engine {

class Exception : public std::runtime_error {
public:
    explicit Exception(std::string message, std::string source = {});

    [[nodiscard]] const std::string& Message() const { return message_; }
    /// The name of the application or object that raised it (used to pick a logger).
    [[nodiscard]] const std::string& Source() const { return source_; }
    void SetSource(std::string source) { source_ = std::move(source); }
    /// The exception type's short name, such as "InvalidOperationException".
    [[nodiscard]] virtual std::string TypeName() const { return "Exception"; }
    [[nodiscard]] std::string ToString() const;

private:
    std::string message_;
    std::string source_;
};

#define ENGINE_EXCEPTION(Name, Base)                                          \
    class Name : public Base {                                                \
    public:                                                                   \
        using Base::Base;                                                     \
        [[nodiscard]] std::string TypeName() const override { return #Name; } \
    };

ENGINE_EXCEPTION(InvalidOperationException, Exception)
ENGINE_EXCEPTION(InvalidCastException, Exception)
ENGINE_EXCEPTION(KeyNotFoundException, Exception)
ENGINE_EXCEPTION(AccessViolationException, Exception)
ENGINE_EXCEPTION(NullReferenceException, Exception)
ENGINE_EXCEPTION(MissingReferenceException, Exception)
ENGINE_EXCEPTION(FormatException, Exception)
ENGINE_EXCEPTION(ArgumentException, Exception)
ENGINE_EXCEPTION(ArgumentOutOfRangeException, ArgumentException)
ENGINE_EXCEPTION(NotSupportedException, Exception)
ENGINE_EXCEPTION(TimeoutException, Exception)

#undef ENGINE_EXCEPTION

/// Thrown for a null argument; carries the parameter name as .NET does.
class ArgumentNullException : public ArgumentException {
public:
    ArgumentNullException(std::string paramName, std::string message);
    [[nodiscard]] const std::string& ParamName() const { return paramName_; }
    [[nodiscard]] std::string TypeName() const override { return "ArgumentNullException"; }

private:
    std::string paramName_;
};

/// Text of any exception in engine form; std exceptions print their what().
[[nodiscard]] std::string ExceptionText(const std::exception& e);

}  // namespace engine
