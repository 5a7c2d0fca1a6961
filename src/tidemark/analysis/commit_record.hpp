#pragma once

// The fields of a mined commit-change record that the evolutionary analyses read: one record
// per file changed in a commit. Line counts stay git's texts: decimal digits, or "-" for a
// binary file. A field the miner did not give is absent.

#include <optional>
#include <string>
#include <vector>

#include "tidemark/parsers/vcs_commit.hpp"

namespace tidemark::analysis {

struct CommitRecord {
  std::optional<std::string> entity;  // the changed file's path
  std::optional<std::string> author;
  std::optional<std::string> rev;  // records with equal rev belong to one revision
  std::optional<std::string> loc_added;
  std::optional<std::string> loc_deleted;
  bool operator==(const CommitRecord&) const = default;
};

using CommitRecords = std::vector<CommitRecord>;

// The fields the analyses read of mined commit records.
CommitRecord to_commit_record(const parsers::VcsCommit& commit);
CommitRecords to_commit_records(const parsers::VcsLog& log);

}  // namespace tidemark::analysis
