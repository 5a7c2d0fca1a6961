// The editor's review of a folder of Java files, one file at a time as the editor asks for
// them: context, review, grouping, highlight ranges, the raw-score token and the schema check.
// Also the delta between two reviews of a file, and the token round trip alone.
//
//   build/bench/editor_review_bench [google-benchmark flags]
//   VX_BENCH_JAVA_DIR=/some/folder build/bench/editor_review_bench   (every *.java below it)
//
// Without a folder the files are generated: services whose methods grow in branching and
// nesting with their index, so every function-level smell and its range is computed.
//
// The warm loop: one file reviewed again and again as a long-running server does, after a
// one-line edit in one method and with unchanged content, each review request as the server
// runs it (the request's frame read, the review, the answer's frame written) followed by the
// editor's delta request against the file's first version; "median-ms" is the figure (review
// request and delta; "review-ms" the review request alone), and the "*-ms" counters split it
// (medians of each part: scan, measures, score, delta, notification for the answer's making
// and writing, and "other-ms" for the request's reading, the cache lookups and the review's
// setting up).
//   VX_BENCH_EDIT_FILE=/some/File.java build/bench/editor_review_bench --benchmark_filter=Warm
// (a file of any language: a comment of its own is appended to the edited line)
//
// The cache bound: a round over the folder with one ~10,000-line file keeps every other file's
// parse and measure entries (BM_RoundWithALargeFileKeepsOtherEntries).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "java_corpus.hpp"
#include "veltarion/devtools/ide/delta.hpp"
#include "veltarion/devtools/ide/review.hpp"
#include "veltarion/devtools/ide/tokens.hpp"
#include "veltarion/devtools/ide/workspace/review.hpp"
#include "veltarion/cache/core.hpp"
#include "veltarion/devtools/vcs/git.hpp"
#include "veltarion/util/phase_times.hpp"
#include "rpcwire/framing.hpp"
#include "rpcwire/messages.hpp"

namespace {

namespace ide = veltarion::devtools::ide;
namespace score = veltarion::devtools::score;

using SourceFile = vx_bench::JavaFile;

std::string service(int index, int methods, int extra_branch) {
  std::ostringstream out;
  out << "package bench;\n\npublic class Service" << index << " {\n";
  for (int m = 0; m < methods; ++m) {
    out << "  public int handle" << m << "(int a, int b, int c, int d, String s) {\n    int r = 0;\n";
    for (int depth = 0; depth < 1 + m % 5; ++depth) out << std::string(4 + depth * 2, ' ') << "if (a > " << depth << " && b < c || d == " << depth << ") {\n";
    for (int k = 0; k < extra_branch + m % 3; ++k) out << "      if (s.length() > " << k << ") r += " << k << ";\n";
    for (int depth = 1 + m % 5; depth > 0; --depth) out << std::string(2 + depth * 2, ' ') << "}\n";
    out << "    return r;\n  }\n\n";
  }
  out << "}\n";
  return out.str();
}

std::vector<SourceFile> load_files() {
  return vx_bench::java_files([] {
    std::vector<SourceFile> files;
    for (int i = 0; i < 20; ++i) files.push_back({"src/bench/Service" + std::to_string(i) + ".java", service(i, 12, 0)});
    return files;
  });
}

const std::vector<SourceFile>& files() {
  static const std::vector<SourceFile> loaded = load_files();
  return loaded;
}

nlohmann::ordered_json review_of(const SourceFile& f) {
  score::ReviewOptions options;
  options.path = f.path;
  options.file_content = f.text;
  return ide::review(options);
}

void BM_EditorReview(benchmark::State& state) {
  const veltarion::devtools::vcs::ScopedInsideWorkTree outside(false);
  for (auto _ : state) {
    for (const auto& f : files()) benchmark::DoNotOptimize(review_of(f));
  }
  state.counters["files/s"] = benchmark::Counter(static_cast<double>(files().size()),
                                                 benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_EditorReview)->Unit(benchmark::kMillisecond);

// The review entry alone, for the share the editor's reshaping adds.
void BM_ReviewEntry(benchmark::State& state) {
  const veltarion::devtools::vcs::ScopedInsideWorkTree outside(false);
  for (auto _ : state) {
    for (const auto& f : files()) {
      score::ReviewOptions options;
      options.path = f.path;
      options.file_content = f.text;
      options.include_extra_internals = true;
      benchmark::DoNotOptimize(score::review({}, options));
    }
  }
  state.counters["files/s"] = benchmark::Counter(static_cast<double>(files().size()),
                                                 benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_ReviewEntry)->Unit(benchmark::kMillisecond);

void BM_EditorDelta(benchmark::State& state) {
  const veltarion::devtools::vcs::ScopedInsideWorkTree outside(false);
  const SourceFile before{"src/bench/Delta.java", service(0, 12, 0)};
  const SourceFile after{"src/bench/Delta.java", service(0, 12, 2)};
  const nlohmann::ordered_json tokens{{"old-score", review_of(before).at("raw-score")},
                                      {"new-score", review_of(after).at("raw-score")}};
  for (auto _ : state) benchmark::DoNotOptimize(ide::decode_and_diff_scores(tokens));
}
BENCHMARK(BM_EditorDelta)->Unit(benchmark::kMillisecond);

void BM_RawScoreToken(benchmark::State& state) {
  const veltarion::devtools::vcs::ScopedInsideWorkTree outside(false);
  const std::string token = review_of(files().front()).at("raw-score").get<std::string>();
  for (auto _ : state) {
    const auto value = ide::decode_serialized_b64(token);
    benchmark::DoNotOptimize(ide::encode_serialized_b64(value));
  }
  state.counters["token-bytes"] = static_cast<double>(token.size());
}
BENCHMARK(BM_RawScoreToken)->Unit(benchmark::kMicrosecond);

// ---- the warm loop

std::string edit_file_text() {
  if (const char* given = std::getenv("VX_BENCH_EDIT_FILE"); given != nullptr && *given != '\0') {
    std::ifstream in(given, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  return service(0, 100, 4);  // about 1,160 lines
}

// The edited file's path: the given file's name (its language is what is reviewed), else the
// generated Java file's.
std::string edit_file_path() {
  if (const char* given = std::getenv("VX_BENCH_EDIT_FILE"); given != nullptr && *given != '\0')
    return "src/bench/" + std::filesystem::path(given).filename().string();
  return "src/bench/Edited.java";
}

// What starts a comment to the end of the line in the edited file's language: the edit appends
// one, so every version of the file parses alike.
std::string line_comment_for(const std::string& path) {
  const std::string extension = std::filesystem::path(path).extension().string();
  for (const char* e : {".erl", ".hrl"})
    if (extension == e) return "%";
  for (const char* e : {".py", ".rb", ".ex", ".exs", ".pl", ".pm", ".tcl", ".ps1", ".r", ".sh"})
    if (extension == e) return "#";
  for (const char* e : {".clj", ".cljs", ".cljc"})
    if (extension == e) return ";";
  for (const char* e : {".vb", ".brs"})
    if (extension == e) return "'";
  return "//";
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

std::string joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& l : lines) out += l + '\n';
  return out;
}

// A statement line in the middle of the file: inside one method.
std::size_t edited_line(const std::vector<std::string>& lines) {
  for (std::size_t i = lines.size() / 2; i < lines.size(); ++i)
    if (lines[i].find(';') != std::string::npos && lines[i].find("return") != std::string::npos) return i;
  return lines.size() / 2;
}

// The server's part of one review request, as it runs it: the request's frame read (the
// content with it), the review, and the answer's frame written. Over pipes and threads the
// endpoint adds its hops; the editor's own reading of the answer is not counted.
struct ServerReview {
  const ide::WarmCaches& warm;
  std::string frame_body;  // the request as the editor sends it
  std::string answer;      // the last answer's frame
  std::string operator()() {
    const rpcwire::Inbound request = rpcwire::parse_body(frame_body);
    std::istringstream none;
    const auto kept = ide::warm_review(ide::review_options_from(request.message.at("params")), none, warm);
    const veltarion::util::phases::PhaseProbe writing(veltarion::util::phases::Phase::notification);
    return rpcwire::frame_message(
        rpcwire::responses::infer(rpcwire::responses::response(request.message.at("id")), rpcwire::responses::written(kept->written)));
  }
};

// The request body of a review of `text`, in the editor's camelCase keys.
std::string review_request(const std::string& path, const std::string& text, int id) {
  return nlohmann::ordered_json{{"jsonrpc", "2.0"},
                                {"id", id},
                                {"method", "vx-ide/review"},
                                {"params", {{"path", path}, {"fileContent", text}}}}
      .dump();
}

// The raw-score token of an answer's frame, as the editor reads it to ask for a delta.
nlohmann::ordered_json raw_score_of(const std::string& frame) {
  return nlohmann::ordered_json::parse(frame.substr(frame.find("\r\n\r\n") + 4)).at("result").at("rawScore");
}

// `warm`: through the server's warm caches; otherwise each review starts from nothing, as a
// one-shot review does.
void run_warm(benchmark::State& state, bool edit, bool warm_caches = true) {
  const veltarion::devtools::vcs::ScopedInsideWorkTree outside(false);
  namespace cache = veltarion::cache;
  const ide::WarmCaches warm = ide::make_warm_caches(
      cache::make_cache(cache::bytes_lt(veltarion::devtools::ide::workspace::review::main_server_cache_bytes())),
      [](const nlohmann::ordered_json& review) { return rpcwire::wire_text(review); },
      [](std::string written) { return rpcwire::responses::written(std::move(written)); });
  const ide::WarmCaches none_kept{nullptr, nullptr, warm.write};
  namespace phases = veltarion::util::phases;
  auto lines = lines_of(edit_file_text());
  const std::size_t at = edited_line(lines);
  const std::string original = lines[at];
  const std::string path = edit_file_path();
  const std::string comment = line_comment_for(path);
  ServerReview review{warm_caches ? warm : none_kept, {}, {}};
  int id = 0;
  // The server has seen the file once: its first version is the delta's old side.
  review.frame_body = review_request(path, joined(lines), ++id);
  const nlohmann::ordered_json first = raw_score_of(review());
  std::vector<double> ms, review_ms;
  std::vector<phases::PhaseTimes> split;
  int round = 0;
  for (auto _ : state) {
    state.PauseTiming();
    if (edit) lines[at] = original + " " + comment + " edit " + std::to_string(++round);
    review.frame_body = review_request(path, joined(lines), ++id);
    state.ResumeTiming();
    phases::PhaseTimes times;
    const auto start = std::chrono::steady_clock::now();
    std::string answer;
    {
      const phases::PhaseRecording recording(times);
      answer = review();
    }
    const double reviewed_ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    // The editor then asks for the delta against the first version: a request of its own.
    state.PauseTiming();
    const nlohmann::ordered_json tokens{{"old-score", first}, {"new-score", raw_score_of(answer)}};
    state.ResumeTiming();
    const auto delta_start = std::chrono::steady_clock::now();
    {
      const phases::PhaseRecording recording(times);
      benchmark::DoNotOptimize(ide::decode_and_diff_scores(tokens));
    }
    review_ms.push_back(reviewed_ms);
    ms.push_back(reviewed_ms + std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - delta_start).count());
    split.push_back(times);
  }
  const auto median = [](std::vector<double> xs) {
    std::sort(xs.begin(), xs.end());
    return xs.empty() ? 0 : xs[xs.size() / 2];
  };
  state.counters["median-ms"] = median(ms);
  state.counters["review-ms"] = median(review_ms);
  for (std::size_t p = 0; p < phases::kPhaseNames.size(); ++p) {
    std::vector<double> xs;
    for (const auto& t : split) xs.push_back(t.ms[p]);
    state.counters[std::string(phases::kPhaseNames[p]) + "-ms"] = median(xs);
  }
  state.counters["lines"] = static_cast<double>(lines.size());
}

void BM_WarmReviewAfterEdit(benchmark::State& state) { run_warm(state, true); }
BENCHMARK(BM_WarmReviewAfterEdit)->Unit(benchmark::kMillisecond)->Iterations(30);

void BM_WarmReviewUnchanged(benchmark::State& state) { run_warm(state, false); }
BENCHMARK(BM_WarmReviewUnchanged)->Unit(benchmark::kMillisecond)->Iterations(30);

// The same edit loop without the warm caches: the figure to compare against.
void BM_ColdReviewAfterEdit(benchmark::State& state) { run_warm(state, true, false); }
BENCHMARK(BM_ColdReviewAfterEdit)->Unit(benchmark::kMillisecond)->Iterations(30);

// ---- the server cache's bound

// A round over the folder's files with one file of about 10,000 lines among them, through one
// server cache under its bound in bytes: the large file adds tens of thousands of small entries,
// and every other file's entries are still there after it, so the next round finds them.
// "kept-%" is the share of the other files' entries still held after the large file's review,
// "large-entries" what the large file added, "entries" and "cache-MB" the cache's footprint,
// "bound-MB" its bound (VX_SERVER_CACHE_BYTES), and "again-ms" the other files reviewed again.
// The large file is VX_BENCH_LARGE_FILE when set, else a generated service of
// VX_BENCH_LARGE_METHODS (625) methods.
void BM_RoundWithALargeFileKeepsOtherEntries(benchmark::State& state) {
  const veltarion::devtools::vcs::ScopedInsideWorkTree outside(false);
  namespace cache = veltarion::cache;
  namespace review = veltarion::devtools::ide::workspace::review;
  const veltarion::devtools::vcs::ReviewContext context;
  int methods = 625;
  if (const char* given = std::getenv("VX_BENCH_LARGE_METHODS"); given != nullptr && std::atoi(given) > 0)
    methods = std::atoi(given);
  SourceFile large{"src/bench/Large.java", service(1000, methods, 4)};
  if (const char* given = std::getenv("VX_BENCH_LARGE_FILE"); given != nullptr && *given != '\0') {
    std::ifstream in(given, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    large = {"src/bench/" + std::filesystem::path(given).filename().string(), text.str()};
  }
  const auto& analysis = review::default_analysis();
  for (auto _ : state) {
    auto server = cache::make_cache(cache::bytes_lt(review::main_server_cache_bytes()));
    for (const auto& f : files()) review::review_content_with(server, context, "/repo", f.path, f.text, analysis);
    const auto others = server->entries();
    review::review_content_with(server, context, "/repo", large.path, large.text, analysis);
    std::size_t kept = 0;
    for (const auto& entry : others) kept += server->peek(entry.first).has_value() ? 1 : 0;
    const auto footprint = server->footprint();
    const auto start = std::chrono::steady_clock::now();
    for (const auto& f : files()) review::review_content_with(server, context, "/repo", f.path, f.text, analysis);
    state.counters["again-ms"] = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    state.counters["kept-%"] = others.empty() ? 0 : 100.0 * static_cast<double>(kept) / static_cast<double>(others.size());
    state.counters["other-entries"] = static_cast<double>(others.size());
    state.counters["large-entries"] = static_cast<double>(footprint.entries - kept);
    state.counters["entries"] = static_cast<double>(footprint.entries);
    state.counters["cache-MB"] = static_cast<double>(footprint.bytes) / 1e6;
    state.counters["bound-MB"] = static_cast<double>(review::main_server_cache_bytes()) / 1e6;
  }
  state.counters["large-lines"] = static_cast<double>(lines_of(large.text).size());
  state.counters["files"] = static_cast<double>(files().size());
}
BENCHMARK(BM_RoundWithALargeFileKeepsOtherEntries)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
