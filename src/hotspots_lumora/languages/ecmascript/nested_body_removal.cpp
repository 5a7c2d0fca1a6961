#include "hotspots_lumora/languages/ecmascript/nested_body_removal.hpp"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <map>
#include <unordered_map>

namespace hotspots_lumora::languages {

void remove_every_occurrence(std::string& text, std::string_view part) {
  if (part.empty()) return;
  std::string out;
  out.reserve(text.size());
  std::size_t from = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, from)) {
    out.append(text, from, at - from);
    from = at + part.size();
  }
  out.append(text, from, std::string::npos);
  text = std::move(out);
}

namespace {

// Whether every '}' of the part closes a '{' of it and every '{' is closed: removing such a
// part from a text leaves the pairing of the text's other braces as it was.
bool balanced(std::string_view part) {
  std::size_t depth = 0;
  for (const char c : part) {
    if (c == '{') {
      ++depth;
    } else if (c == '}') {
      if (depth == 0) return false;
      --depth;
    }
  }
  return depth == 0;
}

// Where the part's last block opens when the part is a head without braces and then one
// brace block ('(a, b) {...}', '{...}'), else npos. Wherever such a part stands in a text, its
// block is a '{' of the text and all up to its closing '}', and its head the characters before.
std::size_t block_after_head(std::string_view part) {
  const std::size_t open = part.find('{');
  if (open == std::string_view::npos || part.back() != '}' || part.find('}') < open) return std::string_view::npos;
  std::size_t depth = 0;
  for (std::size_t i = open; i < part.size(); ++i) {
    if (part[i] == '{') {
      ++depth;
    } else if (part[i] == '}' && --depth == 0) {
      return i + 1 == part.size() ? open : std::string_view::npos;
    }
  }
  return std::string_view::npos;
}

// The text with parts removed, kept as the original text and the ranges taken out of it.
// Its braces are paired once, by a stack over the characters (a '}' with nothing open is no
// closer): while every removed part is balanced, the braces left keep those pairs, so the
// blocks a one-block part may match are the blocks of the part's length now.
class RemovedText {
 public:
  explicit RemovedText(std::string_view text) : text_(text) {
    std::vector<std::int32_t> open;
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (text[i] == '{') {
        blocks_.push_back({static_cast<std::uint32_t>(i), kOpen, open.empty() ? -1 : open.back(), 0, true});
        open.push_back(static_cast<std::int32_t>(blocks_.size() - 1));
      } else if (text[i] == '}' && !open.empty()) {
        const auto index = static_cast<std::uint32_t>(open.back());
        open.pop_back();
        Block& block = blocks_[index];
        block.close = static_cast<std::uint32_t>(i);
        block.length = block.close - block.open + 1;
        by_length_[block.length].push_back(index);
      }
    }
  }

  // Removes every occurrence of the part whose block opens at `head` (block_after_head): the
  // blocks of the block's length that read as it now, with the head read before them.
  void remove_block(std::string_view part, std::size_t head) {
    const std::string_view block_text = part.substr(head);
    auto found = by_length_.find(static_cast<std::uint32_t>(block_text.size()));
    if (found == by_length_.end()) return;
    std::vector<std::uint32_t>& entries = found->second;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> matches;  // first character, block
    // An entry whose block is gone or has shrunk never reads at this length again.
    std::size_t kept = 0;
    for (const std::uint32_t index : entries) {
      const Block& block = blocks_[index];
      if (!block.alive || block.length != block_text.size()) continue;
      entries[kept++] = index;
      if (!reads_as(block.open, block_text)) continue;
      const std::int64_t first = reads_before(block.open, part.substr(0, head));
      if (first >= 0) matches.emplace_back(static_cast<std::uint32_t>(first), index);
    }
    entries.resize(kept);
    // Two blocks of one length never nest and a head holds no brace, so the matches are
    // apart.
    for (const auto& [first, index] : matches) {
      const Block& block = blocks_[index];
      take_out(first, block.close, block.parent, static_cast<std::uint32_t>(part.size()));
    }
  }

  // Removes every occurrence of the balanced part, found in the text as it is now.
  void remove_balanced(std::string_view part) {
    const std::string now = current();
    std::vector<std::size_t> starts;
    for (std::size_t at = now.find(part); at != std::string::npos; at = now.find(part, at + part.size())) {
      starts.push_back(at);
    }
    if (starts.empty()) return;
    // The original place of each occurrence's first and last character, by one walk over the
    // removed ranges.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> runs;
    runs.reserve(starts.size());
    auto gap = removed_.begin();
    std::uint32_t shift = 0;
    const auto original = [&](std::size_t index) {
      while (gap != removed_.end() && gap->first <= index + shift) {
        shift += gap->second - gap->first;
        ++gap;
      }
      return static_cast<std::uint32_t>(index + shift);
    };
    for (const std::size_t at : starts) {
      const std::uint32_t first = original(at);
      const std::uint32_t last = original(at + part.size() - 1);
      runs.emplace_back(first, last);
    }
    for (const auto& [first, last] : runs) {
      take_out(first, last, innermost_around(first), static_cast<std::uint32_t>(part.size()));
    }
  }

  // The text as it is now.
  std::string current() const {
    std::string out;
    out.reserve(text_.size());
    std::uint32_t at = 0;
    for (const auto& [start, end] : removed_) {
      out.append(text_.data() + at, start - at);
      at = end;
    }
    out.append(text_.data() + at, text_.size() - at);
    return out;
  }

 private:
  static constexpr std::uint32_t kOpen = static_cast<std::uint32_t>(-1);

  struct Block {
    std::uint32_t open;
    std::uint32_t close;  // kOpen for a '{' nothing closes
    std::int32_t parent;  // the block around it, -1 for none
    std::uint32_t length; // characters left from open to close
    bool alive;
  };

  // Whether the characters left from `from` on read as the part.
  bool reads_as(std::uint32_t from, std::string_view part) const {
    auto gap = removed_.lower_bound(from);
    std::uint32_t at = from;
    std::size_t done = 0;
    while (done < part.size()) {
      const std::uint32_t run_end =
          gap == removed_.end() ? static_cast<std::uint32_t>(text_.size()) : gap->first;
      const std::size_t run = std::min<std::size_t>(run_end - at, part.size() - done);
      if (std::memcmp(text_.data() + at, part.data() + done, run) != 0) return false;
      done += run;
      at += static_cast<std::uint32_t>(run);
      if (done < part.size()) {
        if (gap == removed_.end()) return false;
        at = gap->second;
        ++gap;
      }
    }
    return true;
  }

  // Where the characters left just before `end` read as the head (its first character's
  // place), or -1.
  std::int64_t reads_before(std::uint32_t end, std::string_view head) const {
    std::uint32_t at = end;
    for (std::size_t done = head.size(); done > 0; --done) {
      // Step back over the removed ranges that end where the text left goes on.
      for (;;) {
        if (at == 0) return -1;
        auto gap = removed_.upper_bound(at - 1);
        if (gap == removed_.begin()) break;
        --gap;
        if (gap->second < at) break;
        at = gap->first;
      }
      --at;
      if (text_[at] != head[done - 1]) return -1;
    }
    return at;
  }

  // The innermost block that holds the character at `at` (left there), -1 for none.
  std::int32_t innermost_around(std::uint32_t at) const {
    auto after = std::lower_bound(blocks_.begin(), blocks_.end(), at,
                                  [](const Block& block, std::uint32_t where) { return block.open < where; });
    std::int32_t index = static_cast<std::int32_t>(std::distance(blocks_.begin(), after)) - 1;
    while (index >= 0 && blocks_[static_cast<std::size_t>(index)].close != kOpen &&
           blocks_[static_cast<std::size_t>(index)].close < at) {
      index = blocks_[static_cast<std::size_t>(index)].parent;
    }
    return index;
  }

  // Takes out the characters left from `first` to `last` (a balanced run of `size` of them),
  // which lie inside `around`: the blocks in the run go, the blocks around it shrink.
  void take_out(std::uint32_t first, std::uint32_t last, std::int32_t around, std::uint32_t size) {
    auto gap = removed_.lower_bound(first);
    while (gap != removed_.end() && gap->first <= last) gap = removed_.erase(gap);
    removed_.emplace_hint(gap, first, last + 1);
    auto inside = std::lower_bound(blocks_.begin(), blocks_.end(), first,
                                   [](const Block& block, std::uint32_t where) { return block.open < where; });
    for (; inside != blocks_.end() && inside->open <= last; ++inside) inside->alive = false;
    for (std::int32_t index = around; index >= 0;) {
      Block& block = blocks_[static_cast<std::size_t>(index)];
      block.length -= size;
      if (block.close != kOpen) by_length_[block.length].push_back(static_cast<std::uint32_t>(index));
      index = block.parent;
    }
  }

  std::string_view text_;
  std::vector<Block> blocks_;  // in the order they open
  std::map<std::uint32_t, std::uint32_t> removed_;  // start -> end (exclusive), apart
  std::unordered_map<std::uint32_t, std::vector<std::uint32_t>> by_length_;
};

}  // namespace

std::string remove_each_in_turn(std::string_view text, const std::vector<std::string_view>& parts) {
  if (text.size() >= static_cast<std::size_t>(UINT32_MAX)) {
    std::string now(text);
    for (const std::string_view part : parts) remove_every_occurrence(now, part);
    return now;
  }
  RemovedText removed(text);
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const std::string_view part = parts[i];
    if (part.empty()) continue;
    if (const std::size_t head = block_after_head(part); head != std::string_view::npos) {
      removed.remove_block(part, head);
    } else if (balanced(part)) {
      removed.remove_balanced(part);
    } else {
      // A part with a brace of no pair (in a string, say) may pair the braces left anew:
      // the rest is removed by plain search.
      std::string now = removed.current();
      for (; i < parts.size(); ++i) remove_every_occurrence(now, parts[i]);
      return now;
    }
  }
  return removed.current();
}

}  // namespace hotspots_lumora::languages
