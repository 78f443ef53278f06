// The stores' typed byte format. Property (fixed point): whatever reads back
// writes again to the bytes it was read from, less the zero padding that may
// follow the root, and those bytes read back to the same value.

#include <algorithm>
#include <string>

#include "foundation/storage/Serializer.h"
#include "support/FuzzSupport.h"

namespace {

using namespace QuorvaleGames::HoardlyModule;

/// `input` is `written` followed by nothing but zero bytes.
bool IsPaddedCopy(fuzzing::Bytes input, const Bytes& written) {
    if (written.size() > input.size()) return false;
    if (!std::equal(written.begin(), written.end(), input.begin())) return false;
    return std::all_of(input.begin() + static_cast<std::ptrdiff_t>(written.size()), input.end(),
                       [](std::uint8_t b) { return b == 0; });
}

template <class Read, class Write>
void CheckFixedPoint(fuzzing::Bytes input, Read read, Write write) {
    const auto value = read(input);
    if (!value.ok()) return;
    const auto written = write(value.value());
    fuzzing::Require(written.ok(), "a value that was read cannot be written: " +
                                       (written.ok() ? std::string() : written.error()));
    fuzzing::Require(IsPaddedCopy(input, written.value()),
                     "a value writes other bytes than it was read from");
    const auto again = read(written.value());
    fuzzing::Require(again.ok(), "written bytes do not read back");
    const auto rewritten = write(again.value());
    fuzzing::Require(rewritten.ok() && rewritten.value() == written.value(),
                     "written bytes read back to another value");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fuzzing::Bytes input(data, size);
    CheckFixedPoint(
        input, [](fuzzing::Bytes b) { return Serializer::Deserialize(b); },
        [](const engine::Value& v) { return Serializer::Serialize(v); });
    CheckFixedPoint(
        input, [](fuzzing::Bytes b) { return Serializer::DeserializeRecord(b); },
        [](const engine::ValueRecord& r) { return Serializer::SerializeRecord(r); });
    return 0;
}
