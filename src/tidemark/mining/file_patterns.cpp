/*
 * Splits paths into segments and scopes, maps repository names to folders, and compiles glob lists
 * into predicates. The path functions work on text with "/" separators, and apart from the empty
 * path in final_segment they do not consult the file system. Glob expressions pass through
 * user_option_to_patterns, are joined into one regular expression and end up in a GlobMatcher. The
 * validation functions take the same route, so what they accept is what the predicates can
 * compile.
 */
#include "tidemark/mining/file_patterns.hpp"

#include <filesystem>

#include "veltarion/util/glob.hpp"

namespace tidemark::mining {

namespace {


// Path checked once by the validations, so that a list that compiles is also run once.
constexpr std::string_view kValidationData = "this/is/just/some/pattern.c";

bool valid_file_extension_glob(std::string_view glob) {
  static const veltarion::util::Regex pattern(R"(\*\.[\w-]+(\.[\w-]+)*)");
  return glob.empty() || pattern.full_match(glob);
}

}  // namespace

// Independent of the locale, unlike std::tolower, so lookup keys come out the same in every
// environment.
std::string lower_case_ascii(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

// The result is a view into the caller's text and must not outlive it. A text made up only of `c`
// gives an empty view.
std::string_view triml_ch(std::string_view s, char c) {
  std::size_t i = 0;
  while (i < s.size() && s[i] == c) ++i;
  return s.substr(i);
}

std::string_view trimr_ch(std::string_view s, char c) {
  std::size_t n = s.size();
  while (n > 0 && s[n - 1] == c) --n;
  return s.substr(0, n);
}

std::string first_segment(std::string_view path) {
  std::string_view p = triml_ch(path, '/');
  // Without a slash, find returns npos and substr takes the whole text.
  return std::string(p.substr(0, p.find('/')));
}

std::string final_segment(std::string_view path) {
  // Only the empty path names the working folder. Any other path ends in the same segment
  // whether or not the working folder stands before it, so it is read as given: each review
  // asks this several times, and the working folder is a system call.
  std::string current;
  if (path.empty()) {
    current = std::filesystem::current_path().generic_string();
    // From here `path` points into `current`, which is why that string is declared outside this
    // block.
    path = current;
  }
  std::string_view t = trimr_ch(path, '/');
  std::size_t slash = t.rfind('/');
  return std::string(slash == std::string_view::npos ? t : t.substr(slash + 1));
}

// For "a/b/c/" the trimmed text is "a/b/c" with its last slash at 3, which leaves "a/b". For
// "/abc" that slash is at 0 and nothing is left.
std::string except_final_segment(std::string_view path) {
  std::string_view t = trimr_ch(path, '/');
  std::size_t slash = t.rfind('/');
  if (slash == std::string_view::npos) return {};
  return std::string(path.substr(0, slash));
}

std::string extension_of(std::string_view file_name) {
  std::size_t dot = file_name.rfind('.');
  if (dot == std::string_view::npos) return {};
  return lower_case_ascii(file_name.substr(dot));
}

std::string add_repo_name(std::string_view repo, std::string_view name) {
  std::string out;
  out.reserve(repo.size() + 1 + name.size());
  out.append(repo).append("/").append(name);
  return out;
}

// Splits at the first slash only, so it undoes add_repo_name as long as the scope itself contains
// no slash.
std::pair<std::string, std::string> de_scope(std::string_view name) {
  std::size_t slash = name.find('/');
  if (slash == std::string_view::npos) return {std::string(), std::string(name)};
  return {std::string(name.substr(0, slash)), std::string(name.substr(slash + 1))};
}

Scoper scoper_from(const std::optional<std::string>& parsed_entity_namespace) {
  if (!parsed_entity_namespace) return [](std::string_view name) { return std::string(name); };
  // The scope is captured by value, so the returned function does not depend on the lifetime of
  // the argument.
  return [scope = *parsed_entity_namespace](std::string_view name) {
    return add_repo_name(scope, name);
  };
}

std::unordered_map<std::string, std::string> make_scope_to_repo_lookup(
    const std::vector<std::string>& repo_paths) {
  std::unordered_map<std::string, std::string> lookup;
  for (const auto& path : repo_paths) lookup[final_segment(path)] = path;
  return lookup;
}

RepoLookup make_case_insensitive_repo_lookup(const std::vector<std::string>& repo_paths) {
  std::unordered_map<std::string, std::string> lookup;
  for (const auto& path : repo_paths) {
    std::string key = lower_case_ascii(final_segment(path));
    // "Tool.git" is stored as "tool". Lower-casing comes first, so ".GIT" is cut as well.
    if (key.size() >= 4 && key.compare(key.size() - 4, 4, ".git") == 0) key.resize(key.size() - 4);
    lookup[key] = path;
  }
  // The table is moved into the returned function, which needs nothing from the folder list
  // afterwards. A query for "My Tool" looks up "my-tool".
  return [lookup = std::move(lookup)](std::string_view name) -> std::optional<std::string> {
    std::string key = lower_case_ascii(name);
    for (char& c : key) {
      if (c == ' ') c = '-';
    }
    auto it = lookup.find(key);
    if (it == lookup.end()) return std::nullopt;
    return it->second;
  };
}

namespace {

// The alternatives stay ungrouped, so the joined pattern is meant for full_match, as GlobMatcher
// uses it. An empty list gives an empty pattern, which matches only the empty path.
std::string joined_translations(const std::vector<std::string>& globs) {
  std::string joined;
  for (std::size_t i = 0; i < globs.size(); ++i) {
    if (i) joined += '|';
    joined += veltarion::util::glob_to_regex(globs[i]);
  }
  return joined;
}

}  // namespace

GlobMatcher::GlobMatcher(const std::vector<std::string>& globs, bool limit_to_file,
                         veltarion::util::RegexOptions options)
    : regex_(joined_translations(globs), options), limit_to_file_(limit_to_file) {}

bool GlobMatcher::operator()(std::string_view path) const {
  if (limit_to_file_) {
    std::size_t slash = path.rfind('/');
    if (slash != std::string_view::npos) path = path.substr(slash + 1);
  }
  return regex_.full_match(path);
}

GlobMatcher globs_matcher(const std::vector<std::string>& globs, bool limit_to_file) {
  return GlobMatcher(globs, limit_to_file);
}

std::vector<std::string> user_option_to_patterns(std::string_view u) {
  std::vector<std::string> pieces;
  std::size_t start = 0;
  // Adds a piece after the last ";" too, so "*.c;;*.h;" first gives "*.c", "", "*.h" and "". The
  // trimming below then removes the last one and keeps the one in the middle. A lone ";" ends as
  // an empty list.
  while (true) {
    std::size_t semi = u.find(';', start);
    pieces.emplace_back(u.substr(start, semi == std::string_view::npos ? u.npos : semi - start));
    if (semi == std::string_view::npos) break;
    start = semi + 1;
  }
  // The empty expression is one empty glob; trailing empty pieces of a longer one go.
  if (u.empty()) return pieces;
  while (!pieces.empty() && pieces.back().empty()) pieces.pop_back();
  return pieces;
}

// The default answers only for an absent expression. An empty but present one is compiled and
// matches as an empty glob.
GlobPredicate file_glob_pred(const std::optional<std::string>& expression, bool default_value) {
  if (!expression) return GlobPredicate(default_value);
  return GlobPredicate(GlobMatcher(user_option_to_patterns(*expression), true));
}

GlobPredicate path_glob_pred(const std::optional<std::string>& expression, bool default_value,
                             veltarion::util::RegexOptions options) {
  if (!expression) return GlobPredicate(default_value);
  return GlobPredicate(GlobMatcher(user_option_to_patterns(*expression), false, options));
}

bool valid_file_extension_globs(const std::optional<std::string>& globs_expression) {
  if (!globs_expression) return false;
  try {
    auto globs = user_option_to_patterns(*globs_expression);
    for (const auto& g : globs) {
      if (!valid_file_extension_glob(g)) return false;
    }
    GlobMatcher(globs, true)(kValidationData);
    return true;
  } catch (const std::invalid_argument&) {
    // Two handlers are needed because std::invalid_argument derives from std::logic_error, not
    // from std::runtime_error.
    return false;
  } catch (const std::runtime_error&) {
    return false;
  }
}

bool valid_globs(const std::optional<std::string>& globs_expression) {
  if (!globs_expression) return false;
  try {
    GlobMatcher(user_option_to_patterns(*globs_expression), false)(kValidationData);
    return true;
  } catch (const std::invalid_argument&) {
    return false;
  } catch (const std::runtime_error&) {
    return false;
  }
}

}  // namespace tidemark::mining
