/*
 * Works out where a file-backed store lives and reads that file whole, keeping a missing file
 * apart from one that is there but cannot be read.
 */
#include "foundation/storage/HoardlyUtils.h"

#include <fstream>
#include <system_error>

#include "engine/core/Application.h"

namespace QuorvaleGames::HoardlyModule {

std::filesystem::path HoardlyUtils::GetPersistentPath(std::string_view id) {
    std::string path = engine::Application::persistentDataPath().string();
    path += static_cast<char>(std::filesystem::path::preferred_separator);
    path += id;
    path += ".hoardly";
    return path;
}

std::optional<Bytes> HoardlyUtils::ReadFromDisk(const std::filesystem::path& path) {
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    // Tested before `ec`, because a missing file may set the error code as well.
    if (status.type() == std::filesystem::file_type::not_found) return Bytes{};
    if (ec || !std::filesystem::is_regular_file(status)) return std::nullopt;
    // Opening at the end makes tellg() give the size, hence the seek back before reading.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return std::nullopt;
    const std::streamoff size = in.tellg();
    if (size < 0) return std::nullopt;
    Bytes bytes(static_cast<std::size_t>(size));
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), size)) return std::nullopt;
    return bytes;
}

}  // namespace QuorvaleGames::HoardlyModule
