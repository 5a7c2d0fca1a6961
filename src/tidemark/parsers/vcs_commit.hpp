#pragma once

// The commit-change record: one file changed by one commit, the row in which mined history
// travels to the evolutionary and social analyses. A collection of them is a vcs-log.
//
// Line counts stay texts exactly as git counts them: decimal digits, or "-" for a binary file
// (readers take "-" as 0 lines). `date` is the author's own day and `basic-date-time` the
// author date with the author's offset (or "Z"): never shifted to UTC, so a commit made near
// midnight stays on the day its author saw.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "veltarion/schemas/facility.hpp"

namespace tidemark::parsers {

inline constexpr std::string_view kSpecNs = "tidemark.parsers";

struct VcsCommit {
  std::string author;
  std::string rev;  // abbreviated hash
  std::string date;  // "yyyy-MM-dd"
  std::string entity;  // the file's path inside the repository (after a rename: the new path)
  std::string message;
  std::string loc_added;    // digits or "-"
  std::string loc_deleted;  // digits or "-"
  std::string author_email;
  std::string basic_date_time;  // "yyyy-MM-ddTHH:mm:ss+hh:mm" or "...Z"
  std::optional<std::string> ticket_id;
  bool operator==(const VcsCommit&) const = default;
};
using VcsLog = std::vector<VcsCommit>;

// Kebab-case keys; `ticket-id` only when present.
void to_json(nlohmann::ordered_json& j, const VcsCommit& c);
void from_json(const nlohmann::ordered_json& j, VcsCommit& c);

// "-" or one or more decimal digits.
bool entity_diff(std::string_view text);
// A line count as a number of lines ("-", binary, is 0).
long long loc_count(std::string_view text);

// The rows of one raw commit log as the mining layer returns it ("--<hash>\t<ISO date>\t<author>
// \t<e-mail>\t<message>\n<hash>" and its --numstat rows): one row per changed file, in git's
// order; none for a commit that changed no file (an empty or a merge commit). A renamed file is
// its new path ("src/{a => b}/f.c" gives "src/b/f.c"); quoted paths are decoded. Throws
// std::invalid_argument for a text that is no raw commit log.
VcsLog parse_raw_commit_log(std::string_view raw);
// The path after a rename in --numstat notation, or the path itself.
std::string renamed_path(std::string_view numstat_path);

// "tidemark.parsers/entity-diff", "tidemark.parsers/vcs-commit", "tidemark.parsers/vcs-log".
void register_specs(veltarion::schemas::Registry& registry);

}  // namespace tidemark::parsers
