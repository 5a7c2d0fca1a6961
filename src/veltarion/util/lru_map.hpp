#pragma once

// A map bounded by its number of entries that drops the least recently used one first; every
// operation takes the map's own lock, so it may be shared between threads.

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
  explicit LruMap(std::size_t bound) : bound_(bound) {}

  std::optional<V> get(const K& key) {
    std::lock_guard lock(mutex_);
    auto it = index_.find(key);
    if (it == index_.end()) return std::nullopt;
    entries_.splice(entries_.begin(), entries_, it->second);
    return it->second->second;
  }

  void put(const K& key, V value) {
    std::lock_guard lock(mutex_);
    auto it = index_.find(key);
    if (it != index_.end()) {
      it->second->second = std::move(value);
      entries_.splice(entries_.begin(), entries_, it->second);
      return;
    }
    entries_.emplace_front(key, std::move(value));
    index_.emplace(key, entries_.begin());
    while (entries_.size() > bound_) {
      index_.erase(entries_.back().first);
      entries_.pop_back();
    }
  }

  std::size_t size() const {
    std::lock_guard lock(mutex_);
    return entries_.size();
  }

 private:
  using Entries = std::list<std::pair<K, V>>;  // most recently used first
  std::size_t bound_;
  mutable std::mutex mutex_;
  Entries entries_;
  std::unordered_map<K, typename Entries::iterator, Hash> index_;
};

}  // namespace veltarion::util
