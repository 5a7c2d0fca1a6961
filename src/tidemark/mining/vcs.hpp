#pragma once

// The mining layer's way of running git: a non-interactive environment (git, credential
// managers and ssh never wait for a person), the command and its duration logged at debug
// level with credentials masked, and the runner's per-repository admission. Plus the reads
// built directly on it: many file contents at their revisions in one git run, and the decoding
// of git's quoted paths.

#include <filesystem>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "tidemark/mining/git_command.hpp"
#include "tidemark/mining/schemas.hpp"
#include "veltarion/util/call_stack.hpp"

namespace tidemark::mining::vcs {

namespace fs = std::filesystem;
using GitOptions = veltarion::util::processes::ShOptions;
// exit (0 is success), out (text, or bytes with out_enc "bytes"), err.
using GitResult = veltarion::util::processes::ProcessResult;

// The environment every mining-layer git command starts with (a command's own variables win).
git_command::Env git_non_interactive_env();

// An SSH private key for git's ssh, for the extent of the scope on the calling thread.
class SshIdentityScope {
 public:
  explicit SshIdentityScope(std::optional<fs::path> identity_file);
  ~SshIdentityScope();
  SshIdentityScope(const SshIdentityScope&) = delete;
  SshIdentityScope& operator=(const SshIdentityScope&) = delete;

 private:
  std::optional<fs::path> previous_;
};

// Options that run git in the repository (its working directory).
GitOptions in_repo(const fs::path& repo);

// Shared admission of the repository named by `options.dir`, lock recovery and retries.
GitResult run_failable_git_cmd(const std::string& git_cmd, std::vector<std::string> args, GitOptions options = {});
// No admission and no recovery: only for read-only commands that never create lock files.
GitResult run_failable_git_cmd_without_lock(const std::string& git_cmd, std::vector<std::string> args,
                                            GitOptions options = {});

// A git run that did not exit with 0.
class GitFailure : public std::runtime_error, public veltarion::util::WithCallStack {
 public:
  GitFailure(int exit, const std::string& message) : std::runtime_error(message), exit_(exit) {}
  int exit_code() const { return exit_; }

 private:
  int exit_;
};

// The output of a run that exits with 0; otherwise throws GitFailure "git command failed:
// <args>. Exit code: <exit> Reason: <err>" (credentials in URLs masked).
std::string run_git_cmd_with_expected_success(const std::string& git_cmd, std::vector<std::string> args,
                                              GitOptions options = {});
[[noreturn]] void fatal_error(int exit, const std::string& err, const std::vector<std::string>& args,
                              const GitOptions& options);

// Revisions that come from users or the editor. A text starting with "-" would be read by git
// as an option ("--output=<file>" makes git write a file), so it is refused as a user-facing
// error, as is one holding a NUL byte, a carriage return or a line feed; positional revisions
// go after "--end-of-options" and paths after "--".
inline constexpr const char* kEndOfOptions = "--end-of-options";
const std::string& checked_revision(const std::string& revision);
// "--end-of-options" followed by the checked revisions.
std::vector<std::string> positional_revisions(const std::vector<std::string>& revisions);

// ---- batch reads -----------------------------------------------------------------------------

struct BlobContent {
  std::string sha;      // the object id git reported
  std::string content;  // UTF-8, malformed bytes as U+FFFD
  bool operator==(const BlobContent&) const = default;
};
using BatchContents = std::map<schemas::FileInRevision, std::optional<BlobContent>>;

// The contents of many files, each at its own revision, from one "git cat-file --batch" run:
// every file maps to its content, or to nothing when git has no such object. Nothing at all
// for no files (no git runs); an empty map when git fails (logged at warn). A reply that
// breaks git's answer format throws.
std::optional<BatchContents> cat_file_batch(const std::string& git_cmd, const fs::path& repo_root,
                                            const std::vector<schemas::FileInRevision>& files);

// The entries of a batch reply for the request texts that were sent, in order. A missing
// object is recognised by its request text followed by " missing" (or " ambiguous"), so a name
// that holds a line feed or the text " missing" cannot shift the answers.
std::vector<std::optional<BlobContent>> parse_cat_file_batch_output(std::string_view reply,
                                                                    const std::vector<std::string>& requests);

// Every quoted path decoded and unquoted; every other path unchanged.
std::vector<std::string> ensure_unicode(const std::vector<std::string>& paths);
std::string ensure_unicode(const std::string& path);

}  // namespace tidemark::mining::vcs
