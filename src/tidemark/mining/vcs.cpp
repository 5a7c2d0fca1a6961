/*
 * Runs git for the mining layer and reads back what it prints. Both public runners go through
 * run_git_cmd_with, which adds the environment and the debug log; they differ only in the
 * git_command function they pass. The environment picks up the ssh key that an SshIdentityScope
 * has set on the calling thread. cat_file_batch writes its requests to one git process and pairs
 * the parsed answers with the files by position, so requests, files and answers must stay in the
 * same order.
 */
#include "tidemark/mining/vcs.hpp"

#include <chrono>
#include <stdexcept>

#include <spdlog/spdlog.h>

#include "tidemark/parsers/unicode.hpp"
#include "veltarion/analysis/timed_analysis_progress.hpp"
#include "veltarion/devtools/errors.hpp"
#include "veltarion/util/utf8.hpp"

namespace tidemark::mining::vcs {

namespace {

// One value for each thread: a scope does not reach git commands that another thread starts, even
// a thread created inside the scope.
thread_local std::optional<fs::path> ssh_identity_file;

// A single-quoted word for the shell that git hands GIT_SSH_COMMAND to.
std::string shell_quote(const std::string& word) {
  // A single quote cannot be escaped inside single quotes, so each one closes the word, adds an
  // escaped quote and reopens it: it's becomes 'it'\''s'.
  std::string out = "'";
  for (char c : word) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

using Runner = GitResult (*)(const git_command::Command&);

GitResult run_git_cmd_with(Runner runner, const std::string& git_cmd, std::vector<std::string> args,
                           GitOptions options) {
  // Read once, so that the start and finish lines are logged together or not at all, even if the
  // level changes during the run.
  const bool debug = spdlog::should_log(spdlog::level::debug);
  std::string shown;
  if (debug) {
    // Must be built before the arguments are moved into the command; the finish line reuses it.
    shown = git_command::masked_args(args);
    spdlog::debug("Run {} :start with args {}", git_cmd, shown);
  }
  const std::int64_t t0 = veltarion::analysis::timed_analysis_progress::system_clock_time_stamp();
  git_command::Command command{git_cmd, std::move(args), std::move(options), git_non_interactive_env()};
  GitResult result = runner(command);
  const std::int64_t t1 = veltarion::analysis::timed_analysis_progress::system_clock_time_stamp();
  if (debug) {
    const double elapsed = veltarion::analysis::timed_analysis_progress::duration_in_msecs(t0, t1);
    const std::string status =
        result.exit > 0 ? ":exit " + std::to_string(result.exit) + " :error " + git_command::mask_urls_in_text(result.err)
                        : std::string();
    spdlog::debug("Run {} :finish in {} msecs with args {} {}", git_cmd, elapsed, shown, status);
  }
  return result;
}

std::string lenient_utf8(std::string_view bytes) {
  std::string scratch;
  // Copied into a string of its own while scratch is alive, because the view may point into it.
  return std::string(veltarion::util::as_valid_utf8(bytes, scratch));
}

[[noreturn]] void bad_reply(std::size_t offset, const char* what) {
  throw std::runtime_error("Unexpected git cat-file --batch reply at byte " + std::to_string(offset) + ": " + what);
}

// Tests for a followed by b without joining them. The offset must not exceed the text's size, or
// the unsigned subtraction wraps round.
bool starts_with_at(std::string_view text, std::size_t offset, std::string_view a, std::string_view b) {
  return text.size() - offset >= a.size() + b.size() && text.compare(offset, a.size(), a) == 0 &&
         text.compare(offset + a.size(), b.size(), b) == 0;
}

}  // namespace

git_command::Env git_non_interactive_env() {
  // BatchMode makes ssh fail where it would otherwise ask for a password or passphrase. The key
  // path is quoted below because a shell splits this text into words.
  std::string ssh = "ssh -o BatchMode=yes";
  if (ssh_identity_file) ssh += " -i " + shell_quote(ssh_identity_file->string());
  return {{"GIT_TERMINAL_PROMPT", "0"}, {"GCM_INTERACTIVE", "0"}, {"GCM_GUI_PROMPT", "0"}, {"GIT_SSH_COMMAND", ssh}};
}

// Saves the outer value before replacing it, so scopes nest. Passing no file suspends an outer
// scope's key until this one ends.
SshIdentityScope::SshIdentityScope(std::optional<fs::path> identity_file) : previous_(std::move(ssh_identity_file)) {
  ssh_identity_file = std::move(identity_file);
}
// Writes the variable of the thread it runs on, so a scope must end on the thread that began it.
SshIdentityScope::~SshIdentityScope() { ssh_identity_file = std::move(previous_); }

GitOptions in_repo(const fs::path& repo) {
  GitOptions o;
  o.dir = repo;
  return o;
}

GitResult run_failable_git_cmd(const std::string& git_cmd, std::vector<std::string> args, GitOptions options) {
  return run_git_cmd_with(&git_command::run, git_cmd, std::move(args), std::move(options));
}

GitResult run_failable_git_cmd_without_lock(const std::string& git_cmd, std::vector<std::string> args,
                                            GitOptions options) {
  return run_git_cmd_with(&git_command::run_unlocked, git_cmd, std::move(args), std::move(options));
}

void fatal_error(int exit, const std::string& err, const std::vector<std::string>& args, const GitOptions& options) {
  std::string shown = git_command::masked_args(args);
  // Drops the first and last character of the masked text, since the message puts its own angle
  // brackets around it.
  shown = shown.substr(1, shown.size() - 2);
  if (options.dir) shown += " :dir " + options.dir->string();
  throw GitFailure(exit, "git command failed: <" + shown + ">. Exit code: " + std::to_string(exit) +
                             " Reason: " + git_command::mask_urls_in_text(err));
}

std::string run_git_cmd_with_expected_success(const std::string& git_cmd, std::vector<std::string> args,
                                              GitOptions options) {
  // Arguments and options are passed as copies because the error message needs them after the run.
  GitResult r = run_failable_git_cmd(git_cmd, args, options);
  if (r.exit != 0) fatal_error(r.exit, r.err, args, options);
  return std::move(r.out);
}

// Hands back the reference it was given, so a check can sit inside an argument list; the result
// lives no longer than the argument. An empty text passes. The search set below states its length
// of 3 because it begins with a NUL, which would otherwise end it at once.
const std::string& checked_revision(const std::string& revision) {
  if (!revision.empty() && revision.front() == '-') {
    veltarion::devtools::throw_at_user("Invalid revision: " + revision + " (a revision cannot start with \"-\")",
                                       {{"revision", revision}});
  }
  // No revision holds these, and a line break would split one answer of a line-based reply in two.
  if (revision.find_first_of(std::string_view("\0\r\n", 3)) != std::string::npos) {
    veltarion::devtools::throw_at_user("Invalid revision: a revision cannot hold a line break or a NUL byte",
                                       {{"revision", revision}});
  }
  return revision;
}

// An empty list still gives the marker alone, so the result is never empty.
std::vector<std::string> positional_revisions(const std::vector<std::string>& revisions) {
  std::vector<std::string> out{kEndOfOptions};
  for (const auto& r : revisions) out.push_back(checked_revision(r));
  return out;
}

// ---- batch reads -----------------------------------------------------------------------------

std::vector<std::optional<BlobContent>> parse_cat_file_batch_output(std::string_view reply,
                                                                    const std::vector<std::string>& requests) {
  std::vector<std::optional<BlobContent>> entries;
  entries.reserve(requests.size());
  std::size_t offset = 0;
  for (const auto& request : requests) {
    // A reply that ends early gives fewer entries than requests, which is why cat_file_batch
    // counts by entries.
    if (offset >= reply.size()) break;
    // git answers an unknown object by repeating the request, line feeds and all.
    bool absent = false;
    for (std::string_view answer : {std::string_view(" missing\n"), std::string_view(" ambiguous\n")}) {
      // For the request "HEAD:a.txt" at offset 0, the answer "HEAD:a.txt missing" and its line
      // feed take 10 + 9 bytes, so the next entry starts at 19. Testing absent first keeps the
      // second answer from being compared at the moved offset.
      if (!absent && starts_with_at(reply, offset, request, answer)) {
        offset += request.size() + answer.size();
        absent = true;
      }
    }
    if (absent) {
      entries.emplace_back();
      continue;
    }
    const std::size_t eol = reply.find('\n', offset);
    if (eol == std::string_view::npos) bad_reply(offset, "a header without its line end");
    const std::string_view header = reply.substr(offset, eol - offset);
    // Catches a missing answer whose text differs from the request; here the line end is the only
    // guide to where the next entry starts.
    if (header.size() >= 8 && header.substr(header.size() - 8) == " missing") {
      entries.emplace_back();
      offset = eol + 1;
      continue;
    }
    // The expected header is object id, type and size, separated by spaces. Anything after a third
    // space is ignored.
    const std::size_t s1 = header.find(' ');
    const std::size_t s2 = s1 == std::string_view::npos ? s1 : header.find(' ', s1 + 1);
    if (s2 == std::string_view::npos) bad_reply(offset, "a header without three fields");
    const std::size_t s3 = header.find(' ', s2 + 1);
    const std::string_view size_text = header.substr(s2 + 1, s3 == std::string_view::npos ? s3 : s3 - s2 - 1);
    // At most 18 digits always fit in 64 bits, so the conversion below cannot overflow.
    if (size_text.empty() || size_text.size() > 18 || size_text.find_first_not_of("0123456789") != std::string_view::npos) {
      bad_reply(offset, "a size that is no decimal number");
    }
    const std::size_t size = std::stoull(std::string(size_text));
    const std::size_t content = eol + 1;
    // Compared by subtraction because content + size could wrap; content is at most the reply's
    // size, so the difference cannot.
    if (size > reply.size() - content) bad_reply(offset, "a size past the end of the reply");
    // The size counts raw bytes, so the content is cut out first and decoded after; a replaced
    // byte would change the length.
    entries.push_back(BlobContent{std::string(header.substr(0, s1)), lenient_utf8(reply.substr(content, size))});
    // The extra 1 skips the line feed git puts after each content. With a 40-digit id and " blob
    // 5" the header ends at 47, the content starts at 48 and the next header at 48 + 5 + 1 = 54.
    offset = content + size + 1;
  }
  return entries;
}

std::optional<BatchContents> cat_file_batch(const std::string& git_cmd, const fs::path& repo_root,
                                            const std::vector<schemas::FileInRevision>& files) {
  if (files.empty()) return std::nullopt;
  BatchContents result;
  // Points into the caller's list. sent[i] and requests[i] belong together, so both grow in the
  // same step and a skipped file enters neither.
  std::vector<const schemas::FileInRevision*> sent;
  std::vector<std::string> requests;
  bool nul_terminated = false;
  for (const auto& file : files) {
    std::string request = file.rev + ":" + file.name;
    if (request.find('\0') != std::string::npos) {
      result[file] = std::nullopt;  // no git object name holds a NUL byte
      continue;
    }
    // Plain batch input is line-based and loses a trailing carriage return.
    nul_terminated = nul_terminated || request.find_first_of("\r\n") != std::string::npos;
    sent.push_back(&file);
    requests.push_back(std::move(request));
  }
  if (requests.empty()) return result;
  // One name with a line break switches the whole input to NUL, since a run has a single
  // delimiter. "-z" changes the input only, so the reply is parsed the same way in both cases.
  const char delimiter = nul_terminated ? '\0' : '\n';
  std::string input;
  for (const auto& r : requests) (input += r) += delimiter;

  std::vector<std::string> args{"cat-file", "--batch"};
  if (nul_terminated) args.push_back("-z");
  GitOptions options;
  options.dir = repo_root;
  options.in = veltarion::util::processes::InputBytes{std::move(input)};
  // The parser needs the bytes exactly as git counted them, so decoding is left to it.
  options.out_enc = "bytes";
  GitResult run = run_failable_git_cmd(git_cmd, std::move(args), std::move(options));
  if (run.exit != 0) {
    spdlog::warn("cat-file --batch failed in {}: {}", repo_root.string(), git_command::mask_urls_in_text(run.err));
    return BatchContents{};
  }
  auto entries = parse_cat_file_batch_output(run.out, requests);
  // A file listed twice is asked for twice, and both answers land under the same key.
  for (std::size_t i = 0; i < entries.size(); ++i) result[*sent[i]] = std::move(entries[i]);
  return result;
}

// ---- quoted paths --------------------------------------------------------------------------

std::string ensure_unicode(const std::string& path) {
  namespace u = tidemark::parsers::unicode;
  // A path without quotes was not encoded by git, so it skips the decoding and stays as it is.
  if (!u::quotes_present(path)) return path;
  return u::trim_quotes_simple(u::compose(path));
}

// Gives one result for each input in the same order, so callers can match them by index.
std::vector<std::string> ensure_unicode(const std::vector<std::string>& paths) {
  std::vector<std::string> out;
  out.reserve(paths.size());
  for (const auto& p : paths) out.push_back(ensure_unicode(p));
  return out;
}

}  // namespace tidemark::mining::vcs
