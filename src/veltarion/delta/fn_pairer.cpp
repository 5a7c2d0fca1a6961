/*
 * Locates lines in diff hunks and maps new lines back to old ones, for the position passes of
 * pair_fns.
 */
#include "veltarion/delta/fn_pairer.hpp"

namespace veltarion::delta {

namespace {

bool holds(std::int64_t start, std::int64_t count, std::int64_t line) { return start <= line && line < start + count; }

}  // namespace

std::optional<std::size_t> hunk_ix(std::span<const DiffHunk> diff, std::int64_t line) {
  for (std::size_t i = 0; i < diff.size(); ++i)
    if (holds(diff[i].start_line, diff[i].count, line)) return i;
  return std::nullopt;
}

std::optional<std::size_t> hunk_ix_before(std::span<const DiffHunk> diff, std::int64_t old_line) {
  for (std::size_t i = 0; i < diff.size(); ++i)
    if (holds(diff[i].start_line_before, diff[i].count_before, old_line)) return i;
  return std::nullopt;
}

std::optional<std::int64_t> line_before(std::span<const DiffHunk> diff, std::int64_t line) {
  const DiffHunk* last = nullptr;
  for (const auto& h : diff) {
    // Stopping here relies on ascending start lines; last is then the nearest hunk starting at or
    // above the line.
    if (h.start_line > line) break;
    last = &h;
  }
  if (last == nullptr) return std::nullopt;
  const std::int64_t end = last->start_line + last->count;
  if (line < end) return std::nullopt;
  return line - end + last->start_line_before + last->count_before;
}

}  // namespace veltarion::delta
