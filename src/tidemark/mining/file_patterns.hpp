#pragma once

// How the system names, splits and selects files.
//
// A scoped file name is "<scope>/<path>": the repository's folder name as a virtual root,
// then the file's path inside the repository with "/" separators, so files of several
// repositories share one hierarchy. File extensions (lower case, with their dot) key every
// per-language table. Glob lists and ";"-separated glob expressions select paths.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "veltarion/util/regex.hpp"

namespace tidemark::mining {

// ---- path texts ----

// `s` with A-Z turned to a-z; other bytes unchanged.
std::string lower_case_ascii(std::string_view s);

// `s` without every copy of `c` at its start (triml) or end (trimr).
std::string_view triml_ch(std::string_view s, char c);
std::string_view trimr_ch(std::string_view s, char c);

// 'a/b/c' -> 'a'; '/a/b' -> 'a'.
std::string first_segment(std::string_view path);
// The last segment of the path made absolute against the working directory: 'a/b/' -> 'b';
// the empty path gives the working directory's name; a root folder the empty text.
std::string final_segment(std::string_view path);
// 'a/b/c/' -> 'a/b'; 'abc' and '/abc' -> ''.
std::string except_final_segment(std::string_view path);
// From the last "." anywhere in the name, lower-cased: 'Main.JAVA' -> '.java',
// 'archive.tar.gz' -> '.gz', 'Makefile' -> ''.
std::string extension_of(std::string_view file_name);

// ---- scopes ----

std::string add_repo_name(std::string_view repo, std::string_view name);
// ('repo', 'src/a.c') for 'repo/src/a.c'; ('', 'a.c') for 'a.c'.
std::pair<std::string, std::string> de_scope(std::string_view name);

using Scoper = std::function<std::string(std::string_view)>;
// Prefixes names with "<parsed_entity_namespace>/" when it is present, else the identity.
Scoper scoper_from(const std::optional<std::string>& parsed_entity_namespace);

// Scope (final segment of each folder) -> folder; on equal scopes the later folder wins.
std::unordered_map<std::string, std::string> make_scope_to_repo_lookup(
    const std::vector<std::string>& repo_paths);

// Finds a folder by a repository name as hosting services write it: any letter case, spaces
// for dashes, and a folder name's ".git" ending left off.
using RepoLookup = std::function<std::optional<std::string>(std::string_view)>;
RepoLookup make_case_insensitive_repo_lookup(const std::vector<std::string>& repo_paths);

// ---- globs ----

// One compiled alternation of the translations of a glob list. Immutable; share freely.
class GlobMatcher {
 public:
  // Throws veltarion::util::PatternSyntaxError for a malformed glob. Globs written by users
  // pass RegexOptions::untrusted(), so a pathological glob ends in RegexLimitError, not a hang.
  GlobMatcher(const std::vector<std::string>& globs, bool limit_to_file,
              veltarion::util::RegexOptions options = {});
  // True when some glob matches the whole path (or only its last segment with
  // limit_to_file).
  bool operator()(std::string_view path) const;

 private:
  veltarion::util::Regex regex_;
  bool limit_to_file_;
};

GlobMatcher globs_matcher(const std::vector<std::string>& globs, bool limit_to_file);

// Splits at every ";"; empty pieces at the end are dropped, others kept.
std::vector<std::string> user_option_to_patterns(std::string_view u);

// A glob matcher, or a constant answer when no expression was given.
class GlobPredicate {
 public:
  explicit GlobPredicate(bool constant) : constant_(constant) {}
  explicit GlobPredicate(GlobMatcher matcher) : matcher_(std::make_shared<GlobMatcher>(std::move(matcher))) {}
  bool operator()(std::string_view path) const { return matcher_ ? (*matcher_)(path) : constant_; }

 private:
  std::shared_ptr<const GlobMatcher> matcher_;
  bool constant_ = false;
};

// Matches file names (the last segment of the path given).
GlobPredicate file_glob_pred(const std::optional<std::string>& glob_patterns_expression,
                             bool default_value);
// Matches whole paths.
GlobPredicate path_glob_pred(const std::optional<std::string>& glob_patterns_expression,
                             bool default_value, veltarion::util::RegexOptions options = {});

// True when every glob is empty or of the form "*.name(.name)*"; never throws.
bool valid_file_extension_globs(const std::optional<std::string>& globs_expression);
// True when every glob translates and the list compiles; never throws.
bool valid_globs(const std::optional<std::string>& globs_expression);

}  // namespace tidemark::mining
