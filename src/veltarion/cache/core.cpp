#include "veltarion/cache/core.hpp"

#include <algorithm>
#include <limits>
#include <list>
#include <set>
#include <stdexcept>

#include "veltarion/util/cancellation.hpp"
#include "veltarion/util/concurrent.hpp"
#include "veltarion/util/serialisation.hpp"
#include "veltarion/util/value_bytes.hpp"

namespace veltarion::cache {

namespace {

std::exception_ptr apply_hook(const ExceptionHook& hook, const Value& args, std::exception_ptr e) {
  if (!hook) return e;
  std::exception_ptr out = hook(args, e);
  return out ? out : e;
}

// Whether `b` is `a` as held: the same value and marks (see util::same_value). The tag ids of
// an unmarked entry are never read.
bool same_stored(const Stored& a, const Stored& b) {
  return a.marked == b.marked && a.do_not_store == b.do_not_store && util::same_value(a.value, b.value) &&
         (!a.marked || util::same_value(a.tag_ids, b.tag_ids));
}

class NoopCache : public Cache {
 public:
  Value get(const EntryKey& key, const std::function<Outcome()>& compute, const ExceptionHook& hook) override {
    try {
      return compute().value;
    } catch (...) {
      std::rethrow_exception(apply_hook(hook, key.call_key, std::current_exception()));
    }
  }
  std::optional<Stored> peek(const EntryKey&) override { return std::nullopt; }
  void add(const EntryKey&, Stored) override {}
  void invalidate_fn(const std::string&) override {}
  void invalidate_key(const EntryKey&) override {}
  void invalidate_tag_id(const Value&) override {}
  std::vector<std::pair<EntryKey, Stored>> entries() const override { return {}; }
  bool is_noop() const override { return true; }
};

class MemoryCache : public Cache {
  using Clock = std::chrono::steady_clock;

 public:
  explicit MemoryCache(const CacheConfig& conf)
      : size_limit_(conf.size_limit),
        byte_limit_(conf.byte_limit),
        ttl_(conf.time_to_live),
        idle_(conf.idle_time),
        upstream_(conf.upstream),
        keeps_upstream_(conf.keeps_upstream),
        file_cache_(conf.file_cache),
        segmented_(conf.scan_resistant && (conf.byte_limit || conf.size_limit)) {}

  Value get(const EntryKey& key, const std::function<Outcome()>& compute, const ExceptionHook& hook) override {
    std::shared_ptr<util::ResultHolder<Value>> pending, holder;
    const std::size_t hash = EntryKeyHash{}(key);
    {
      std::unique_lock lock(mutex_);
      if (auto v = find_live(KeyRef{key, hash})) {
        lock.unlock();
        return FrozenValue::thawed(std::move(*v));
      }
      if (upstream_) {
        if (!keeps_upstream_) {
          if (auto s = upstream_->use_hashed(key, hash)) return std::move(s->value);
        } else if (auto s = upstream_->peek_hashed(key, hash)) {
          Value v = s->value;
          store(key, hash, std::move(*s), Admit::now_and_then);
          return v;
        }
      }
      if (auto it = pending_.find(key); it != pending_.end()) {
        pending = it->second;
      } else {
        holder = std::make_shared<util::ResultHolder<Value>>();
        pending_.emplace(key, holder);
      }
    }
    // Another call computes this entry: take its value or its error.
    if (pending) return pending->get();

    Outcome out;
    try {
      out = compute();
    } catch (...) {
      std::exception_ptr e = apply_hook(hook, key.call_key, std::current_exception());
      {
        std::lock_guard lock(mutex_);
        pending_.erase(key);
      }
      holder->fail(e);
      std::rethrow_exception(e);
    }
    {
      Stored s;
      std::size_t bytes = 0;
      if (!out.do_not_store) {
        s.value = out.value;
        if (!out.tag_ids.empty()) {
          s.marked = true;
          s.tag_ids = Value::set(out.tag_ids);
        }
        bytes = weight(key, s);
      }
      std::lock_guard lock(mutex_);
      pending_.erase(key);
      if (!out.do_not_store) store(key, hash, std::move(s), Admit::now_and_then, nullptr, bytes);
    }
    holder->complete(out.value);
    return out.value;
  }

  std::optional<Stored> peek(const EntryKey& key) override { return peek_hashed(key, EntryKeyHash{}(key)); }

  std::optional<Stored> peek_hashed(const EntryKey& key, std::size_t hash) override {
    std::optional<Stored> held;
    {
      std::lock_guard lock(mutex_);
      held = peek_locked(KeyRef{key, hash}, Clock::now());
    }
    if (held) return std::move(*held).as_thawed();
    return held;
  }

  std::optional<Stored> peek_through(const EntryKey& key) override {
    const std::size_t hash = EntryKeyHash{}(key);
    if (auto held = peek_hashed(key, hash)) return held;
    if (upstream_) return upstream_->peek_hashed(key, hash);
    return std::nullopt;
  }

  std::optional<Stored> use_hashed(const EntryKey& key, std::size_t hash) override {
    std::optional<Stored> held;
    {
      std::lock_guard lock(mutex_);
      auto it = map_.find(KeyRef{key, hash});
      if (it == map_.end()) return std::nullopt;
      const auto now = Clock::now();
      if (expired(it->second, now)) return std::nullopt;
      it->second.accessed = now;
      used(it->second);
      held = it->second.stored;
    }
    return std::move(*held).as_thawed();
  }

  std::vector<std::optional<Stored>> peek_all(const std::vector<EntryKey>& keys) override {
    const std::vector<std::size_t> hashes = hashes_of(keys.size(), [&](std::size_t i) { return &keys[i]; });
    std::vector<std::optional<Stored>> out;
    out.reserve(keys.size());
    std::lock_guard lock(mutex_);
    const auto now = Clock::now();
    for (std::size_t i = 0; i < keys.size(); ++i) out.push_back(peek_locked(KeyRef{keys[i], hashes[i]}, now));
    return out;
  }

  void add(const EntryKey& key, Stored stored) override {
    const std::size_t hash = EntryKeyHash{}(key);
    const std::size_t bytes = weight(key, stored);
    std::lock_guard lock(mutex_);
    store(key, hash, std::move(stored), Admit::now_and_then, nullptr, bytes);
  }

  void add_all(std::vector<std::pair<EntryKey, Stored>> entries) override {
    add_touching(std::move(entries), {}, Admit::now_and_then);
  }

  void touch(const std::vector<const EntryKey*>& keys) override { add_touching({}, keys, Admit::always); }

  void add_and_touch(std::vector<std::pair<EntryKey, Stored>> entries,
                     const std::vector<const EntryKey*>& touched) override {
    add_touching(std::move(entries), touched, Admit::always);
  }

  bool admits_new() override {
    if (!segmented_) return true;
    std::lock_guard lock(mutex_);
    // A file's entries are some kilobytes: a cache with a thirty-second of its bound free
    // takes them in as they come, while it fills.
    if (!full(byte_limit_ ? *byte_limit_ / 32 : 0)) return true;
    return admit_now();
  }

  void keep_all(std::vector<std::pair<EntryKey, Stored>> entries) override {
    // A session hands back every entry it used, most of them copies of what this cache holds:
    // those are only touched. The rest are weighed outside the lock, as add_and_touch does.
    const std::vector<std::size_t> hashes = hashes_of(entries.size(), [&](std::size_t i) { return &entries[i].first; });
    std::vector<std::size_t> others;
    {
      std::lock_guard lock(mutex_);
      const auto now = Clock::now();
      for (std::size_t i = 0; i < entries.size(); ++i) {
        auto it = map_.find(KeyRef{entries[i].first, hashes[i]});
        if (it == map_.end() || expired(it->second, now) || !same_stored(it->second.stored, entries[i].second)) {
          others.push_back(i);
          continue;
        }
        it->second.accessed = now;
        used(it->second);
      }
    }
    if (others.empty()) return;
    std::vector<std::size_t> weights(others.size());
    for (std::size_t j = 0; j < others.size(); ++j) weights[j] = weight(entries[others[j]].first, entries[others[j]].second);
    Evicted evicted;
    std::lock_guard lock(mutex_);
    for (std::size_t j = 0; j < others.size(); ++j) {
      auto& [key, stored] = entries[others[j]];
      store(std::move(key), hashes[others[j]], std::move(stored), Admit::always, &evicted, weights[j]);
    }
  }

  void invalidate_fn(const std::string& fn_id) override {
    erase_if([&](const EntryKey& k, const Stored&) { return k.fn_id == fn_id; });
    if (upstream_) upstream_->invalidate_fn(fn_id);
  }
  void invalidate_key(const EntryKey& key) override {
    {
      // The entry is freed once the lock is let go; keys are unique, so a lookup finds it.
      Evicted evicted;
      const KeyRef ref{key, EntryKeyHash{}(key)};
      std::lock_guard lock(mutex_);
      if (auto it = map_.find(ref); it != map_.end()) drop(it, &evicted);
    }
    if (upstream_) upstream_->invalidate_key(key);
  }
  void invalidate_keys(const std::vector<EntryKey>& keys) override {
    if (keys.empty()) return;
    {
      const std::vector<std::size_t> hashes = hashes_of(keys.size(), [&](std::size_t i) { return &keys[i]; });
      Evicted evicted;
      std::lock_guard lock(mutex_);
      for (std::size_t i = 0; i < keys.size(); ++i)
        if (auto it = map_.find(KeyRef{keys[i], hashes[i]}); it != map_.end()) drop(it, &evicted);
    }
    if (upstream_) upstream_->invalidate_keys(keys);
  }
  void invalidate_tag_id(const Value& tag_identity) override {
    erase_if([&](const EntryKey&, const Stored& s) { return s.marked && s.tag_ids.contains(tag_identity); });
    if (upstream_) upstream_->invalidate_tag_id(tag_identity);
  }

  std::vector<std::pair<EntryKey, Stored>> entries() const override {
    std::lock_guard lock(mutex_);
    std::vector<std::pair<EntryKey, Stored>> out;
    out.reserve(map_.size());
    auto now = Clock::now();
    for (auto& [k, n] : map_)
      if (!expired(n, now)) out.emplace_back(k, n.stored);
    return out;
  }

  std::vector<std::pair<EntryKey, Stored>> take_entries() override {
    std::vector<std::pair<EntryKey, Stored>> out;
    Map taken;
    Order order, kept;
    {
      std::lock_guard lock(mutex_);
      taken.swap(map_);
      order.swap(lru_);
      kept.swap(protected_);
      bytes_ = protected_bytes_ = 0;
    }
    out.reserve(taken.size());
    const auto now = Clock::now();
    while (!taken.empty()) {
      auto node = taken.extract(taken.begin());
      if (expired(node.mapped(), now)) continue;
      out.emplace_back(std::move(node.key()), std::move(node.mapped().stored));
    }
    return out;
  }

  bool is_file_cache() const override { return file_cache_; }

  Footprint footprint() const override {
    std::lock_guard lock(mutex_);
    return {map_.size(), bytes_};
  }

 private:
  enum class Admit { always, now_and_then };

  void add_touching(std::vector<std::pair<EntryKey, Stored>> entries, const std::vector<const EntryKey*>& touched,
                    Admit admit) {
    // Keys are hashed and entries weighed before the lock is taken: every queue thread takes it
    // for each file, and both walk the whole key or value.
    const std::vector<std::size_t> added_hashes =
        hashes_of(entries.size(), [&](std::size_t i) { return &entries[i].first; });
    std::vector<std::size_t> weights(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) weights[i] = weight(entries[i].first, entries[i].second);
    const std::vector<std::size_t> touched_hashes = hashes_of(touched.size(), [&](std::size_t i) { return touched[i]; });
    // What the adds evict is freed once the lock is let go (declared first, destroyed last).
    Evicted evicted;
    std::lock_guard lock(mutex_);
    for (std::size_t i = 0; i < entries.size(); ++i)
      store(std::move(entries[i].first), added_hashes[i], std::move(entries[i].second), admit, &evicted, weights[i]);
    const auto now = Clock::now();
    for (std::size_t i = 0; i < touched.size(); ++i) {
      auto it = map_.find(KeyRef{*touched[i], touched_hashes[i]});
      if (it == map_.end() || expired(it->second, now)) continue;
      it->second.accessed = now;
      used(it->second);
    }
  }

  // The map's keys carry their hash (EntryKey::known_hash, worked out once and outside the
  // lock), so the map reads it rather than keeping a copy of its own.
  // The use order names each entry by its key where the map keeps it (a node's key stays put
  // until the node goes): a second copy of every key would weigh as much as the first.
  using Order = std::list<const EntryKey*>;
  // A key to look up, by reference, with its hash.
  struct KeyRef {
    const EntryKey& key;
    std::size_t hash;
  };
  static std::size_t hash_of(const EntryKey& k) { return k.known_hash; }
  static std::size_t hash_of(const KeyRef& k) { return k.hash; }
  static const EntryKey& key_of(const EntryKey& k) { return k; }
  static const EntryKey& key_of(const KeyRef& k) { return k.key; }
  struct KeptHash {
    using is_transparent = void;
    std::size_t operator()(const EntryKey& k) const { return hash_of(k); }
    std::size_t operator()(const KeyRef& k) const { return hash_of(k); }
  };
  struct SameKey {
    using is_transparent = void;
    template <class A, class B>
    bool operator()(const A& a, const B& b) const {
      return hash_of(a) == hash_of(b) && key_of(a) == key_of(b);
    }
  };
  struct Node;
  using Map = std::unordered_map<EntryKey, Node, KeptHash, SameKey>;
  struct Node {
    Stored stored;
    Clock::time_point written, accessed;
    Order::iterator lru;
    std::uint32_t bytes = 0;    // the entry's weight (store refuses an entry of 4 GiB or more)
    bool in_protected = false;  // in protected_ rather than lru_
  };

  template <class KeyAt>
  static std::vector<std::size_t> hashes_of(std::size_t n, KeyAt key_at) {
    std::vector<std::size_t> out(n);
    for (std::size_t i = 0; i < n; ++i) out[i] = EntryKeyHash{}(*key_at(i));
    return out;
  }

  std::optional<Stored> peek_locked(const KeyRef& ref, Clock::time_point now) const {
    auto it = map_.find(ref);
    if (it == map_.end() || expired(it->second, now)) return std::nullopt;
    return it->second.stored;
  }

  // An entry's weight: the blocks of its map node (the key and node, the link and hash the map
  // adds) and of its place in the use order, its share of the map's buckets, and what the key
  // and the value hold beyond their slots in the node.
  static std::size_t weigh(const EntryKey& key, const Stored& s) {
    static const std::size_t kNodes =
        util::heap_block_bytes(sizeof(void*) + sizeof(std::pair<const EntryKey, Node>) + sizeof(std::size_t)) +
        util::heap_block_bytes(3 * sizeof(void*)) + 2 * sizeof(void*);
    // The identity is a pointer to the name every key of the function shares.
    const std::size_t key_bytes = util::approximate_bytes(key.call_key) - sizeof(Value) +
                                  util::heap_block_bytes(key.ref_indexes.capacity() * sizeof(std::size_t));
    return kNodes + key_bytes + value_bytes(s) - sizeof(Value) +
           (s.marked ? util::approximate_bytes(s.tag_ids) - sizeof(Value) : 0);
  }

  // A value's weight, its slot included: a frozen one is the object (with its control block)
  // and the bytes.
  static std::size_t value_bytes(const Stored& s) {
    const FrozenValue* f = s.frozen();
    if (f == nullptr) return util::approximate_bytes(s.value);
    return sizeof(Value) + util::heap_block_bytes(2 * sizeof(void*) + sizeof(FrozenValue)) +
           util::string_heap_bytes(f->bytes());
  }

  // The weight of an entry, where the cache keeps weights.
  std::size_t weight(const EntryKey& key, const Stored& s) const { return byte_limit_ ? weigh(key, s) : 0; }

  bool over_bounds() const {
    return (size_limit_ && map_.size() > *size_limit_) || (byte_limit_ && bytes_ > *byte_limit_);
  }

  // Whether one more entry, of `bytes`, would pass a bound.
  bool full(std::size_t bytes) const {
    return (size_limit_ && map_.size() + 1 > *size_limit_) || (byte_limit_ && bytes_ + bytes > *byte_limit_);
  }

  Order& order_of(const Node& n) { return n.in_protected ? protected_ : lru_; }

  // The entry counts as just used: the most recent of its segment, and one used again leaves
  // probation for the protected segment, whose least recent go back to probation past its
  // share of the bound.
  void used(Node& n) {
    if (!segmented_ || n.in_protected) {
      auto& order = order_of(n);
      order.splice(order.end(), order, n.lru);
      return;
    }
    protected_.splice(protected_.end(), lru_, n.lru);
    n.in_protected = true;
    protected_bytes_ += n.bytes;
    while (protected_full() && protected_.size() > 1) {
      Node& oldest = map_.find(KeyRef{*protected_.front(), protected_.front()->known_hash})->second;
      lru_.splice(lru_.end(), protected_, oldest.lru);
      oldest.in_protected = false;
      protected_bytes_ -= oldest.bytes;
    }
  }

  // One offer in kScanAdmitEvery, picked by a mix of the offer's number rather than every
  // kScanAdmitEvery-th: a pass offering a multiple of some divisor of it would otherwise
  // take in the same places of every pass and never the others.
  bool admit_now() {
    std::uint64_t x = ++declined_ + 0x9e3779b97f4a7c15ULL;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
    return (x ^ (x >> 31)) % kScanAdmitEvery == 0;
  }

  bool protected_full() const {
    return (size_limit_ && protected_.size() > *size_limit_ / 5 * 4) ||
           (byte_limit_ && protected_bytes_ > *byte_limit_ / 5 * 4);
  }

  bool expired(const Node& n, Clock::time_point now) const {
    return (ttl_ && now - n.written >= *ttl_) || (idle_ && now - n.accessed >= *idle_);
  }

  std::optional<Value> find_live(const KeyRef& key) {
    auto it = map_.find(key);
    if (it == map_.end()) return std::nullopt;
    auto now = Clock::now();
    if (expired(it->second, now)) {
      drop(it, nullptr);
      return std::nullopt;
    }
    it->second.accessed = now;
    used(it->second);
    return it->second.stored.value;
  }

  // Entries taken out of the cache, to be freed after its lock is let go.
  struct Evicted {
    std::vector<Map::node_type> nodes;
    Order keys;
    std::vector<Stored> replaced;
  };

  // Stores the entry, weighed here unless the caller weighed it before taking the lock. A new
  // key that a full scan-resistant cache does not admit now is left out.
  void store(EntryKey key, std::size_t hash, Stored s, Admit admit, Evicted* evicted = nullptr,
             std::optional<std::size_t> weighed = std::nullopt) {
    auto now = Clock::now();
    key.known_hash = hash;
    const std::size_t bytes = weighed ? *weighed : weight(key, s);
    auto it = map_.find(KeyRef{key, hash});
    if ((byte_limit_ && bytes > *byte_limit_) || bytes > std::numeric_limits<std::uint32_t>::max()) {
      // Keeping it would evict everything else and then itself: the value is not kept, and an
      // older value of the key goes too, so no lookup answers with it.
      if (it != map_.end()) drop(it, evicted);
      return;
    }
    if (it != map_.end()) {
      if (evicted != nullptr) evicted->replaced.push_back(std::move(it->second.stored));
      it->second.stored = std::move(s);
      it->second.written = it->second.accessed = now;
      bytes_ = bytes_ - it->second.bytes + bytes;
      if (it->second.in_protected) protected_bytes_ = protected_bytes_ - it->second.bytes + bytes;
      it->second.bytes = static_cast<std::uint32_t>(bytes);
      used(it->second);
    } else {
      // Once full, taking every new entry in would evict the entries a pass over more than the
      // cache holds comes back to, each before its turn: most are left out instead.
      if (segmented_ && admit == Admit::now_and_then && full(bytes) && !admit_now()) return;
      const auto at =
          map_.emplace(std::move(key), Node{std::move(s), now, now, {}, static_cast<std::uint32_t>(bytes)}).first;
      lru_.push_back(&at->first);
      at->second.lru = std::prev(lru_.end());
      bytes_ += bytes;
    }
    // The newest entry alone fits the byte bound, so that bound never evicts it.
    while (over_bounds() && !(lru_.empty() && protected_.empty())) {
      const EntryKey& oldest = *(lru_.empty() ? protected_.front() : lru_.front());
      drop(map_.find(KeyRef{oldest, oldest.known_hash}), evicted);
    }
  }

  void drop(Map::iterator it, Evicted* evicted) {
    bytes_ -= it->second.bytes;
    if (it->second.in_protected) protected_bytes_ -= it->second.bytes;
    auto& order = order_of(it->second);
    if (evicted != nullptr) {
      evicted->keys.splice(evicted->keys.end(), order, it->second.lru);
      evicted->nodes.push_back(map_.extract(it));
    } else {
      order.erase(it->second.lru);
      map_.erase(it);
    }
  }

  template <class Pred>
  void erase_if(Pred pred) {
    std::lock_guard lock(mutex_);
    for (auto it = map_.begin(); it != map_.end();) {
      if (pred(it->first, it->second.stored)) {
        bytes_ -= it->second.bytes;
        if (it->second.in_protected) protected_bytes_ -= it->second.bytes;
        order_of(it->second).erase(it->second.lru);
        it = map_.erase(it);
      } else {
        ++it;
      }
    }
  }

  const std::optional<std::size_t> size_limit_;
  const std::optional<std::size_t> byte_limit_;
  const std::optional<std::chrono::nanoseconds> ttl_, idle_;
  const CachePtr upstream_;
  const bool keeps_upstream_;
  const bool file_cache_;
  const bool segmented_;  // scan-resistant: probation (lru_) and protected segments
  mutable std::mutex mutex_;
  Map map_;
  Order lru_;        // least recently used first; when segmented, the probation segment
  Order protected_;  // when segmented, the entries used again, least recent first
  std::size_t bytes_ = 0;    // the weights of the entries (kept only under a byte bound)
  std::size_t protected_bytes_ = 0;
  std::uint64_t declined_ = 0;  // how many new entries (or files) a full cache was offered
  std::unordered_map<EntryKey, std::shared_ptr<util::ResultHolder<Value>>, EntryKeyHash> pending_;
};

// Every memoised function of the process, and each tag's functions in the order they were made.
struct Registry {
  std::mutex mutex;
  std::vector<MemoFnBase*> all;
  std::unordered_map<CacheTag, std::vector<MemoFnBase*>> by_tag;
};
Registry& registry() {
  static auto* r = new Registry();
  return *r;
}

thread_local ViewPtr t_view;

}  // namespace

CacheConfig ttl(std::chrono::nanoseconds time) {
  CacheConfig c = inf();
  c.time_to_live = time;
  return c;
}
CacheConfig fade(std::chrono::nanoseconds time) {
  CacheConfig c = inf();
  c.idle_time = time;
  return c;
}
CacheConfig size_lt(std::size_t size) {
  CacheConfig c = inf();
  c.size_limit = size;
  return c;
}
CacheConfig bytes_lt(std::size_t bytes) {
  CacheConfig c = inf();
  c.byte_limit = bytes;
  return c;
}
CacheConfig ttl_and_size(std::chrono::nanoseconds time, std::size_t size) {
  CacheConfig c = inf();
  c.time_to_live = time;
  c.size_limit = size;
  return c;
}
CacheConfig inf() {
  CacheConfig c;
  c.hook = memo_timeout_hook();
  return c;
}
CacheConfig with_tags(CacheConfig conf, std::vector<CacheTag> tags) {
  conf.tags = std::move(tags);
  return conf;
}

CachePtr make_cache(const CacheConfig& conf) {
  if (conf.noop) return noop_cache();
  return std::make_shared<MemoryCache>(conf);
}

CachePtr noop_cache() {
  static const CachePtr noop = std::make_shared<NoopCache>();
  return noop;
}

ExceptionHook memo_timeout_hook() {
  return [](const Value& args, std::exception_ptr e) { return util::memo_timeout(args, std::move(e)); };
}

namespace {
// Every identity's name, by name, made once and kept for the process's life.
struct FnIds {
  std::mutex mutex;
  std::unordered_map<std::string_view, std::unique_ptr<const FnId::Rep>> by_name;
};
FnIds& fn_ids() {
  static auto* ids = new FnIds();
  return *ids;
}
}  // namespace

FnId::FnId(std::string_view name) {
  auto& ids = fn_ids();
  std::lock_guard lock(ids.mutex);
  if (auto it = ids.by_name.find(name); it != ids.by_name.end()) {
    rep_ = it->second.get();
    return;
  }
  if (ids.by_name.size() >= kMaxFnIds) throw std::length_error("More memoised function identities than any cache holds");
  auto made = std::make_unique<const Rep>(Rep{std::string(name), std::hash<std::string_view>{}(name)});
  rep_ = made.get();
  ids.by_name.emplace(std::string_view(made->name), std::move(made));
}

Value FrozenValue::thawed() const {
  util::serialisation::Reader r(bytes_);
  return r.value();
}

Value tag_identity(const CacheTag& tag, const Value& id) {
  return Value::vector({Value::keyword(tag), id});
}

// ---------------------------------------------------------------------------------------------

MemoFnBase::MemoFnBase(std::string qualified_name, std::optional<CacheTag> tag, CachePtr own, ExceptionHook hook,
                       std::vector<std::size_t> ref_indexes)
    : id_("#'" + std::move(qualified_name)),
      tag_(std::move(tag)),
      own_(std::move(own)),
      hook_(std::move(hook)),
      ref_indexes_(std::move(ref_indexes)) {
  auto& r = registry();
  std::lock_guard lock(r.mutex);
  r.all.push_back(this);
  if (tag_) r.by_tag[*tag_].push_back(this);
}

MemoFnBase::~MemoFnBase() {
  auto& r = registry();
  std::lock_guard lock(r.mutex);
  std::erase(r.all, this);
  if (tag_) std::erase(r.by_tag[*tag_], this);
}

CachePtr MemoFnBase::current_cache() const {
  if (own_) return own_;
  if (t_view) {
    if (auto it = t_view->find(this); it != t_view->end()) return it->second;
  }
  return noop_cache();
}

Value MemoFnBase::call(const Value& call_key, const std::function<Outcome()>& compute) const {
  return current_cache()->get(entry_key(call_key), compute, hook_);
}

void MemoFnBase::invalidate() { current_cache()->invalidate_fn(id_); }
void MemoFnBase::invalidate_key(const Value& call_key) { current_cache()->invalidate_key(entry_key(call_key)); }
void MemoFnBase::add(const Value& call_key, const Value& value) {
  current_cache()->add(entry_key(call_key), Stored{value});
}
std::optional<Value> MemoFnBase::peek(const Value& call_key) const {
  auto stored = current_cache()->peek_through(entry_key(call_key));
  if (!stored) return std::nullopt;
  return std::move(stored->value);
}

namespace {
std::vector<CachePtr> caches_in_view() {
  std::vector<MemoFnBase*> fns;
  {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    fns = r.all;
  }
  std::vector<CachePtr> caches;
  for (auto* f : fns) {
    CachePtr c = f->current_cache();
    if (std::find(caches.begin(), caches.end(), c) == caches.end()) caches.push_back(c);
  }
  return caches;
}
}  // namespace

void invalidate_tag(const CacheTag& tag, const Value& id) {
  Value identity = tag_identity(tag, id);
  for (auto& c : caches_in_view()) c->invalidate_tag_id(identity);
}

void clear_all_memos() {
  std::vector<MemoFnBase*> fns;
  {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    fns = r.all;
  }
  for (auto* f : fns) f->invalidate();
}

ViewPtr current_view() { return t_view; }

std::vector<MemoFnBase*> functions_of_tag(const CacheTag& tag) {
  auto& r = registry();
  std::lock_guard lock(r.mutex);
  auto it = r.by_tag.find(tag);
  return it == r.by_tag.end() ? std::vector<MemoFnBase*>{} : it->second;
}

ViewScope::ViewScope(ViewPtr view) : previous_(std::move(t_view)) { t_view = std::move(view); }
ViewScope::~ViewScope() { t_view = std::move(previous_); }

ViewPtr view_with(const CacheTag& tag, const CachePtr& cache, bool replace_real) {
  auto next = t_view ? std::make_shared<View>(*t_view) : std::make_shared<View>();
  for (auto* f : functions_of_tag(tag)) {
    auto it = next->find(f);
    bool has_real = it != next->end() && !it->second->is_noop();
    if (replace_real || !has_real) (*next)[f] = cache;
  }
  return next;
}

}  // namespace veltarion::cache
