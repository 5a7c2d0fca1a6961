#pragma once

// The readings of pieces of texts a process read, found by each piece's text: a language whose
// scan cuts a text into pieces that parse alone into what they are in the whole text keeps
// what it found in each, so that the next version of a file (or another file holding the same
// piece) parses only the pieces it has not read. Shared by the process's threads: a file's
// next version may be scanned on another.

#include <cstddef>
#include <list>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "hotspots_lumora/languages/antlr.hpp"
#include "hotspots_lumora/languages/kept_readings.hpp"
#include "hotspots_lumora/languages/parsed_function.hpp"

namespace hotspots_lumora::languages {

// `Reading` tells its own weight in bytes (`weight`). The pieces used last are kept, up to
// `Capacity` bytes; a reading over an eighth of that is not kept.
template <class Reading, std::size_t Capacity>
class KeptPieces {
 public:
  using Kept = std::shared_ptr<const Reading>;

  // The reading of each key (null where none is kept), each found one moved to the front.
  std::vector<Kept> find(const std::vector<TextKey>& keys) {
    std::vector<Kept> out(keys.size());
    const std::lock_guard lock(mutex_);
    if (by_key_.empty()) return out;
    for (std::size_t i = 0; i < keys.size(); ++i) {
      const auto it = by_key_.find(keys[i]);
      if (it == by_key_.end()) continue;
      order_.splice(order_.begin(), order_, it->second);
      out[i] = it->second->second;
    }
    return out;
  }

  void keep(std::vector<std::pair<TextKey, Kept>> readings) {
    const std::lock_guard lock(mutex_);
    for (auto& [key, reading] : readings) {
      if (reading->weight > Capacity / 8) continue;
      if (const auto it = by_key_.find(key); it != by_key_.end()) {
        order_.splice(order_.begin(), order_, it->second);
        continue;
      }
      weight_ += reading->weight;
      order_.emplace_front(key, std::move(reading));
      by_key_.emplace(key, order_.begin());
      while (weight_ > Capacity) {
        weight_ -= order_.back().second->weight;
        by_key_.erase(order_.back().first);
        order_.pop_back();
      }
    }
  }

  std::size_t weight() {
    const std::lock_guard lock(mutex_);
    return weight_;
  }

  void clear() {
    const std::lock_guard lock(mutex_);
    by_key_.clear();
    order_.clear();
    weight_ = 0;
  }

 private:
  using Order = std::list<std::pair<TextKey, Kept>>;
  std::mutex mutex_;
  Order order_;
  std::unordered_map<TextKey, typename Order::iterator, TextKeyHash> by_key_;
  std::size_t weight_ = 0;
};

// A function read in one piece moved by `by` lines, to where the piece stands in a text.
inline void move_piece_lines(ParsedFunction& fn, int by) {
  fn.start_line += by;
  fn.end_line += by;
  if (fn.embedded_code) {
    for (auto& block : *fn.embedded_code) {
      block.start_line += by;
      block.end_line += by;
    }
  }
}

// The timings of a piece's parse added to those of the text's scan.
inline void add_piece_timings(ParseTimings* into, const ParseTimings& from) {
  if (into == nullptr) return;
  into->lex_ns += from.lex_ns;
  into->parse_ns += from.parse_ns;
  into->walk_ns += from.walk_ns;
  into->full_pass = into->full_pass || from.full_pass;
  into->unbalanced = into->unbalanced || from.unbalanced;
  into->mended = into->mended || from.mended;
}

}  // namespace hotspots_lumora::languages
