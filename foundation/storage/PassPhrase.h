#pragma once
// The secret the stores derive their keys from. The app's phrase is a build
// setting (SCOPELINE_STORE_PASSPHRASE), shared by every store: anyone holding
// the binary can recover it, so the stores deter casual tampering and nothing
// more. Tests and tools pass a phrase of their own to the stores.
//
// A PassPhrase is never printed or logged; it has no text accessor on purpose.
// Immutable; any thread.

#include <cstdint>
#include <span>
#include <string>

namespace QuorvaleGames::HoardlyModule {

class PassPhrase {
public:
    /// `text` must not be empty (engine::ArgumentException).
    explicit PassPhrase(std::string text);
    PassPhrase(const PassPhrase&) = default;
    PassPhrase& operator=(const PassPhrase&) = delete;
    /// Wipes the text.
    ~PassPhrase();

    /// The phrase this build was configured with.
    [[nodiscard]] static const PassPhrase& Build();

    [[nodiscard]] std::span<const std::uint8_t> Bytes() const;

private:
    std::string text_;
};

}  // namespace QuorvaleGames::HoardlyModule
