#pragma once

// The Java files a benchmark measures: every *.java below the folder named by
// VX_BENCH_JAVA_DIR, or, without one, what the benchmark generates itself.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace vx_bench {

struct JavaFile {
  std::string path;
  std::string text;
};

inline std::vector<JavaFile> java_files(const std::function<std::vector<JavaFile>()>& generate) {
  const char* dir = std::getenv("VX_BENCH_JAVA_DIR");
  if (!dir) return generate();
  std::vector<JavaFile> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
    if (!entry.is_regular_file() || entry.path().extension() != ".java") continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    files.push_back({entry.path().string(), s.str()});
  }
  return files;
}

}  // namespace vx_bench
