// Log mining against git itself: the raw change logs of every commit of a range, read in one
// git run and turned into commit-change rows, compared with the time of "git log --numstat"
// of the same range alone and with the same git command as the mining runs (rename, copy and
// whitespace options), in one run, as the median of alternating rounds.
//
//   build/bench/git_log_mining_bench [repository [range-end]]
//
// The repository may also come from VX_BENCH_REPO; without one, a repository of 20,000
// commits touching 2,000 files is generated with git fast-import in a temporary folder.

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include "tidemark/mining/commits.hpp"
#include "tidemark/parsers/vcs_commit.hpp"
#include "veltarion/util/processes.hpp"

namespace fs = std::filesystem;
namespace proc = veltarion::util::processes;

namespace {

constexpr int kCommits = 20000;
constexpr int kFiles = 2000;
constexpr int kFilesPerCommit = 3;
constexpr int kRounds = 5;

void run_or_die(const proc::ShOptions& o, const std::vector<std::string>& words) {
  const auto r = proc::safe_sh(o, words);
  if (r.exit != 0) {
    std::cerr << "failed: " << words.front() << " " << words.at(1) << ": " << r.err << "\n";
    std::exit(1);
  }
}

// A linear history in which every commit edits a few files of the tree: lines are added,
// changed and removed, so every commit has numstat rows to count.
fs::path generated_repository() {
  const fs::path dir = fs::temp_directory_path() / ("vx-log-bench-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  proc::ShOptions o;
  o.dir = dir;
  run_or_die(o, {"git", "init", "-q", "-b", "main"});
  std::mt19937 rng(53);
  std::uniform_int_distribution<int> file(0, kFiles - 1), line(0, 39);
  std::vector<std::vector<std::string>> contents(kFiles);
  for (int f = 0; f < kFiles; ++f) {
    for (int l = 0; l < 40; ++l) contents[f].push_back("line " + std::to_string(l) + " of file " + std::to_string(f));
  }
  std::string stream;
  long long when = 1700000000;
  for (int c = 0; c < kCommits; ++c) {
    const std::string msg = "change " + std::to_string(c) + "\n\nTouches a few files.\n";
    stream += "commit refs/heads/main\nauthor Dev" + std::to_string(c % 17) + " <dev" + std::to_string(c % 17) +
              "@example.com> " + std::to_string(when) + " +0100\ncommitter Dev <dev@example.com> " +
              std::to_string(when) + " +0100\ndata " + std::to_string(msg.size()) + "\n" + msg;
    when += 600;
    for (int k = 0; k < kFilesPerCommit; ++k) {
      const int f = c < kFiles / kFilesPerCommit ? c * kFilesPerCommit + k : file(rng);
      auto& lines = contents[f];
      lines[static_cast<std::size_t>(line(rng)) % lines.size()] = "edited in " + std::to_string(c);
      if (c % 3 == 0) lines.push_back("added in " + std::to_string(c));
      if (c % 5 == 0 && lines.size() > 10) lines.erase(lines.begin());
      std::string text;
      for (const auto& l : lines) text += l + "\n";
      stream += "M 100644 inline src/d" + std::to_string(f % 40) + "/f" + std::to_string(f) + ".txt\ndata " +
                std::to_string(text.size()) + "\n" + text;
    }
    stream += "\n";
  }
  proc::ShOptions in = o;
  in.in = proc::InputBytes{std::move(stream)};
  run_or_die(in, {"git", "fast-import", "--quiet"});
  run_or_die(o, {"git", "checkout", "-q", "main"});
  return dir;
}

double millis(const std::function<void()>& body) {
  const auto t0 = std::chrono::steady_clock::now();
  body();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  const char* env = std::getenv("VX_BENCH_REPO");
  const bool generated = argc < 2 && !env;
  const fs::path repo = argc >= 2 ? fs::path(argv[1]) : env ? fs::path(env) : generated_repository();
  const std::string end = argc >= 3 ? argv[2] : "HEAD";

  proc::ShOptions o;
  o.dir = repo;
  std::size_t commits = 0, rows = 0;
  std::vector<double> mining, numstat, same_command;
  for (int round = 0; round < kRounds; ++round) {
    mining.push_back(millis([&] {
      const auto logs = tidemark::mining::vcs::mine_log_range("git", repo, "", end);
      commits = logs.size();
      rows = 0;
      for (const auto& raw : logs) rows += tidemark::parsers::parse_raw_commit_log(raw).size();
    }));
    numstat.push_back(millis([&] { run_or_die(o, {"git", "log", "--numstat", end}); }));
    same_command.push_back(millis([&] {
      run_or_die(o, {"git", "log", "-M", "-C", "--numstat", "-w", "--ignore-blank-lines", "--date=iso-strict",
                     std::string("--pretty=format:%x00") + (tidemark::mining::vcs::kPrettyFormatFlag + 16), end});
    }));
  }
  const double m = median(mining), n = median(numstat), s = median(same_command);
  std::printf("repository: %s (%zu commits, %zu commit-change rows)\n", repo.c_str(), commits, rows);
  std::printf("mining (one log run, parsed into rows): %.0f ms\n", m);
  std::printf("git log --numstat alone:                %.0f ms  (ratio %.2f)\n", n, m / n);
  std::printf("git log with the mining's options:      %.0f ms  (ratio %.2f)\n", s, m / s);
  if (generated) fs::remove_all(repo);
  return 0;
}
