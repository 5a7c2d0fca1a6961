#pragma once

// The values that pass between the mining operations and their callers: the file-in-revision
// record, revisions, and their data schemas (registered as "tidemark.mining.specs/...").

#include <compare>
#include <optional>
#include <string>
#include <string_view>

#include "veltarion/schemas/facility.hpp"

namespace tidemark::mining::schemas {

inline constexpr std::string_view kSpecNs = "tidemark.mining.specs";

// One file at one revision: `rev` is what git resolves (empty: the index), `name` the path
// inside the repository with forward slashes.
struct FileInRevision {
  std::string rev;
  std::string name;
  auto operator<=>(const FileInRevision&) const = default;
};

// "HEAD" or "HEAD~<digits>".
bool git_head(std::string_view text);
// 7 to 40 lower-case hexadecimal digits.
bool git_commit_hash(std::string_view text);
// "latest-revision", "specific-revision", or nothing for a text that is no such revision.
std::optional<std::string> revision_form(std::string_view text);

void register_specs(veltarion::schemas::Registry& registry);

}  // namespace tidemark::mining::schemas
