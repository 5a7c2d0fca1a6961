/*
 * Copies the five fields the analyses read out of each parsed commit, giving one record per input
 * in the same order.
 */
#include "tidemark/analysis/commit_record.hpp"

namespace tidemark::analysis {

CommitRecord to_commit_record(const parsers::VcsCommit& c) {
  return {c.entity, c.author, c.rev, c.loc_added, c.loc_deleted};
}

CommitRecords to_commit_records(const parsers::VcsLog& log) {
  CommitRecords out;
  out.reserve(log.size());
  for (const auto& c : log) out.push_back(to_commit_record(c));
  return out;
}

}  // namespace tidemark::analysis
