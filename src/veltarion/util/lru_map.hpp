#pragma once

// A map bounded by the total weight of its entries (by default one per entry, so by their
// number) that drops the least recently used one first; every operation takes the map's own
// lock, so it may be shared between threads. An entry heavier than the whole bound is not
// kept: it would evict everything else and then itself.

#include <cstddef>
#include <functional>
#include <list>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <utility>

namespace veltarion::util {

template <class K, class V, class Hash = std::hash<K>>
class LruMap {
 public:
  using Weigh = std::function<std::size_t(const K&, const V&)>;

  explicit LruMap(std::size_t bound, Weigh weigh = nullptr) : bound_(bound), weigh_(std::move(weigh)) {}

  std::optional<V> get(const K& key) {
    std::lock_guard lock(mutex_);
    auto it = index_.find(key);
    if (it == index_.end()) return std::nullopt;
    entries_.splice(entries_.begin(), entries_, it->second);
    return it->second->value;
  }

  void put(const K& key, V value) {
    const std::size_t weight = weigh_ ? weigh_(key, value) : 1;
    std::lock_guard lock(mutex_);
    auto it = index_.find(key);
    if (weight > bound_) {
      if (it != index_.end()) erase(it->second);
      return;
    }
    if (it != index_.end()) {
      weight_ = weight_ - it->second->weight + weight;
      it->second->value = std::move(value);
      it->second->weight = weight;
      entries_.splice(entries_.begin(), entries_, it->second);
    } else {
      entries_.push_front(Entry{key, std::move(value), weight});
      index_.emplace(key, entries_.begin());
      weight_ += weight;
    }
    while (weight_ > bound_) erase(std::prev(entries_.end()));
  }

  // Drops the entry of `key`, if there is one.
  void erase(const K& key) {
    std::lock_guard lock(mutex_);
    if (auto it = index_.find(key); it != index_.end()) erase(it->second);
  }

  std::size_t size() const {
    std::lock_guard lock(mutex_);
    return entries_.size();
  }
  // The total weight of the entries.
  std::size_t weight() const {
    std::lock_guard lock(mutex_);
    return weight_;
  }

 private:
  struct Entry {
    K key;
    V value;
    std::size_t weight;
  };
  using Entries = std::list<Entry>;  // most recently used first

  void erase(typename Entries::iterator at) {
    weight_ -= at->weight;
    index_.erase(at->key);
    entries_.erase(at);
  }

  std::size_t bound_;
  Weigh weigh_;
  mutable std::mutex mutex_;
  Entries entries_;
  std::unordered_map<K, typename Entries::iterator, Hash> index_;
  std::size_t weight_ = 0;
};

}  // namespace veltarion::util
