// Text being typed is full of openers not yet closed. For real files of every language under a
// folder, each file is reviewed as it is and then with one line of N unclosed openers ("{",
// "(", "[", "if (x) {", the language's opening words and its strings whose embedded code is
// left open, Ruby's `"#{`) inserted before its code, in its
// middle, and where the file has them just inside a call's object argument ("g(x, {") and
// just inside a body ("def m(x)", "m(x) {"), N = 10 .. 300; each mutant's time is printed as a
// ratio to the file's own (the cost per
// line, within one line), with the worst ratio per language and every mutant over the limit;
// also the worst ratio to the same line with its openers closed (the same functions, balanced).
//
//   build/bench/hostile_input_bench FOLDER [EXTENSION] [FILES_PER_EXTENSION (3)] [LIMIT (10)]
//
// Files of 50 to 1,500 lines are taken, the first ones by path. Every text reviewed differs
// from the others, so no memo answers for a parse.
//
//   build/bench/hostile_input_bench --deep
//
// Nesting no real file reaches, per language: 20,000 and 60,000 levels of brackets and of the
// language's keyword blocks, each reviewed in a process of its own, as a worker would review it.
// Prints what the review said ("nested too deeply" is the answer wanted), its time and the
// process's peak RSS beside that of a process reviewing the same blocks nested twice.
//
//   build/bench/hostile_input_bench --sizes [VX_IDE ...]
//
// Texts grown along one run, per language, at N and 4N units, each in a process of its own:
// block comments that nest with touching openers and closers (closed, never closed, closers
// alone, and a run of comments each left open inside), one long line of calls, and Dart's
// import after many statements or a stray ')' after many functions. Prints both times, their
// ratio (linear work: about 4) and the larger one's peak RSS. With programs named (a base
// build's vx-ide and this one's), each row is reviewed by each of them in turn, `vx-ide review`
// ended after 30 seconds.
//
//   build/bench/hostile_input_bench --carriage-returns [VX_IDE ...]
//
// Ruby methods whose lines end with a lone carriage return, N = 25 to 25,600 doubling, beside
// the same methods with line feeds (with parentheses at the top, bare ones in a class, keyword
// parameters in a module, methods of `self` beside blocks and modifiers in a class): with no
// line feed the whole text is one line, whose statements the carriage returns end.
//
//   build/bench/hostile_input_bench --unclosed [--only EXTENSION] [VX_IDE ...]
//
// Every opener kind of every language (strings, comments, brackets, interpolations, heredocs,
// block words) repeated N times unclosed before a small function, and a run of N NUL bytes,
// at N = 2,500 to 40,000 doubling, each reviewed in a process of its own, alone and with a
// small function after it: times, the ratio to the size before (linear: about 2) and to the
// same bytes of plain words, peak RSS and address space. With programs named, each row is
// reviewed by each of them in turn.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "file_review.hpp"
#include "hotspots_lumora/languages/front_end/parse_failure.hpp"
#include "hotspots_lumora/languages/front_end/parser.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace hl = hotspots_lumora::languages;
namespace fs = std::filesystem;

namespace {

struct Source {
  std::string path;
  std::string text;
  std::size_t lines = 0;
};

// The words that open a block of the language and need a closing word, one line's worth.
std::vector<std::string> opening_words(const std::string& extension) {
  if (extension == ".rb") return {"begin ", "x.each do |y| "};
  if (extension == ".ex" || extension == ".exs") return {"fn -> ", "if x do "};
  if (extension == ".erl") return {"case X of a -> ", "begin "};
  return {};
}

// The heads of blocks that wrap definitions and whose brace a typist leaves open as well.
std::vector<std::string> block_heads(const std::string& extension) {
  for (const char* e : {".cpp", ".cc", ".cxx", ".hpp", ".hh", ".h", ".mm"}) {
    if (extension == e) return {"namespace a { "};
  }
  return {};
}

// Strings whose embedded code is left open, one line's worth: each string and embedding read
// in the reading of every one around it.
std::vector<std::string> open_embeddings(const std::string& extension) {
  if (extension == ".rb") return {"\"#{"};
  return {};
}

std::vector<std::string> openers_of(const std::string& extension) {
  std::vector<std::string> out{"fn() { ", "f(", "[", "if (x) { "};
  for (auto& w : opening_words(extension)) out.push_back(w);
  for (auto& e : open_embeddings(extension)) out.push_back(e);
  for (auto& h : block_heads(extension)) out.push_back(h);
  return out;
}

// The opener with what closes it, for the balanced line a mutant is also compared with: the
// same functions and blocks, closed.
std::string balanced(const std::string& opener, const std::string& extension) {
  const auto words = opening_words(extension);
  if (std::find(words.begin(), words.end(), opener) != words.end()) return opener + "end ";
  const auto embeddings = open_embeddings(extension);
  if (std::find(embeddings.begin(), embeddings.end(), opener) != embeddings.end()) return opener + "}\" ";
  std::string closers;
  for (const char c : opener) {
    if (c == '{') closers.insert(closers.begin(), '}');
    if (c == '(') closers.insert(closers.begin(), ')');
    if (c == '[') closers.insert(closers.begin(), ']');
  }
  return opener + closers + " ";
}

std::string repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// The text with `line` inserted before the line at `at` (0: before the code).
std::string with_line(const std::string& text, std::size_t at, const std::string& line) {
  std::size_t pos = 0;
  for (std::size_t i = 0; i < at && pos != std::string::npos; ++i) {
    pos = text.find('\n', pos);
    if (pos != std::string::npos) ++pos;
  }
  if (pos == std::string::npos) pos = text.size();
  return text.substr(0, pos) + line + "\n" + text.substr(pos);
}

// Where a mutant's line goes: before the line at `at` (0: before the code).
struct Placement {
  const char* name;
  std::size_t at;
};

std::string_view trimmed(std::string_view line) {
  const auto first = line.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return line.substr(first, line.find_last_not_of(" \t\r") + 1 - first);
}

bool ends_with(std::string_view s, std::string_view end) {
  return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

// Before the code and in the middle of the file; after the first line from the middle on that
// hands a call an object ("g(x, {": a line typed there is given up at the call's ')') and
// after the first that heads a body.
std::vector<Placement> placements_of(const Source& f) {
  std::vector<Placement> out{{"before", 0}, {"inside", f.lines / 2}};
  std::vector<std::string_view> lines;
  for (std::size_t from = 0; from <= f.text.size();) {
    const std::size_t end = std::min(f.text.find('\n', from), f.text.size());
    lines.push_back(std::string_view(f.text).substr(from, end - from));
    from = end + 1;
  }
  const auto first_from_middle = [&](auto&& is) -> std::size_t {
    for (std::size_t i = lines.size() / 2; i < lines.size(); ++i) {
      if (is(trimmed(lines[i]))) return i + 1;
    }
    return 0;
  };
  if (const std::size_t at = first_from_middle([](std::string_view l) { return ends_with(l, "({") || ends_with(l, ", {"); }))
    out.push_back({"in a call", at});
  if (const std::size_t at = first_from_middle(
          [](std::string_view l) { return l.rfind("def ", 0) == 0 || ends_with(l, ") {") || ends_with(l, ") do"); }))
    out.push_back({"in a body", at});
  return out;
}

double review_seconds(const std::string& path, const std::string& text) {
  const auto t0 = std::chrono::steady_clock::now();
  try {
    (void)vx_bench::review_file(path, text);
  } catch (const hl::ParseException&) {
  } catch (const std::exception& e) {
    std::fprintf(stderr, "UNEXPECTED: %s: %s\n", path.c_str(), e.what());
  }
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

std::map<std::string, std::vector<Source>> corpus_from(const fs::path& root, const std::string& extension,
                                                       std::size_t per_extension) {
  std::vector<std::string> paths;
  for (const auto& entry : fs::recursive_directory_iterator(root, fs::directory_options::skip_permission_denied)) {
    if (!entry.is_regular_file()) continue;
    const std::string path = entry.path().string();
    if (!hl::supports_file_type(path)) continue;
    if (!extension.empty() && hl::extension_of(path) != extension) continue;
    paths.push_back(path);
  }
  std::sort(paths.begin(), paths.end());
  std::map<std::string, std::vector<Source>> out;
  for (const auto& path : paths) {
    auto& files = out[hl::extension_of(path)];
    if (files.size() >= per_extension) continue;
    std::ifstream in(path, std::ios::binary);
    Source s{path, std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>())};
    s.lines = static_cast<std::size_t>(std::count(s.text.begin(), s.text.end(), '\n')) + 1;
    if (s.lines < 50 || s.lines > 1500) continue;
    files.push_back(std::move(s));
  }
  return out;
}


// One way to nest blocks in a file of the extension: head, n openers, a middle, n closers, tail.
struct DeepRow {
  const char* extension;
  const char* name;
  std::string head, opener, middle, closer, tail;
};

std::vector<DeepRow> deep_rows() {
  std::vector<DeepRow> rows;
  // One extension per language.
  for (const char* e : {".java", ".js", ".ts", ".py", ".rb", ".c", ".cpp", ".m", ".cs", ".vb", ".cls", ".go",
                        ".rs", ".swift", ".kt", ".scala", ".groovy", ".dart", ".php", ".pl", ".erl", ".ex",
                        ".clj", ".tcl", ".ps1", ".brs"}) {
    if (!hl::supports_file_type(std::string("deep") + e)) continue;
    rows.push_back({e, "{", "", "{", "", "}", "\n"});
    // Tcl reads a parenthesis as a character of a word; its other brackets are [ ].
    if (std::strcmp(e, ".tcl") == 0) {
      rows.push_back({e, "[", "", "[", "", "]", "\n"});
    } else {
      rows.push_back({e, "(", "", "(", "", ")", "\n"});
    }
  }
  rows.push_back({".erl", "case", "f(X) -> ", "case X of a -> ", "ok", " end", ".\n"});
  rows.push_back({".ex", "if do", "defmodule M do\n  def f(x) do\n", "if x do\n", ":ok\n", "end\n", "  end\nend\n"});
  rows.push_back({".rb", "if", "def f(x)\n", "if x\n", "1\n", "end\n", "end\n"});
  rows.push_back({".vb", "If Then", "Module M\nSub F(x As Integer)\n", "If x Then\n", "x = 1\n", "End If\n",
                  "End Sub\nEnd Module\n"});
  rows.push_back({".brs", "if then", "function f(x)\n", "if x then\n", "x = 1\n", "end if\n", "end function\n"});
  return rows;
}

struct DeepOutcome {
  std::string said;
  double seconds = 0;
  long peak_kb = 0;
  long virtual_peak_kb = 0;  // the address space's peak (VmPeak), where it was read
};

// The peak of a child's address space (VmPeak), read every 2 ms until it ends (a high-water
// mark: what it reaches in its last 2 ms may be missed); the child is left to be reaped.
long virtual_peak_kb_of(pid_t pid) {
  long peak = 0;
  while (true) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
      if (line.rfind("VmPeak:", 0) == 0) peak = std::max(peak, std::atol(line.c_str() + 7));
    }
    siginfo_t info{};
    if (waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0 || info.si_pid != 0) break;
    usleep(2000);
  }
  return peak;
}

// Reviews the text in a child process: what the review said, the child's time and its peak RSS.
DeepOutcome review_in_a_process(const std::string& path, const std::string& text) {
  int pipe_fds[2];
  if (pipe(pipe_fds) != 0) return {"pipe failed"};
  const auto t0 = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    close(pipe_fds[0]);
    std::string said = "reviewed";
    try {
      (void)vx_bench::review_file(path, text);
    } catch (const std::exception& e) {
      said = e.what();
    }
    said = said.substr(0, 200);
    (void)!write(pipe_fds[1], said.data(), said.size());
    _exit(0);
  }
  close(pipe_fds[1]);
  DeepOutcome out;
  if (pid > 0) out.virtual_peak_kb = virtual_peak_kb_of(pid);
  char buffer[256];
  for (ssize_t got; (got = read(pipe_fds[0], buffer, sizeof buffer)) > 0;) out.said.append(buffer, static_cast<std::size_t>(got));
  close(pipe_fds[0]);
  int status = 0;
  rusage usage{};
  if (pid < 0 || wait4(pid, &status, 0, &usage) < 0) return {"fork failed"};
  out.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  out.peak_kb = usage.ru_maxrss;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    out.said = "process ended by signal " + std::to_string(WIFSIGNALED(status) ? WTERMSIG(status) : 0);
  }
  return out;
}

// Every row refused at once is the finding wanted; returns how many were not.
int deep_nesting_rows() {
  int wrong = 0;
  std::printf("%-8s %-9s %7s  %-22s %8s %9s %9s\n", "language", "blocks", "depth", "review", "seconds", "peak MB",
              "nested 2");
  for (const DeepRow& row : deep_rows()) {
    const std::string path = std::string("deep") + row.extension;
    const auto text = [&](int n) { return row.head + repeat(row.opener, n) + row.middle + repeat(row.closer, n) + row.tail; };
    const DeepOutcome shallow = review_in_a_process(path, text(2));
    for (const int depth : {20000, 60000}) {
      const DeepOutcome deep = review_in_a_process(path, text(depth));
      const bool refused = deep.said.find("nested too deeply") != std::string::npos;
      if (!refused) ++wrong;
      std::printf("%-8s %-9s %7d  %-22s %8.3f %9.1f %9.1f\n", row.extension, row.name, depth,
                  refused ? "nested too deeply" : deep.said.substr(0, 22).c_str(), deep.seconds, deep.peak_kb / 1024.0,
                  shallow.peak_kb / 1024.0);
      std::fflush(stdout);
    }
  }
  std::printf("rows not refused: %d\n", wrong);
  return wrong == 0 ? 0 : 1;
}

// Texts that grow along one line or one run of marks, per language: each row at two sizes,
// reviewed in a process of its own. Linear work gives a time ratio near the size ratio (4);
// the peak RSS beside it is that of the larger text.
struct SizeRow {
  const char* extension;
  const char* name;
  std::string unit, closer, tail;  // N units, N closers, the tail
  int units;                        // N at the smaller size
};

std::vector<SizeRow> size_rows() {
  std::vector<SizeRow> rows;
  // Comments that nest, their openers and closers touching: closed, never closed, and closers
  // alone; each language's own small function after them.
  const std::pair<const char*, const char*> nesting[] = {
      {".rs", "\nfn main() { let x = 1; }\n"},
      {".scala", "\nobject A { def f(x: Int) = if (x > 1) 1 else 2 }\n"},
      {".swift", "\nfunc f(x: Int) -> Int { if x > 1 { return 1 }; return 2 }\n"},
      {".kt", "\nfun f(x: Int): Int { if (x > 1) { return 1 }; return 2 }\n"},
      {".dart", "\nint f(int x) { if (x > 1) { return 1; } return 2; }\n"},
  };
  for (const auto& [e, function] : nesting) {
    rows.push_back({e, "/* x N, */ x N", "/*", "*/", function, 20000});
    rows.push_back({e, "/* x N", "/*", "", function, 20000});
    rows.push_back({e, "*/ x N", "*/", "", function, 20000});
    rows.push_back({e, "/* /* */ x N", "/* /* */ ", "", function, 5000});
  }
  // One long line of calls, and a line per call.
  const std::pair<const char*, const char*> calls[] = {
      {".dart", "foo(a, b); "}, {".kt", "foo(a, b); "}, {".erl", "foo(a, b), "}, {".rs", "foo(a, b); "},
      {".java", "foo(a, b); "}, {".js", "foo(a, b); "}, {".py", "foo(a, b); "}, {".swift", "foo(a, b); "},
  };
  for (const auto& [e, call] : calls) {
    rows.push_back({e, "one line of calls", call, "", "\n", 20000});
  }
  // Dart: an import after the statements.
  rows.push_back({".dart", "calls, then import", "foo(a, b);\n", "", "import 'dart:math';\n", 2000});
  // Dart: functions, then a stray ')' (a list being typed elsewhere): the second stage reads
  // every function's parameter list.
  rows.push_back({".dart", "functions, then a stray ')'", "int f(int a) { return a; }\n", "", ")\n", 1000});
  return rows;
}

// Reviews the text with `program review` (its standard input read from a file) in a child
// process that is ended after `limit_seconds`: whether it answered, its time and peak RSS.
DeepOutcome review_by_program(const std::string& program, const std::string& path, const std::string& text,
                              unsigned limit_seconds) {
  char input[] = "/tmp/hostile_sizes_XXXXXX";
  const int fd = mkstemp(input);
  if (fd < 0) return {"mkstemp failed"};
  (void)!write(fd, text.data(), text.size());
  lseek(fd, 0, SEEK_SET);
  const auto t0 = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(fd, 0);
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    dup2(null, 2);
    alarm(limit_seconds);
    execl(program.c_str(), program.c_str(), "review", "--file-name", path.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  close(fd);
  unlink(input);
  int status = 0;
  rusage usage{};
  DeepOutcome out{"reviewed"};
  if (pid > 0) out.virtual_peak_kb = virtual_peak_kb_of(pid);
  if (pid < 0 || wait4(pid, &status, 0, &usage) < 0) return {"fork failed"};
  out.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  out.peak_kb = usage.ru_maxrss;
  if (WIFSIGNALED(status)) out.said = WTERMSIG(status) == SIGALRM ? "timed out" : "signal " + std::to_string(WTERMSIG(status));
  else if (WEXITSTATUS(status) != 0) out.said = "exit " + std::to_string(WEXITSTATUS(status));
  return out;
}

// Each row through each program given (a base build beside this one, in the same run), or in
// this process's own review when none is.
int size_rows_report(const std::vector<std::string>& programs) {
  std::printf("%-7s %-20s %-9s %6s %8s %8s %6s %8s\n", "lang", "row", "build", "N", "seconds", "4N secs", "ratio",
              "peak MB");
  const unsigned limit = 30;
  for (const SizeRow& row : size_rows()) {
    const std::string path = std::string("src/sizes") + row.extension;
    const auto text = [&](int n) { return repeat(row.unit, n) + repeat(row.closer, n) + row.tail; };
    for (std::size_t k = 0; k < std::max<std::size_t>(1, programs.size()); ++k) {
      const auto review = [&](int n) {
        return programs.empty() ? review_in_a_process(path, text(n)) : review_by_program(programs[k], path, text(n), limit);
      };
      const DeepOutcome small = review(row.units);
      const DeepOutcome large = small.said == "reviewed" ? review(4 * row.units) : small;
      const std::string build = programs.empty() ? "this" : "#" + std::to_string(k + 1);
      std::printf("%-7s %-20s %-9s %6d %8.3f %8.3f %6.1f %8.1f  %s\n", row.extension, row.name, build.c_str(),
                  row.units, small.seconds, large.seconds, large.seconds / std::max(1e-3, small.seconds),
                  large.peak_kb / 1024.0, large.said == "reviewed" ? "" : large.said.substr(0, 40).c_str());
      std::fflush(stdout);
    }
  }
  return 0;
}

// Every opener kind of a language left open N times: its strings, comments, brackets,
// interpolations, heredocs and block words, and a run of NUL bytes. A text being typed holds
// such runs, and a repository may hold a file full of NULs under a source file's name.
struct UnclosedRow {
  const char* extension;
  const char* kind;
  std::string head;  // what the language needs before code (PHP's tag)
  std::string unit;  // one opener, left open
};

std::vector<UnclosedRow> unclosed_rows() {
  using Openers = std::vector<std::pair<const char*, std::string>>;
  struct Language {
    const char* extension;
    std::string head;
    Openers openers;
  };
  const Openers c_family = {{"brace", "{"},   {"paren", "("}, {"bracket", "["},
                            {"string", "\""}, {"char", "'"},  {"comment", "/*"}};
  const auto with = [&](const Openers& more) {
    Openers all = c_family;
    all.insert(all.end(), more.begin(), more.end());
    return all;
  };
  const std::vector<Language> languages = {
      {".java", "", with({{"text block", "\"\"\""}})},
      {".js", "", with({{"template", "`"}, {"template hole", "`${"}, {"regex", "/"}, {"markup", "x = <a>"},
                        {"markup brace", "x = <a>{"}})},
      {".ts", "", with({{"template", "`"}, {"template hole", "`${"}, {"type args", "<"}, {"cast", "y = <T>("}})},
      {".py", "", {{"paren", "("}, {"bracket", "["}, {"brace", "{"}, {"string", "\""}, {"single", "'"},
                   {"triple", "\"\"\""}, {"triple single", "'''"}, {"f-string hole", "f\"{"}}},
      {".cs", "", with({{"verbatim", "@\""}, {"interpolated", "$\""}, {"hole", "$\"{"}, {"raw", "\"\"\""}})},
      {".cpp", "", with({{"raw string", "R\"x("}, {"#if", "#if A\n"}, {"lambda list", "[](T&& a, "}})},
      {".c", "", with({{"#if", "#if A\n"}})},
      {".h", "", with({{"#if", "#if A\n"}})},
      {".m", "", with({{"objc string", "@\""}, {"@interface", "@interface A\n"}, {"@{", "@{"}})},
      {".kt", "", with({{"raw", "\"\"\""}, {"template hole", "\"${"}})},
      {".go", "", with({{"raw", "`"}})},
      {".rs", "", with({{"raw", "r#\""}})},
      {".swift", "", with({{"multi-line", "\"\"\""}, {"interpolation", "\"\\("}})},
      {".scala", "", with({{"multi-line", "\"\"\""}, {"interpolation", "s\"${"}})},
      {".groovy", "", with({{"triple", "\"\"\""}, {"triple single", "'''"}, {"gstring hole", "\"${"}})},
      {".dart", "", with({{"triple", "\"\"\""}, {"triple single", "'''"}, {"hole", "\"${"}})},
      {".cls", "", {{"brace", "{"}, {"paren", "("}, {"bracket", "["}, {"string", "'"}, {"double", "\""},
                    {"comment", "/*"}}},
      {".php", "<?php\n", with({{"hole ${", "\"${"}, {"hole {$", "\"{$"}, {"heredoc", "<<<EOT\n"}, {"#", "#"}})},
      {".rb", "", {{"paren", "("}, {"bracket", "["}, {"brace", "{"}, {"string", "\""}, {"single", "'"},
                   {"interpolation", "\"#{"}, {"percent", "%w("}, {"heredoc", "x = <<EOS\n"},
                   {"=begin", "=begin\n"}, {"begin", "begin "}, {"do", "x.each do |y| "}}},
      {".pl", "", {{"brace", "{"}, {"paren", "("}, {"bracket", "["}, {"string", "\""}, {"single", "'"},
                   {"qq", "qq{"}, {"heredoc", "print <<EOT;\n"}, {"pod", "=pod\n"}, {"empty line", "\n"}}},
      {".ex", "", {{"paren", "("}, {"bracket", "["}, {"brace", "{"}, {"string", "\""}, {"single", "'"},
                   {"heredoc", "\"\"\"\n"}, {"interpolation", "\"#{"}, {"sigil", "~s("}, {"do", "if x do "},
                   {"fn", "fn -> "}}},
      {".erl", "", {{"paren", "("}, {"bracket", "["}, {"brace", "{"}, {"string", "\""}, {"atom", "'"},
                    {"binary", "<<"}, {"case", "case X of a -> "}, {"begin", "begin "}}},
      {".clj", "", {{"paren", "("}, {"bracket", "["}, {"brace", "{"}, {"set", "#{"}, {"fn", "#("},
                    {"string", "\""}}},
      {".tcl", "", {{"brace", "{"}, {"bracket", "["}, {"string", "\""}, {"proc", "proc f {} {"}}},
      {".ps1", "", {{"brace", "{"}, {"paren", "("}, {"bracket", "["}, {"string", "\""}, {"single", "'"},
                    {"here-string", "@\"\n"}, {"single here-string", "@'\n"}, {"comment", "<#"},
                    {"subexpression", "$("}}},
      {".vb", "", {{"paren", "("}, {"brace", "{"}, {"string", "\""}, {"interpolated", "$\"{"},
                   {"Sub", "Sub F()\n"}, {"If", "If x Then\n"}, {"xml", "x = <a>"}, {"xml hole", "x = <a><%= "}}},
      {".brs", "", {{"paren", "("}, {"bracket", "["}, {"brace", "{"}, {"string", "\""},
                    {"function", "function f()\n"}, {"if", "if x then\n"}}},
  };
  std::vector<UnclosedRow> rows;
  for (const Language& l : languages) {
    if (!hl::supports_file_type(std::string("u") + l.extension)) continue;
    for (const auto& [kind, unit] : l.openers) rows.push_back({l.extension, kind, l.head, unit});
    rows.push_back({l.extension, "NUL", l.head, std::string(1, '\0')});
  }
  return rows;
}

// A small function of the language, after the openers.
std::string small_function(const std::string& extension) {
  static const std::map<std::string, std::string> functions = {
      {".py", "def f(x):\n    if x > 1:\n        return 1\n    return 2\n"},
      {".rb", "def f(x)\n  if x > 1\n    1\n  end\nend\n"},
      {".ex", "defmodule M do\n  def f(x) do\n    if x > 1, do: 1, else: 2\n  end\nend\n"},
      {".erl", "f(X) -> case X of 1 -> a; _ -> b end.\n"},
      {".clj", "(defn f [x] (if (> x 1) 1 2))\n"},
      {".tcl", "proc f {x} { if {$x > 1} { return 1 }; return 2 }\n"},
      {".ps1", "function F($x) { if ($x -gt 1) { return 1 }; return 2 }\n"},
      {".vb", "Module M\nFunction F(x As Integer) As Integer\nIf x > 1 Then Return 1\nReturn 2\nEnd Function\nEnd Module\n"},
      {".brs", "function f(x)\n  if x > 1 then return 1\n  return 2\nend function\n"},
      {".pl", "sub f { my ($x) = @_; if ($x > 1) { return 1; } return 2; }\n"},
      {".php", "function f($x) { if ($x > 1) { return 1; } return 2; }\n"},
      {".go", "func f(x int) int { if x > 1 { return 1 }; return 2 }\n"},
      {".rs", "fn f(x: i32) -> i32 { if x > 1 { return 1; } 2 }\n"},
      {".swift", "func f(x: Int) -> Int { if x > 1 { return 1 }; return 2 }\n"},
      {".kt", "fun f(x: Int): Int { if (x > 1) { return 1 }; return 2 }\n"},
      {".scala", "object A { def f(x: Int) = if (x > 1) 1 else 2 }\n"},
      {".dart", "int f(int x) { if (x > 1) { return 1; } return 2; }\n"},
      {".cls", "public class A { Integer f(Integer x) { if (x > 1) { return 1; } return 2; } }\n"},
      {".java", "class A { int f(int x) { if (x > 1) { return 1; } return 2; } }\n"},
      {".cs", "class A { int f(int x) { if (x > 1) { return 1; } return 2; } }\n"},
      {".groovy", "class A { int f(int x) { if (x > 1) { return 1; } return 2; } }\n"},
  };
  const auto it = functions.find(extension);
  // C, C++, Objective-C, JavaScript, TypeScript
  return it != functions.end() ? it->second : "int f(int x) { if (x > 1) { return 1; } return 2; }\n";
}

// Each row at N = 2,500 ... 40,000 (doubling; a size that takes over 10 s ends the row), in a
// process of its own, as the text alone and with a small function after it, beside the same
// number of bytes of plain words (and the function): the slower time, the ratio to the size
// before (linear work: about 2) and to the plain text, peak RSS and address space.
int unclosed_rows_report(const std::vector<std::string>& programs, const std::string& only) {
  std::printf("%-7s %-20s %-6s %6s %8s %8s %7s %8s %8s %8s  %s\n", "lang", "opener", "build", "N", "alone s", "+code s",
              "x prev", "x plain", "RSS MB", "VM MB", "said");
  const unsigned limit = 30;
  for (const UnclosedRow& row : unclosed_rows()) {
    if (!only.empty() && only != row.extension) continue;
    const std::string path = std::string("src/unclosed") + row.extension;
    const std::string function = "\n" + small_function(row.extension);
    for (std::size_t k = 0; k < std::max<std::size_t>(1, programs.size()); ++k) {
      const auto review = [&](const std::string& text) {
        return programs.empty() ? review_in_a_process(path, text) : review_by_program(programs[k], path, text, limit);
      };
      const std::string build = programs.empty() ? "this" : "#" + std::to_string(k + 1);
      double previous = 0;
      for (int n = 2500; n <= 40000; n *= 2) {
        const std::string shape = repeat(row.unit, n);
        std::string plain;
        while (plain.size() + 2 <= shape.size()) plain += "a ";
        plain.resize(shape.size(), ' ');
        const DeepOutcome alone = review(row.head + shape);
        const DeepOutcome with_code = review(row.head + shape + function);
        const DeepOutcome without = review(row.head + plain + function);
        const DeepOutcome& slower = alone.seconds > with_code.seconds ? alone : with_code;
        const double seconds = slower.seconds;
        std::printf("%-7s %-20s %-6s %6d %8.3f %8.3f %7.1f %8.1f %8.1f %8.1f  %s\n", row.extension, row.kind,
                    build.c_str(), n, alone.seconds, with_code.seconds,
                    previous > 0 ? seconds / std::max(1e-3, previous) : 0.0, seconds / std::max(1e-3, without.seconds),
                    std::max(alone.peak_kb, with_code.peak_kb) / 1024.0,
                    std::max(alone.virtual_peak_kb, with_code.virtual_peak_kb) / 1024.0,
                    slower.said == "reviewed" ? "" : slower.said.substr(0, 40).c_str());
        std::fflush(stdout);
        previous = seconds;
        if (seconds > 10) break;
      }
    }
  }
  return 0;
}

// Methods whose lines end with a lone carriage return, as an old editor saves them: N methods
// (N = 25 to 25,600, doubling), each reviewed in a process of its own beside the same methods
// with line feeds: seconds, the ratio to the size before (linear: about 2) and to the line
// feeds' time, peak RSS and address space. Rows: methods with parentheses at the top; methods
// without them in a class, their first statement an `if`; methods with keyword parameters in a
// module; and methods of `self` with no parameters beside methods with blocks and modifiers
// (shapes whose bodies a grammar that took no lone carriage return for a line end read as a
// parameter's default). A size that takes over 10 s ends the row.
int carriage_return_rows(const std::vector<std::string>& programs) {
  std::printf("%-7s %-28s %-6s %5s %8s %8s %7s %8s %8s %8s  %s\n", "lang", "row", "build", "N", "CR s", "LF s",
              "x prev", "x LF", "RSS MB", "VM MB", "said");
  const unsigned limit = 60;
  struct Row {
    const char* name;
    std::string head;
    std::string method;  // "#" stands for the method's number
    std::string tail;
  };
  const std::vector<Row> rows = {
      {"methods, CR line ends", "", "def m#(x)\n  if x > 1\n    x + 1\n  else\n    x - 1\n  end\nend\n\n", ""},
      {"bare methods in a class, CR", "class A\n", "  def m#\n    if x\n      1\n    end\n  end\n\n", "end\n"},
      {"keyword params in module, CR", "module A\n", "  def m# a:, b: 1\n    a + b\n  end\n\n", "end\n"},
      {"self methods and blocks, CR", "module M\n  class A < B\n",
       "    def self.name#\n      :x\n    end\n\n    def up#(g)\n      return [] unless g\n      g.each do |e|\n"
       "        e.drop if e.root?\n      end\n    end\n\n",
       "  end\nend\n"},
  };
  for (std::size_t k = 0; k < std::max<std::size_t>(1, programs.size()); ++k) {
    const auto review = [&](const std::string& text) {
      return programs.empty() ? review_in_a_process("src/cr.rb", text)
                              : review_by_program(programs[k], "src/cr.rb", text, limit);
    };
    const std::string build = programs.empty() ? "this" : "#" + std::to_string(k + 1);
    for (const Row& row : rows) {
      double previous = 0;
      for (int n = 25; n <= 25600; n *= 2) {
        std::string lf = row.head;
        for (int i = 0; i < n; ++i) {
          std::string method = row.method;
          method.replace(method.find('#'), 1, std::to_string(i));
          lf += method;
        }
        lf += row.tail;
        std::string cr = lf;
        std::replace(cr.begin(), cr.end(), '\n', '\r');
        const DeepOutcome with_cr = review(cr);
        const DeepOutcome with_lf = review(lf);
        std::printf("%-7s %-28s %-6s %5d %8.3f %8.3f %7.1f %8.1f %8.1f %8.1f  %s\n", ".rb", row.name, build.c_str(),
                    n, with_cr.seconds, with_lf.seconds,
                    previous > 0 ? with_cr.seconds / std::max(1e-3, previous) : 0.0,
                    with_cr.seconds / std::max(1e-3, with_lf.seconds), with_cr.peak_kb / 1024.0,
                    with_cr.virtual_peak_kb / 1024.0,
                    with_cr.said == "reviewed" ? "" : with_cr.said.substr(0, 40).c_str());
        std::fflush(stdout);
        previous = with_cr.seconds;
        if (with_cr.seconds > 10 || with_cr.said != "reviewed") break;
      }
    }
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: hostile_input_bench FOLDER [EXTENSION] [FILES_PER_EXTENSION] [LIMIT]\n"
                         "       hostile_input_bench --deep\n"
                         "       hostile_input_bench --sizes [VX_IDE ...]\n"
                         "       hostile_input_bench --unclosed [--only EXTENSION] [VX_IDE ...]\n"
                         "       hostile_input_bench --carriage-returns [VX_IDE ...]\n");
    return 2;
  }
  if (std::strcmp(argv[1], "--deep") == 0) return deep_nesting_rows();
  if (std::strcmp(argv[1], "--sizes") == 0) return size_rows_report(std::vector<std::string>(argv + 2, argv + argc));
  if (std::strcmp(argv[1], "--carriage-returns") == 0) {
    return carriage_return_rows(std::vector<std::string>(argv + 2, argv + argc));
  }
  if (std::strcmp(argv[1], "--unclosed") == 0) {
    std::string only;
    int first = 2;
    if (argc > 3 && std::strcmp(argv[2], "--only") == 0) only = argv[3], first = 4;
    return unclosed_rows_report(std::vector<std::string>(argv + first, argv + argc), only);
  }
  const std::string extension = argc > 2 ? argv[2] : "";
  const std::size_t per_extension = argc > 3 ? static_cast<std::size_t>(std::max(1, std::atoi(argv[3]))) : 3;
  const double limit = argc > 4 ? std::atof(argv[4]) : 10.0;
  const auto corpus = corpus_from(argv[1], extension, per_extension);
  std::size_t over = 0;
  for (const auto& [ext, files] : corpus) {
    double worst = 0, worst_balanced = 0;
    std::string worst_case, worst_balanced_case;
    for (const Source& f : files) {
      // The file's own time: the fastest of three readings (each text a little different).
      double base = 1e9;
      for (int i = 1; i <= 3; ++i) base = std::min(base, review_seconds(f.path, f.text + std::string(i, '\n')));
      for (const std::string& opener : openers_of(ext)) {
        for (const int n : {10, 30, 100, 300}) {
          for (const Placement& place : placements_of(f)) {
            const std::string text = with_line(f.text, place.at, repeat(opener, n));
            double seconds = review_seconds(f.path, text);
            const std::string closed = with_line(f.text, place.at, repeat(balanced(opener, ext), n));
            double closed_seconds = review_seconds(f.path, closed);
            // On a loaded machine one slow reading of a millisecond text is no finding: a
            // mutant over the limit is read twice more, and the fastest reading of each counts.
            for (int again = 0; again < 2 && std::max(seconds / base, seconds / closed_seconds) > limit; ++again) {
              seconds = std::min(seconds, review_seconds(f.path, text));
              closed_seconds = std::min(closed_seconds, review_seconds(f.path, closed));
            }
            const double ratio = seconds / base;
            const double to_balanced = seconds / std::max(1e-6, closed_seconds);
            char label[512];
            std::snprintf(label, sizeof label, "%s: %d x \"%s\" %s", f.path.c_str(), n, opener.c_str(), place.name);
            if (ratio > worst) worst = ratio, worst_case = label;
            if (to_balanced > worst_balanced) {
              worst_balanced = to_balanced;
              char times[96];
              std::snprintf(times, sizeof times, " (%.3f s, balanced %.3f s)", seconds, closed_seconds);
              worst_balanced_case = std::string(label) + times;
            }
            if (ratio > limit) {
              ++over;
              std::printf("  over %.0fx: %s: %.1fx (%.3f s, file %.3f s)\n", limit, label, ratio, ratio * base, base);
            }
          }
        }
      }
    }
    if (!files.empty()) {
      std::printf("%s: %zu files, worst %.1fx (%s)\n", ext.c_str(), files.size(), worst, worst_case.c_str());
      std::printf("%s: worst against the same line balanced %.1fx (%s)\n", ext.c_str(), worst_balanced,
                  worst_balanced_case.c_str());
    }
    std::fflush(stdout);
  }
  std::printf("mutants over %.0fx: %zu\n", limit, over);
  return 0;
}
