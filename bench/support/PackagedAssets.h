#pragma once
// The packaged assets the benchmarks run on: those of the tree the build was
// configured from. Only PackagedAssets.cpp holds that path, so the benchmark
// sources compile the same in every clone and a compiler cache shares them.

/// The assets folder of the configured tree.
[[nodiscard]] const char* PackagedAssetsDir();
