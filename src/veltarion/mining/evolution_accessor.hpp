#pragma once

// The fields of a mined commit-change record and the binary-file convention of its line
// counts: a binary file's count is the text "-", which counts as 0.

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace veltarion::mining {

struct VcsCommit {
  std::optional<std::string> rev;
  std::optional<std::string> date;
  std::optional<std::string> entity;  // file path
  std::optional<std::string> author;
  std::optional<std::string> author_email;
  std::optional<std::string> message;
  // A number or its text; "-" for a binary file.
  nlohmann::ordered_json loc_added;
  nlohmann::ordered_json loc_deleted;
};

const std::optional<std::string>& revision(const VcsCommit& commit);
const std::optional<std::string>& revision_date(const VcsCommit& commit);
const std::optional<std::string>& file_name(const VcsCommit& commit);
// Throws std::invalid_argument for a text that is neither "-" nor a decimal integer.
std::optional<std::int64_t> added_churn(const VcsCommit& commit);
std::optional<std::int64_t> deleted_churn(const VcsCommit& commit);
bool binary_content(const VcsCommit& commit);

}  // namespace veltarion::mining
