#include "foundation/localisation/DataUtility.h"

#include <exception>
#include <fstream>
#include <iterator>
#include <optional>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "engine/core/Log.h"
#include "foundation/localisation/Linguara.h"
#include "foundation/storage/crypto/Crypto.h"

namespace QuorvaleGames::Localization {
namespace {

/// The whole file, or nullopt when it cannot be opened or read.
std::optional<std::string> ReadBytes(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return std::nullopt;
    std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (file.bad()) return std::nullopt;
    return bytes;
}

/// Lines as a text reader yields them: "\n", "\r\n" and "\r" end a line, a
/// final line break adds no empty line, and a UTF-8 byte-order mark is dropped.
std::vector<std::string> SplitLines(std::string_view text) {
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\n' && text[i] != '\r') continue;
        lines.emplace_back(text.substr(start, i - start));
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    if (start < text.size()) lines.emplace_back(text.substr(start));
    return lines;
}

/// Every cell, empty ones included.
std::vector<std::string> SplitCells(const std::string& line, char separator) {
    std::vector<std::string> cells;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = line.find(separator, start);
        if (end == std::string::npos) break;
        cells.push_back(line.substr(start, end - start));
        start = end + 1;
    }
    cells.push_back(line.substr(start));
    return cells;
}

/// Column index -> locale code, in header order.
using ColumnMap = std::vector<std::pair<std::size_t, std::string>>;

void ReadHeader(const std::vector<std::string>& cells, const std::vector<Locale>& candidates,
                ColumnMap& columns) {
    for (std::size_t i = 1; i < cells.size(); ++i) {
        const std::string& title = cells[i];
        const Locale* locale = nullptr;
        for (const auto& candidate : candidates)
            if (candidate.name == title) {
                locale = &candidate;
                break;
            }
        if (!locale) {
            engine::LogError(title + " title is not a valid language.");
            continue;
        }
        bool mapped = false;
        for (const auto& column : columns) mapped = mapped || column.second == locale->code;
        if (mapped) {
            engine::LogError(title + " title not unique.");
            continue;
        }
        columns.emplace_back(i, locale->code);
    }
}

}  // namespace

bool DataUtility::Parse(const std::filesystem::path& path, char separator, bool onlyActiveLanguages,
                        LocalizedTextTable& table) {
    auto config = Linguara::Config();
    if (!config) {
        engine::LogError("LanguageConfig does not exist.");
        return false;
    }
    const auto bytes = ReadBytes(path);
    if (!bytes) {
        engine::LogError("Cannot read sheet " + path.string() + ".");
        return false;
    }
    const std::vector<Locale> candidates =
        onlyActiveLanguages ? config->ActiveLocales() : config->Locales();

    std::unordered_set<std::string> keys;
    for (const auto& entry : table.Entries()) keys.insert(entry.key);
    ColumnMap columns;
    for (const auto& line : SplitLines(*bytes)) {
        const auto cells = SplitCells(line, separator);
        // Until a header names a known language, every line is tried as the header.
        if (columns.empty()) {
            ReadHeader(cells, candidates, columns);
            continue;
        }
        const std::string& key = cells[0];
        if (!keys.insert(key).second) {
            engine::LogError(key + " key not unique.");
            continue;
        }
        LocalizedTexts texts;
        for (const auto& [index, code] : columns)
            if (index < cells.size()) texts.Entries().push_back({code, cells[index]});
        table.Entries().push_back({key, std::move(texts)});
    }
    return true;
}

std::string DataUtility::Md5(const std::filesystem::path& absolutePath) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(absolutePath, error)) return {};
    const auto bytes = ReadBytes(absolutePath);
    if (!bytes) {
        engine::LogError("Cannot read " + absolutePath.string() + ".");
        return {};
    }
    try {
        return foundation::crypto::Md5Hex(foundation::crypto::AsBytes(*bytes));
    } catch (const std::exception& e) {
        engine::LogError(e.what());
        return {};
    }
}

}  // namespace QuorvaleGames::Localization
