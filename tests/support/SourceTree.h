#pragma once
// Where a test program finds the source tree (packaged assets, sample device
// profiles, test data): the folder named by the environment variable
// SCOPELINE_SOURCE_DIR, which ctest sets, else the tree the build was
// configured from, so that a test program run by hand works as well. Only
// SourceTree.cpp holds the configured path: the other test sources compile
// the same in every clone, and a compiler cache shares them.
//
// SCOPELINE_SOURCE_DIR and SCOPELINE_ASSETS_DIR are the spellings tests use;
// both read the folder above (as text, for paths and strings alike).

#include <filesystem>

namespace testing_support {

/// The source tree; read once.
[[nodiscard]] const std::filesystem::path& SourceDir();
/// Its packaged assets folder.
[[nodiscard]] const std::filesystem::path& AssetsDir();

}  // namespace testing_support

#define SCOPELINE_SOURCE_DIR (::testing_support::SourceDir().c_str())
#define SCOPELINE_ASSETS_DIR (::testing_support::AssetsDir().c_str())
