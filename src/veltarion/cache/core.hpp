#pragma once

// Memoised functions. A memoised function keeps its results in a cache under the entry key
// (its identity "#'<qualified name>", the call key). An untagged function owns its cache; a
// tagged one uses whatever cache the calling thread's view attaches to its tag, and outside
// such an attachment computes on every call (the no-op cache). One computation per entry runs
// at a time: callers of the same entry wait for it and share its value or its error object.
// Errors are never stored. Values live in caches as util::Value, so any cache can be saved to
// a file; results convert through ValueCodec.

#include <chrono>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

#include "veltarion/util/value.hpp"

namespace veltarion::cache {

using util::Value;

// The name of a group of memoised functions that share one cache slot.
using CacheTag = std::string;
inline const CacheTag kScopedTag = "veltarion.cache.core/scoped";
// The groups of the analysis: git queries, file scores, parse results and function scores.
inline const CacheTag kVcsTag = "vcs";
inline const CacheTag kScoresTag = "scores";
inline const CacheTag kFnStatsTag = "fn-stats";
inline const CacheTag kFnScoresTag = "fn-scores";

// A memoised function's identity as keys hold it: the name, interned once per process, so that
// each key holds a pointer rather than a copy of the name, and identities compare and hash
// without reading it. The names are those of the process's functions and of the entries its
// caches and analysis processes hand it; past kMaxFnIds distinct names, what is read is no
// cache of this program's, and making one more throws std::length_error.
class FnId {
 public:
  static constexpr std::size_t kMaxFnIds = 4096;

  FnId() : FnId(std::string_view()) {}
  FnId(std::string_view name);  // NOLINT: implicit, a name stands for its identity
  FnId(const std::string& name) : FnId(std::string_view(name)) {}  // NOLINT
  FnId(const char* name) : FnId(std::string_view(name)) {}          // NOLINT

  const std::string& name() const { return rep_->name; }
  operator const std::string&() const { return rep_->name; }  // NOLINT
  // std::hash of the name.
  std::size_t hash() const { return rep_->hash; }

  friend bool operator==(const FnId& a, const FnId& b) { return a.rep_ == b.rep_; }
  friend bool operator==(const FnId& a, const std::string& b) { return a.rep_->name == b; }

  struct Rep {
    std::string name;
    std::size_t hash;
  };

 private:
  const Rep* rep_;
};

// The call key and, apart from equality, the positions whose values repeat across many
// entries (written once per cache file).
//
// `known_hash` is the key's hash (EntryKeyHash) where whoever made the key worked it out
// (with_known_hash), 0 where it did not: a key passes through a session's tiers, the shared
// cache and back, and each would otherwise walk the whole call key again. It is never part of
// equality, and a key's parts are never changed once it carries it.
struct EntryKey {
  FnId fn_id;
  Value call_key;
  std::vector<std::size_t> ref_indexes;
  std::size_t known_hash = 0;
  friend bool operator==(const EntryKey& a, const EntryKey& b) {
    return a.fn_id == b.fn_id && a.call_key == b.call_key;
  }
};
struct EntryKeyHash {
  // The hash of a key of the function whose identity hashes to `fn_id_hash`.
  static std::size_t combined(std::size_t fn_id_hash, const Value& call_key) {
    return fn_id_hash ^ (call_key.hash() * 31);
  }
  static std::size_t worked_out(const EntryKey& k) { return combined(k.fn_id.hash(), k.call_key); }
  std::size_t operator()(const EntryKey& k) const { return k.known_hash != 0 ? k.known_hash : worked_out(k); }
};
// `key` carrying its hash, worked out here once.
inline EntryKey with_known_hash(EntryKey key) {
  key.known_hash = EntryKeyHash::worked_out(key);
  return key;
}

// A value in its serialised form (one value as util::serialisation::Writer::value writes it),
// held in its place by a cache that mostly hands its entries on to another process, as the
// server does to its analysis processes: a small fraction of the weight of the value's tree,
// and written out again as it stands rather than walked. Read back where the value is used.
class FrozenValue final : public util::Object {
 public:
  explicit FrozenValue(std::string bytes) : bytes_(std::move(bytes)) {}
  std::string_view type_name() const override { return "veltarion.cache/frozen-value"; }
  const std::string& bytes() const { return bytes_; }
  // The value the bytes stand for.
  Value thawed() const;
  // The frozen form `v` is, or null for a value that stands as itself.
  static const FrozenValue* of(const Value& v) {
    return v.kind() == Value::Kind::object ? dynamic_cast<const FrozenValue*>(&v.as_object()) : nullptr;
  }
  // `v` itself, read back where it is frozen.
  static Value thawed(Value v) {
    const FrozenValue* f = of(v);
    return f ? f->thawed() : v;
  }

 private:
  std::string bytes_;
};

// What a cache keeps for an entry: the value, and for a value marked with tags and ids the
// tag identities ([:tag id] vectors) under which invalidate_tag drops it.
//
// The value may be held frozen (a FrozenValue object in its place, see `frozen`). Only the
// calls that hand entries on as they are held give such values out (peek_all, entries,
// take_entries); every lookup (get, peek, peek_hashed, use_hashed) gives the value itself.
struct Stored {
  Value value;
  bool marked = false;
  bool do_not_store = false;
  Value tag_ids = no_tag_ids();

  // The empty set, shared: most entries are unmarked, and each would make one of its own.
  static const Value& no_tag_ids() {
    static const Value empty = Value::set({});
    return empty;
  }
  // The value held as the bytes given, which must be one value as serialisation writes it.
  static Value frozen_value(std::string bytes) { return Value(std::make_shared<const FrozenValue>(std::move(bytes))); }
  // The frozen form the value is held in, or null for a value held as itself.
  const FrozenValue* frozen() const { return FrozenValue::of(value); }
  // The value itself, read back where it is held frozen.
  Value thawed() const { return FrozenValue::thawed(value); }
  // This entry with its value itself.
  Stored as_thawed() && {
    if (frozen() != nullptr) value = thawed();
    return std::move(*this);
  }
};

// What an underlying function returns: a value, possibly marked not to be stored or with a
// tag and an id.
struct Outcome {
  Value value;
  bool do_not_store = false;
  std::vector<Value> tag_ids;
};

// The exception hook: sees every error of the function (on the computing thread) and returns
// the error to raise, to the caller and to every waiter.
using ExceptionHook = std::function<std::exception_ptr(const Value& args, std::exception_ptr)>;

class Cache {
 public:
  virtual ~Cache() = default;
  // The entry's value, computing it when absent (once at a time per entry).
  virtual Value get(const EntryKey& key, const std::function<Outcome()>& compute,
                    const ExceptionHook& hook) = 0;
  virtual std::optional<Stored> peek(const EntryKey& key) = 0;
  // What `peek` gives, for a key whose hash (EntryKeyHash) the caller has worked out already:
  // a lookup that falls through tiers hashes the key once, not once a tier.
  virtual std::optional<Stored> peek_hashed(const EntryKey& key, std::size_t hash) {
    (void)hash;
    return peek(key);
  }
  // What `peek_hashed` gives, the entry then counting as just used, as a lookup would.
  virtual std::optional<Stored> use_hashed(const EntryKey& key, std::size_t hash) { return peek_hashed(key, hash); }
  // What `get` would give without computing: the entry as `peek` finds it, else as the tier a
  // lookup falls through to holds it, neither copied here nor counted as used.
  virtual std::optional<Stored> peek_through(const EntryKey& key) { return peek(key); }
  // What `peek` of each key would give, in order, except that values are given as held, frozen
  // ones frozen (see Stored): the caller hands them on. A cache shared by threads takes its lock
  // once for all of them.
  virtual std::vector<std::optional<Stored>> peek_all(const std::vector<EntryKey>& keys) {
    std::vector<std::optional<Stored>> out;
    out.reserve(keys.size());
    for (const auto& key : keys) out.push_back(peek(key));
    return out;
  }
  virtual void add(const EntryKey& key, Stored stored) = 0;
  // Adds every entry, as `add` of each in order would. A cache shared by threads takes its
  // lock once for all of them.
  virtual void add_all(std::vector<std::pair<EntryKey, Stored>> entries) {
    for (auto& [key, stored] : entries) add(key, std::move(stored));
  }
  // Adds every entry as `add_all` would, except that an entry the cache already holds with the
  // very same stored value (the value's copy, not an equal one built apart) only counts as just
  // used, as `touch` does: it is neither weighed nor stored again, so its weight and the time it
  // was written stay. The held entries count as used first, in the order given; the others are
  // stored after them, in the order given, so every entry ends among the most recently used.
  virtual void keep_all(std::vector<std::pair<EntryKey, Stored>> entries) { add_all(std::move(entries)); }
  virtual void invalidate_fn(const std::string& fn_id) = 0;
  virtual void invalidate_key(const EntryKey& key) = 0;
  // `invalidate_key` of each key. A cache shared by threads takes its lock once for all of them.
  virtual void invalidate_keys(const std::vector<EntryKey>& keys) {
    for (const auto& key : keys) invalidate_key(key);
  }
  virtual void invalidate_tag_id(const Value& tag_identity) = 0;
  virtual std::vector<std::pair<EntryKey, Stored>> entries() const = 0;
  // What `entries` gives, leaving the cache empty where it can: a session's tier hands what it
  // used on once, as it ends, rather than copying every key and value.
  virtual std::vector<std::pair<EntryKey, Stored>> take_entries() { return entries(); }
  // Counts the entries as just used, as a lookup would, for a cache that evicts the least
  // recently used first; entries it does not hold are left out.
  virtual void touch(const std::vector<const EntryKey*>& keys) { (void)keys; }
  // `add_all` of the entries, then `touch` of the keys, under one hold of the lock.
  virtual void add_and_touch(std::vector<std::pair<EntryKey, Stored>> entries,
                             const std::vector<const EntryKey*>& touched) {
    add_all(std::move(entries));
    touch(touched);
  }
  // Whether entries new to the cache, added now through `add_and_touch`, would be kept. A cache
  // that keeps a stable share of a working set larger than itself (CacheConfig::scan_resistant)
  // takes new entries in only now and then once it is full, and each call answering yes then
  // is one of those times; every other cache always says yes. A caller that is told no can
  // leave out the entries it would add, and spare making them.
  virtual bool admits_new() { return true; }
  virtual bool is_noop() const { return false; }
  virtual bool is_file_cache() const { return false; }
  // How many entries the cache holds and, in a cache bounded by bytes, the memory they take
  // (util::approximate_bytes of keys and values, with the cache's own bookkeeping).
  struct Footprint {
    std::size_t entries = 0;
    std::size_t bytes = 0;
  };
  virtual Footprint footprint() const { return {}; }
};
using CachePtr = std::shared_ptr<Cache>;

// The settings of a cache and of how a function uses it.
struct CacheConfig {
  bool noop = false;
  std::optional<std::size_t> size_limit;
  // The memory the entries may take (see Cache::footprint); the least recently used go first,
  // and an entry larger than the whole bound is handed out but not kept.
  std::optional<std::size_t> byte_limit;
  // Under a bound, whether the cache resists a cyclic pass over more entries than it holds,
  // which evicting the least recently used would answer with no hit at all. Entries used again
  // move to a protected segment (four fifths of the bound at most, its least recent going back
  // to the rest); the bound evicts the least recently used of the others first; and once the
  // cache is full, a new entry is taken in only now and then (`get`, `add`, `add_all`: one in
  // kScanAdmitEvery). `add_and_touch` keeps what it is given, its caller having asked
  // `admits_new`, and so does `keep_all`: what one session used, the file an editor has open,
  // goes in whole. A working set that fits is held as without it: nothing is evicted.
  bool scan_resistant = false;
  std::optional<std::chrono::nanoseconds> time_to_live;
  std::optional<std::chrono::nanoseconds> idle_time;
  ExceptionHook hook;
  std::vector<CacheTag> tags;
  // A tiered cache: entries the local tier lacks are copied from here (never computed there).
  CachePtr upstream;
  // Whether the local tier keeps what the upstream one gives, so that it holds every entry it
  // handed out (what a cache file is written from). Otherwise the upstream tier counts such an
  // entry as just used, as a lookup there would, and the local tier keeps only what it computed.
  bool keeps_upstream = true;
  bool file_cache = false;
};

// How often a full scan-resistant cache takes a new entry (or a caller of admits_new) in: often
// enough that a working set that moved on replaces the old one within some passes over it.
inline constexpr std::size_t kScanAdmitEvery = 16;

CacheConfig ttl(std::chrono::nanoseconds time);
CacheConfig fade(std::chrono::nanoseconds time);
CacheConfig size_lt(std::size_t size);
CacheConfig bytes_lt(std::size_t bytes);
CacheConfig ttl_and_size(std::chrono::nanoseconds time, std::size_t size);
CacheConfig inf();
CacheConfig with_tags(CacheConfig conf, std::vector<CacheTag> tags);

// An in-memory cache (entry or byte bound with least-recently-used eviction, time to live, idle
// time).
CachePtr make_cache(const CacheConfig& conf);
CachePtr noop_cache();

// ---------------------------------------------------------------------------------------------

class MemoFnBase {
 public:
  MemoFnBase(std::string qualified_name, std::optional<CacheTag> tag, CachePtr own, ExceptionHook hook,
             std::vector<std::size_t> ref_indexes);
  virtual ~MemoFnBase();
  MemoFnBase(const MemoFnBase&) = delete;
  MemoFnBase& operator=(const MemoFnBase&) = delete;

  const std::string& id() const { return id_.name(); }
  const std::optional<CacheTag>& tag() const { return tag_; }
  // The cache this call would use on the calling thread.
  CachePtr current_cache() const;
  // Drops every entry of this function (in its own cache, or the one the thread's view names).
  void invalidate();
  void invalidate_key(const Value& call_key);
  void add(const Value& call_key, const Value& value);
  // What a call would find for the key in the cache it would use (that cache's own entries, or
  // those of the tier behind it), without computing or waiting for it.
  std::optional<Value> peek(const Value& call_key) const;

 protected:
  Value call(const Value& call_key, const std::function<Outcome()>& compute) const;
  // Hashed once here (the identity's part worked out when the function was made): every tier
  // the key reaches reads the hash it carries.
  EntryKey entry_key(const Value& call_key) const {
    EntryKey key{id_, call_key, ref_indexes_};
    key.known_hash = EntryKeyHash::combined(id_.hash(), call_key);
    return key;
  }

 private:
  FnId id_;
  std::optional<CacheTag> tag_;
  CachePtr own_;
  ExceptionHook hook_;
  std::vector<std::size_t> ref_indexes_;
};

// How results and arguments become values and back.
template <class T, class = void>
struct ValueCodec;
template <>
struct ValueCodec<Value> {
  static Value to(const Value& v) { return v; }
  static Value from(const Value& v) { return v; }
};
template <>
struct ValueCodec<std::string> {
  static Value to(const std::string& v) { return Value(v); }
  static std::string from(const Value& v) { return v.as_string(); }
};
template <>
struct ValueCodec<bool> {
  static Value to(bool v) { return Value(v); }
  static bool from(const Value& v) { return v.as_bool(); }
};
template <>
struct ValueCodec<double> {
  static Value to(double v) { return Value(v); }
  static double from(const Value& v) { return v.as_double(); }
};
template <class T>
struct ValueCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
  static Value to(T v) { return Value(static_cast<long long>(v)); }
  static T from(const Value& v) { return static_cast<T>(v.as_int()); }
};
template <class T>
struct ValueCodec<std::vector<T>> {
  static Value to(const std::vector<T>& v) {
    std::vector<Value> items;
    items.reserve(v.size());
    for (auto& x : v) items.push_back(ValueCodec<T>::to(x));
    return Value::vector(std::move(items));
  }
  static std::vector<T> from(const Value& v) {
    std::vector<T> out;
    for (auto& x : v.items()) out.push_back(ValueCodec<T>::from(x));
    return out;
  }
};
template <class T>
struct ValueCodec<std::optional<T>> {
  static Value to(const std::optional<T>& v) { return v ? ValueCodec<T>::to(*v) : Value(); }
  static std::optional<T> from(const Value& v) {
    if (v.is_nil()) return std::nullopt;
    return ValueCodec<T>::from(v);
  }
};

// A result with its mark; a plain R converts to an unmarked one.
template <class R>
struct Marked {
  R value;
  bool do_not_store = false;
  std::vector<Value> tag_ids;
  Marked(R v) : value(std::move(v)) {}  // NOLINT: implicit on purpose
};

// The value, not to be remembered (callers receive the plain value).
template <class R>
Marked<R> do_not_cache(R value) {
  Marked<R> m(std::move(value));
  m.do_not_store = true;
  return m;
}
// Remembered, and dropped again by invalidate_tag(tag, id).
Value tag_identity(const CacheTag& tag, const Value& id);
template <class R>
Marked<R> with_tag_id(Marked<R> marked, const CacheTag& tag, const Value& id) {
  marked.tag_ids.push_back(tag_identity(tag, id));
  return marked;
}

template <class Sig>
class Memo;

template <class R, class... Args>
class Memo<R(Args...)> : public MemoFnBase {
 public:
  using Fn = std::function<Marked<R>(const Args&...)>;
  using KeyFn = std::function<Value(const Args&...)>;

  // Untagged, with its own cache made from `conf`; the key is the argument list unless
  // `conf` comes with a key function given here.
  Memo(std::string qualified_name, const CacheConfig& conf, Fn fn, KeyFn key_fn = nullptr,
       std::vector<std::size_t> ref_indexes = {})
      : MemoFnBase(std::move(qualified_name), std::nullopt, make_cache(conf), conf.hook, std::move(ref_indexes)),
        fn_(std::move(fn)),
        key_fn_(std::move(key_fn)) {}

  // Tagged: no cache of its own, the hook `hook` (memo_timeout unless told otherwise).
  Memo(std::string qualified_name, CacheTag tag, KeyFn key_fn, Fn fn, std::vector<std::size_t> ref_indexes = {},
       std::optional<ExceptionHook> hook = std::nullopt)
      : MemoFnBase(std::move(qualified_name), std::move(tag), nullptr, hook ? *hook : default_hook(),
                   std::move(ref_indexes)),
        fn_(std::move(fn)),
        key_fn_(std::move(key_fn)) {}

  R operator()(const Args&... args) const {
    Value key = call_key(args...);
    Value v = call(key, [&]() -> Outcome {
      Marked<R> m = fn_(args...);
      return Outcome{ValueCodec<R>::to(m.value), m.do_not_store, std::move(m.tag_ids)};
    });
    return ValueCodec<R>::from(v);
  }

  // As operator(), except that a call that computes its result hands it back as `as_stored`
  // makes it rather than reading the stored value back: a large result is then not decoded
  // just after it was encoded. `as_stored(r)` must give what ValueCodec<R>::from of
  // ValueCodec<R>::to(r) gives, or nothing where only reading back can tell (it is then read
  // back). A call answered by the cache, or by another call's computation, reads back as ever.
  template <class AsStored>
  R call_keeping_made(AsStored&& as_stored, const Args&... args) const {
    Value key = call_key(args...);
    std::optional<R> made;
    Value v = call(key, [&]() -> Outcome {
      Marked<R> m = fn_(args...);
      Outcome out{ValueCodec<R>::to(m.value), m.do_not_store, std::move(m.tag_ids)};
      made = as_stored(std::move(m.value));
      return out;
    });
    if (made) return std::move(*made);
    return ValueCodec<R>::from(v);
  }

  Value call_key(const Args&... args) const {
    if (key_fn_) return key_fn_(args...);
    return Value::list({ValueCodec<std::decay_t<Args>>::to(args)...});
  }
  void invalidate_args(const Args&... args) { invalidate_key(call_key(args...)); }
  // Stores each value as the entry of its arguments.
  void memo_add(const std::vector<std::pair<std::tuple<Args...>, R>>& entries) {
    for (auto& [args, value] : entries)
      add(std::apply([&](const Args&... a) { return call_key(a...); }, args), ValueCodec<R>::to(value));
  }

 private:
  static ExceptionHook default_hook();
  Fn fn_;
  KeyFn key_fn_;
};

// The hook every builder and tagged memo carries (see util::memo_timeout).
ExceptionHook memo_timeout_hook();

template <class R, class... Args>
ExceptionHook Memo<R(Args...)>::default_hook() {
  return memo_timeout_hook();
}

// Scoped functions: tagged with kScopedTag; without a key function they carry no hook.
template <class R, class... Args>
std::unique_ptr<Memo<R(Args...)>> memo_scoped(std::string qualified_name,
                                              typename Memo<R(Args...)>::Fn fn,
                                              typename Memo<R(Args...)>::KeyFn key_fn = nullptr) {
  std::optional<ExceptionHook> hook;
  if (!key_fn) hook = ExceptionHook();
  return std::make_unique<Memo<R(Args...)>>(std::move(qualified_name), kScopedTag, std::move(key_fn),
                                            std::move(fn), std::vector<std::size_t>{}, hook);
}

// Drops every entry, of any memoised function, whose result was marked with the tag and id.
void invalidate_tag(const CacheTag& tag, const Value& id);
// Drops the entries of every memoised function (tagged ones in the caches the calling
// thread's view names; outside every attachment those store nothing).
void clear_all_memos();

// ---------------------------------------------------------------------------------------------
// The per-thread view: which cache each tagged function uses on this thread.

using View = std::unordered_map<const MemoFnBase*, CachePtr>;
using ViewPtr = std::shared_ptr<const View>;

ViewPtr current_view();
std::vector<MemoFnBase*> functions_of_tag(const CacheTag& tag);

// Installs a view on the calling thread for the scope's extent (also how work handed to
// another thread can carry the view of the thread that handed it on).
class ViewScope {
 public:
  explicit ViewScope(ViewPtr view);
  ~ViewScope();
  ViewScope(const ViewScope&) = delete;
  ViewScope& operator=(const ViewScope&) = delete;

 private:
  ViewPtr previous_;
};

// The current view with `cache` attached to every function of `tag`: replacing whatever
// they use (replace_real) or only where they use the no-op cache.
ViewPtr view_with(const CacheTag& tag, const CachePtr& cache, bool replace_real);

// Runs `body` with a fresh unbounded cache for the tag's functions that lack one.
template <class Body>
auto with_scoped_cache_tag(const CacheTag& tag, Body&& body) -> decltype(body()) {
  ViewScope scope(view_with(tag, make_cache(inf()), false));
  return body();
}
template <class Body>
auto with_scoped_cache(Body&& body) -> decltype(body()) {
  return with_scoped_cache_tag(kScopedTag, std::forward<Body>(body));
}

// Attaches `cache` to the tag's functions for the extent of `body`, replacing what they use.
template <class Body>
auto with_tag_cache(const CacheTag& tag, const CachePtr& cache, Body&& body) -> decltype(body()) {
  ViewScope scope(view_with(tag, cache, true));
  return body();
}

}  // namespace veltarion::cache
