#pragma once

// The readings one reading of a text keeps on its thread for the next reading of the same text,
// found by the text's key.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "hotspots_lumora/languages/front_end/interruptible_parser.hpp"
#include "veltarion/util/cancellation.hpp"

namespace hotspots_lumora::languages {

// The 64-bit hash and length that name a text, as parse memo keys name it.
struct TextKey {
  std::uint64_t hash = 0;
  std::size_t length = 0;
  bool operator==(const TextKey&) const = default;
};
TextKey text_key(std::string_view text);

// The hash of a text key in an unordered map.
struct TextKeyHash {
  std::size_t operator()(const TextKey& key) const noexcept {
    return static_cast<std::size_t>(key.hash ^ (key.length * 0x9E3779B97F4A7C15ULL));
  }
};

// The last readings of one kind kept on this thread, several texts at a time, for two measures
// that read the same texts but not one right after the other (one reads every function of a
// file, then the other does). Each reading is taken once. Readings weigh what they hold; the
// oldest make room once the kept weight would pass `Capacity`, and a reading heavier than
// that is not kept (with a capacity of 1, the store holds the last reading alone). `Tag` tells
// the stores of two purposes apart. A text is found by its key, not by a walk over the kept
// readings: a file of thousands of functions keeps thousands.
template <class Tag, class Reading, std::size_t Capacity>
class KeptReadings {
 public:
  static void keep(std::string_view text, Reading reading, std::size_t weight = 1) {
    keep(text_key(text), std::move(reading), weight);
  }

  // The same for the text whose key is `key`: a text kept for several measures at once is
  // hashed once.
  static void keep(const TextKey& key, Reading reading, std::size_t weight) {
    if (weight > Capacity) return;
    Store& store = kept();
    while (!store.entries.empty() && store.weight + weight > Capacity) store.drop_oldest();
    store.by_key[key].push_back(store.first + store.entries.size());
    store.entries.push_back(Entry{key, std::move(reading), weight, false});
    store.weight += weight;
  }

  // Nothing kept any more: what one file kept and no measure took is of no use to the next.
  static void clear() { kept() = Store(); }

  // The reading kept for `text`, once: it is no longer kept afterwards. Of two readings of
  // one text, the older is taken first.
  static std::optional<Reading> take(std::string_view text) {
    return kept().entries.empty() ? std::nullopt : take(text_key(text));
  }

  // The same for the text whose key is `key`.
  static std::optional<Reading> take(const TextKey& key) {
    Store& store = kept();
    if (store.entries.empty()) return std::nullopt;
    const auto it = store.by_key.find(key);
    if (it == store.by_key.end()) return std::nullopt;
    const std::size_t serial = it->second.front();
    it->second.pop_front();
    if (it->second.empty()) store.by_key.erase(it);
    Entry& entry = store.entries[serial - store.first];
    std::optional<Reading> out(std::move(entry.reading));
    entry.taken = true;
    store.weight -= entry.weight;
    store.drop_taken_front();
    return out;
  }

  // The reading kept for `text`, else what `parse` reads. Interruption is still answered as
  // the parse would answer it.
  template <class Parse>
  static Reading take_or(std::string_view text, Parse&& parse) {
    if (std::optional<Reading> kept = take(text)) {
      if (veltarion::util::current_token()->test_and_clear()) throw ParserInterrupted();
      return std::move(*kept);
    }
    return parse();
  }

 private:
  struct Entry {
    TextKey key;
    Reading reading;
    std::size_t weight;
    bool taken;
  };
  // The serials of one text's untaken entries, oldest first. Nearly every text has one: a
  // deque of its own cost the room of a block of them, made and freed for every text kept.
  class Serials {
   public:
    bool empty() const { return head_ == list_.size(); }
    std::size_t front() const { return list_[head_]; }
    void push_back(std::size_t serial) { list_.push_back(serial); }
    void pop_front() {
      ++head_;
      // The taken ones go once they are half of the list: a text kept and taken in turn
      // without ever running out does not keep them all.
      if (head_ > 8 && 2 * head_ > list_.size()) {
        list_.erase(list_.begin(), list_.begin() + static_cast<std::ptrdiff_t>(head_));
        head_ = 0;
      }
    }

   private:
    std::vector<std::size_t> list_;
    std::size_t head_ = 0;
  };
  // The entries oldest first, numbered from `first` on; a taken entry stays in place until
  // every older one is gone. `by_key` lists the untaken entries of each text, oldest first.
  struct Store {
    std::deque<Entry> entries;
    std::size_t first = 0;
    std::unordered_map<TextKey, Serials, TextKeyHash> by_key;
    std::size_t weight = 0;

    void drop_oldest() {
      Entry& oldest = entries.front();  // untaken: taken entries never stay in front
      const auto it = by_key.find(oldest.key);
      it->second.pop_front();
      if (it->second.empty()) by_key.erase(it);
      weight -= oldest.weight;
      entries.pop_front();
      ++first;
      drop_taken_front();
    }

    void drop_taken_front() {
      while (!entries.empty() && entries.front().taken) {
        entries.pop_front();
        ++first;
      }
    }
  };
  static Store& kept() {
    thread_local Store store;
    return store;
  }
};

}  // namespace hotspots_lumora::languages
