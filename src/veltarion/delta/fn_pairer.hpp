#pragma once

// Pairs the functions of two revisions of one file, so that a delta can tell a changed
// function from an added or a removed one. Every function of either list ends up in exactly
// one pair; a function without a counterpart is paired with nothing.
//
// Without a diff functions pair by equal name only. With the diff's hunks two passes run
// first: functions whose start line did not move (the new start line mapped back through
// the hunks), then namesakes that start in the same hunk. Each pass serves the new functions
// in order, and each takes the first still unpaired old function that qualifies.
//
// Function records are the caller's own (any type with a `name` and a `start_line`, each
// plain or optional); the pairs point at them and never copy.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace veltarion::delta {

// One hunk of a unified diff from the old to the new revision, as its header gives it.
struct DiffHunk {
  std::int64_t start_line_before = 0;
  std::int64_t count_before = 1;
  std::int64_t start_line = 0;
  std::int64_t count = 1;
  friend bool operator==(const DiffHunk&, const DiffHunk&) = default;
};

// The hunks of one file by ascending start line.
using Diff = std::vector<DiffHunk>;

template <class Fn>
struct FunctionPair {
  const Fn* old_fn = nullptr;  // nothing for a function that only the new revision has
  const Fn* new_fn = nullptr;  // nothing for a function that only the old revision has
  friend bool operator==(const FunctionPair&, const FunctionPair&) = default;
};

template <class Fn>
using FunctionPairs = std::vector<FunctionPair<Fn>>;

// The hunk whose new range holds `line`; a hunk with count 0 holds no line.
std::optional<std::size_t> hunk_ix(std::span<const DiffHunk> diff, std::int64_t line);
// The hunk whose old range holds `old_line`.
std::optional<std::size_t> hunk_ix_before(std::span<const DiffHunk> diff, std::int64_t old_line);
// The old line that a new line corresponds to: nothing above the first hunk and inside the
// new range of a hunk; below a hunk the line keeps its distance from the hunk's end.
std::optional<std::int64_t> line_before(std::span<const DiffHunk> diff, std::int64_t line);

namespace fn_pairer_detail {

inline const std::string* name_of(const std::string& name) { return &name; }
inline const std::string* name_of(const std::optional<std::string>& name) { return name ? &*name : nullptr; }

// Two records without a name count as namesakes.
inline bool same_name(const std::string* a, const std::string* b) {
  return a == nullptr ? b == nullptr : b != nullptr && *a == *b;
}

inline std::int64_t start_line_of(std::int64_t line) { return line; }
inline std::int64_t start_line_of(const std::optional<std::int64_t>& line) {
  if (!line) throw std::invalid_argument("A function paired by its diff position has no start line");
  return *line;
}

template <class Fn>
struct PassState {
  FunctionPairs<Fn> pairs;
  std::vector<const Fn*> old_left;
  std::vector<const Fn*> new_left;

  template <class Pred>
  void pair_on(Pred&& pred) {
    std::size_t kept = 0;
    for (const Fn* n : new_left) {
      auto it = old_left.begin();
      while (it != old_left.end() && !pred(*n, **it)) ++it;
      if (it == old_left.end()) {
        new_left[kept++] = n;
        continue;
      }
      pairs.push_back({*it, n});
      old_left.erase(it);
    }
    new_left.resize(kept);
  }
};

}  // namespace fn_pairer_detail

// `diff` nothing: pairs by name alone. An empty diff pairs like no diff. With a diff every
// record needs a start line; one without throws std::invalid_argument.
template <class Fn>
FunctionPairs<Fn> pair_fns(const std::vector<Fn>& old_fns, const std::vector<Fn>& new_fns,
                           const Diff* diff = nullptr) {
  using namespace fn_pairer_detail;
  PassState<Fn> s;
  s.pairs.reserve(old_fns.size() + new_fns.size());
  s.old_left.reserve(old_fns.size());
  s.new_left.reserve(new_fns.size());
  for (const auto& f : old_fns) s.old_left.push_back(&f);
  for (const auto& f : new_fns) s.new_left.push_back(&f);
  if (diff != nullptr) {
    const std::span<const DiffHunk> hunks(*diff);
    s.pair_on([&](const Fn& n, const Fn& o) {
      const auto before = line_before(hunks, start_line_of(n.start_line));
      return before && *before == start_line_of(o.start_line);
    });
    s.pair_on([&](const Fn& n, const Fn& o) {
      return hunk_ix(hunks, start_line_of(n.start_line)) == hunk_ix_before(hunks, start_line_of(o.start_line)) &&
             same_name(name_of(n.name), name_of(o.name));
    });
  }
  s.pair_on([](const Fn& n, const Fn& o) { return same_name(name_of(n.name), name_of(o.name)); });
  for (const Fn* o : s.old_left) s.pairs.push_back({o, nullptr});
  for (const Fn* n : s.new_left) s.pairs.push_back({nullptr, n});
  return std::move(s.pairs);
}

}  // namespace veltarion::delta
