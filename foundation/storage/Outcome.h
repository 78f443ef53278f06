#pragma once
// The result of a step that may fail on bad data (reading a record, decrypting,
// serialising): either a value or the text of what went wrong. The text reads
// as an exception's does ("SerializationException: ..."), since the stores log
// it in that form.

#include <cassert>
#include <optional>
#include <string>
#include <utility>

namespace QuorvaleGames::HoardlyModule {

template <class T>
class Outcome {
public:
    [[nodiscard]] static Outcome Success(T value) { return Outcome(std::move(value), {}); }
    [[nodiscard]] static Outcome Failure(std::string error) {
        return Outcome(std::nullopt, std::move(error));
    }

    [[nodiscard]] bool ok() const { return value_.has_value(); }
    /// The value; only when ok().
    [[nodiscard]] const T& value() const& {
        assert(ok() && "Outcome::value() of a failure");
        return *value_;
    }
    [[nodiscard]] T&& value() && {
        assert(ok() && "Outcome::value() of a failure");
        return std::move(*value_);
    }
    /// Why there is no value; empty on success.
    [[nodiscard]] const std::string& error() const { return error_; }

private:
    Outcome(std::optional<T> value, std::string error)
        : value_(std::move(value)), error_(std::move(error)) {}

    std::optional<T> value_;
    std::string error_;
};

}  // namespace QuorvaleGames::HoardlyModule
