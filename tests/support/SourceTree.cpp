/*
 * Caches both paths in function statics on first call, which keeps the pointers handed out by the
 * header's macros valid between calls.
 */
#include "support/SourceTree.h"

#include <cstdlib>

namespace testing_support {

const std::filesystem::path& SourceDir() {
    static const std::filesystem::path dir = [] {
        // A variable set to nothing counts as unset.
        const char* named = std::getenv("SCOPELINE_SOURCE_DIR");
        return std::filesystem::path(named && *named ? named : SCOPELINE_CONFIGURED_SOURCE_DIR);
    }();
    return dir;
}

const std::filesystem::path& AssetsDir() {
    static const std::filesystem::path dir = SourceDir() / "assets";
    return dir;
}

}  // namespace testing_support
