#pragma once

// The Clojure files a twin of the grammar or its lexer is held to: the fixtures, and every
// Clojure file below VX_CLOJURE_CORPUS when it names a folder of real code.

#include <cstdlib>
#include <filesystem>
#include <vector>

namespace vx_test {

inline std::vector<std::filesystem::path> clojure_test_files() {
  std::vector<std::filesystem::path> files;
  for (const auto& entry :
       std::filesystem::recursive_directory_iterator(std::filesystem::path(VX_FIXTURES_DIR) / "clojure"))
    if (entry.is_regular_file()) files.push_back(entry.path());
  if (const char* corpus = std::getenv("VX_CLOJURE_CORPUS"); corpus != nullptr && *corpus != '\0') {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(corpus)) {
      const auto ext = entry.path().extension();
      if (entry.is_regular_file() && (ext == ".clj" || ext == ".cljs" || ext == ".cljc" || ext == ".edn"))
        files.push_back(entry.path());
    }
  }
  return files;
}

}  // namespace vx_test
