#pragma once

// Who owns a file. Mining reads each repository's code-owners file (the first of the
// project's candidate names that exists), rewrites its patterns into globs and writes the rows
// of all repositories as one owners document of the analysis; the lookup reads that document
// back, compiles its globs once and answers the owners of scoped file names. Within one
// repository the first stored row that matches wins: rows are stored in reverse file order
// (the last matching row of the file decides), except for a "gitattributes" file, whose first
// matching row decides.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tidemark/mining/file_patterns.hpp"
#include "veltarion/errors/reporting_policy.hpp"
#include "veltarion/util/value.hpp"

namespace veltarion::code_ownership::ownership {

using Context = errors::reporting_policy::Context;

struct PatternEntry {
  std::string pattern;  // the glob
  std::vector<std::string> owners;
};

struct CompiledEntry {
  std::shared_ptr<const tidemark::mining::GlobMatcher> matcher;
  std::vector<std::string> owners;
};

// Repository name -> its entries in stored order.
using CompiledOwners = std::map<std::string, std::vector<CompiledEntry>, std::less<>>;

// The four rewrites of a code-owners pattern into a glob that matches a whole path.
std::string replace_trailing_wildcard(std::string_view pattern);
std::string expand_relative_glob(std::string_view pattern);
std::string replace_escaped_hash(std::string_view pattern);
std::string replace_escaped_spaces(std::string_view pattern);
std::string codeowners_to_valid_glob(std::string_view pattern);

bool git_attributes_file(std::string_view ownership_file);
// The entries of one ownership file, in the order they are stored. A failed parse is reported
// as a warning of the analysis and thrown as a ParseException (an interruption stays one).
std::vector<PatternEntry> parse_ownership_from(const Context& context, const std::string& ownership_file,
                                               std::string_view content);
// The first candidate that exists under the root, as a path under the root.
std::optional<std::string> find_existing_code_ownership_file_in(const std::vector<std::string>& candidates,
                                                                const std::string& repo_root);
// {repository name: entries}, or nothing when the repository has no ownership file. A
// candidate that leads outside the repository (links resolved) throws.
std::map<std::string, std::vector<PatternEntry>> parse_repository_ownership_from(
    const Context& context, const std::vector<std::string>& candidates, const std::string& repo_root);

// Reads the project's `repo-paths` and `code-ownership-source-file-names` and writes the owners
// document `document_name` of the analysis. Without candidate names nothing happens; any
// failure is logged and leaves no new document (ownership is then disabled).
void mine_from_text_files(const util::Value& project, const Context& context, const std::string& document_name);
// The compiled owners; empty when the document does not exist.
CompiledOwners read_parsed_owners(const Context& context, const std::string& document_name);
// The owners of a scoped file name (repository name, "/", path); empty when none matches.
std::vector<std::string> ownership_of(const CompiledOwners& owners, std::string_view scoped_file_name);

}  // namespace veltarion::code_ownership::ownership
