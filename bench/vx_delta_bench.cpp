// `vx delta` end to end over a change of many Java files: a repository is committed, every
// file then gains a branchy method in the working tree, and the built `vx` reviews the change
// with one worker and with one per processor (VX_DELTA_WORKERS), as the median of rounds; every
// run must print the same report.
//
//   build/bench/vx_delta_bench [vx-binary]
//
// The files come from VX_BENCH_JAVA_DIR when set (a folder of *.java files), else 200 are
// generated. The binary defaults to the `vx` beside this program's folder.

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "java_corpus.hpp"
#include "veltarion/util/processes.hpp"

namespace fs = std::filesystem;
namespace proc = veltarion::util::processes;

namespace {

constexpr int kGenerated = 200;
constexpr int kRounds = 3;

std::vector<vx_bench::JavaFile> generated() {
  std::vector<vx_bench::JavaFile> files;
  for (int f = 0; f < kGenerated; ++f) {
    std::string text = "package gen;\n\npublic class C" + std::to_string(f) + " {\n";
    for (int m = 0; m < 12; ++m) {
      text += "  public int m" + std::to_string(m) + "(int a, int b) {\n    int r = a;\n";
      for (int i = 0; i < 4; ++i) text += "    if (a > " + std::to_string(i) + ") {\n      r += b * " + std::to_string(i) + ";\n    }\n";
      text += "    return r;\n  }\n\n";
    }
    files.push_back({"src/gen/C" + std::to_string(f) + ".java", text + "}\n"});
  }
  return files;
}

std::string branchy_method() {
  std::string m = "  public int added(int a, int b) {\n    int r = 0;\n";
  for (int i = 0; i < 12; ++i)
    m += "    if (a > " + std::to_string(i) + " && b < " + std::to_string(i) + ") {\n      r += " + std::to_string(i) + ";\n    }\n";
  return m + "    return r;\n  }\n";
}

void run_or_die(const proc::ShOptions& o, const std::vector<std::string>& words) {
  const auto r = proc::safe_sh(o, words);
  if (r.exit != 0) {
    std::cerr << "failed: " << words.front() << ": " << r.err << "\n";
    std::exit(1);
  }
}

}  // namespace

int main(int argc, char** argv) {
  const fs::path vx = argc > 1 ? fs::path(argv[1]) : fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "vx";
  const auto files = vx_bench::java_files(generated);
  const fs::path dir = fs::temp_directory_path() / ("vx-delta-bench-" + std::to_string(::getpid()));
  const fs::path repo = dir / "repo";
  fs::create_directories(repo);
  proc::ShOptions o;
  o.dir = repo;
  o.env = {{"HOME", dir.string()}, {"GIT_CONFIG_NOSYSTEM", "1"}};
  run_or_die(o, {"git", "init", "-q", "-b", "main"});
  std::vector<fs::path> written;
  for (std::size_t i = 0; i < files.size(); ++i) {
    const fs::path rel = files[i].path.rfind("src/gen/", 0) == 0 ? fs::path(files[i].path)
                                                                : fs::path("src") / ("F" + std::to_string(i) + ".java");
    fs::create_directories((repo / rel).parent_path());
    std::ofstream(repo / rel, std::ios::binary) << files[i].text;
    written.push_back(repo / rel);
  }
  run_or_die(o, {"git", "add", "-A"});
  run_or_die(o, {"git", "-c", "user.name=b", "-c", "user.email=b@b", "commit", "-q", "-m", "base"});
  // The change: a complex method before each file's last closing brace.
  for (const auto& path : written) {
    std::ifstream in(path, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    const auto brace = text.rfind('}');
    if (brace != std::string::npos) text.insert(brace, branchy_method());
    std::ofstream(path, std::ios::binary) << text;
  }

  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  // Every run must print the same report, whatever the worker count.
  std::optional<std::string> first_output;
  bool outputs_agree = true;
  auto time_with = [&](unsigned workers) {
    std::vector<double> seconds;
    for (int r = 0; r < kRounds; ++r) {
      proc::ShOptions run = o;
      run.env["VELTARION_HOME"] = (dir / "app").string();
      run.env["VX_DISABLE_TRACKING"] = "true";
      run.env["VX_DISABLE_VERSION_CHECK"] = "true";
      run.env["VX_DELTA_WORKERS"] = std::to_string(workers);
      const auto start = std::chrono::steady_clock::now();
      const auto result = proc::safe_sh(run, {vx.string(), "delta", "--output-format", "json", "--include-metadata"});
      seconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
      if (result.exit != 0 || result.out.find("\"issues-found\"") == std::string::npos) {
        std::cerr << "vx delta failed (" << result.exit << "): " << result.err << "\n";
        std::exit(1);
      }
      if (!first_output) first_output = result.out;
      outputs_agree = outputs_agree && result.out == *first_output;
    }
    std::sort(seconds.begin(), seconds.end());
    return seconds[seconds.size() / 2];
  };
  const double one = time_with(1);
  const double all = time_with(cores);
  std::cout << "files: " << written.size() << "\n"
            << "vx delta, 1 worker: " << one << " s\n"
            << "vx delta, " << cores << " workers: " << all << " s\n"
            << "ratio (1 worker / all): " << one / all << "\n"
            << "reports identical: " << (outputs_agree ? "yes" : "NO") << "\n";
  fs::remove_all(dir);
  return outputs_agree ? 0 : 1;
}
