#pragma once
// PNG files of RGBA8 pictures (libpng). Writing stores no time or other
// varying chunk, so one picture always gives the same bytes.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace engine {

struct PngImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // row-major, top row first
};

/// Writes `image`; false (with a log line) when the file cannot be written.
[[nodiscard]] bool WritePng(const std::filesystem::path& path, const PngImage& image);
/// Reads a PNG as RGBA8 (any colour type is converted); none when unreadable.
[[nodiscard]] std::optional<PngImage> ReadPng(const std::filesystem::path& path);

}  // namespace engine
