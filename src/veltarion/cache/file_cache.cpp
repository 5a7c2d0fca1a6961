#include "veltarion/cache/file_cache.hpp"

#include "veltarion/util/encodings.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

#include "veltarion/util/cancellation.hpp"
#include "veltarion/util/locks/locks.hpp"
#include "veltarion/util/serialisation.hpp"

namespace veltarion::cache {

namespace fs = std::filesystem;
namespace ser = util::serialisation;

namespace {

[[noreturn]] void bad_content(const std::string& what) { throw ser::DecodeError("Cannot decode cache: " + what); }

std::string read_all(const fs::path& f) {
  int fd = ::open(f.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw fs::filesystem_error("Cannot read", f, std::error_code(errno, std::generic_category()));
  try {
    std::string out = util::read_fd(fd);
    ::close(fd);
    return out;
  } catch (const std::system_error& e) {
    ::close(fd);
    throw fs::filesystem_error("Cannot read", f, e.code());
  }
}

// Replaces the content of `f` with `bytes`, writing into the file itself.
void write_in_place(const fs::path& f, const std::string& bytes) {
  int fd = ::open(f.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) throw fs::filesystem_error("Cannot write", f, std::error_code(errno, std::generic_category()));
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      int e = errno;
      ::close(fd);
      throw fs::filesystem_error("Cannot write", f, std::error_code(e, std::generic_category()));
    }
    done += static_cast<std::size_t>(n);
  }
  if (::close(fd) != 0) throw fs::filesystem_error("Cannot write", f, std::error_code(errno, std::generic_category()));
}

}  // namespace

fs::path cache_file(const fs::path& folder, const CacheTag& tag) { return folder / "caches" / (tag + ".bin"); }

fs::path lock_file(const fs::path& file) {
#ifdef _WIN32
  return fs::path(file.string() + ".lck");
#else
  return file;
#endif
}

std::string freeze_entries(const std::vector<std::pair<EntryKey, Stored>>& entries) {
  ser::Writer w(ser::header(ser::Compression::none));
  w.map_header(entries.size());
  // The few identities of the entries, each made a value once rather than once an entry.
  std::vector<std::pair<FnId, Value>> identities;
  auto identity = [&](const FnId& id) -> const Value& {
    for (const auto& [known, value] : identities)
      if (known == id) return value;
    return identities.emplace_back(id, Value(id.name())).second;
  };
  for (auto& [key, stored] : entries) {
    // The identity and the marked key positions repeat across entries: written once each.
    w.array_header(2);
    w.shared(identity(key.fn_id));
    const auto& items = key.call_key.is_sequential() ? key.call_key.items() : std::vector<Value>{key.call_key};
    w.array_header(items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
      bool share = std::find(key.ref_indexes.begin(), key.ref_indexes.end(), i) != key.ref_indexes.end();
      share ? w.shared(items[i]) : w.value(items[i]);
    }
    const FrozenValue* frozen = stored.frozen();
    if (stored.marked)
      w.custom(kMarkedEntryType, {stored.thawed(), Value(stored.do_not_store), stored.tag_ids});
    else if (frozen != nullptr)
      w.frozen(frozen->bytes());
    else
      w.value(stored.value);
  }
  return w.take();
}

std::vector<std::pair<EntryKey, Stored>> thaw_entries(const std::string& bytes, Values values) {
  // An uncompressed body is read where it lies (an analysis request's entries, the answer's):
  // only a compressed one needs a buffer of its own.
  std::string expanded;
  std::string_view body;
  if (ser::read_header(bytes) == ser::Compression::none) {
    body = std::string_view(bytes).substr(ser::kHeaderSize);
  } else {
    expanded = ser::body_of(bytes);
    body = expanded;
  }
  ser::Reader r(body);
  std::size_t n = r.map_header();
  std::vector<std::pair<EntryKey, Stored>> out;
  out.reserve(std::min<std::size_t>(n, body.size()));
  // The few identities of the entries, each looked up once rather than once an entry.
  std::vector<FnId> identities;
  auto identity = [&](const std::string& name) {
    for (const FnId& id : identities)
      if (id == name) return id;
    return identities.emplace_back(name);
  };
  for (std::size_t i = 0; i < n; ++i) {
    Value key = r.value();
    if (key.kind() != Value::Kind::vector || key.items().size() != 2 ||
        key.items()[0].kind() != Value::Kind::string || !key.items()[1].is_sequential())
      bad_content("entry key is not [identity call-key]");
    const Value& call_key = key.items()[1];
    EntryKey k{identity(key.items()[0].as_string()),
               call_key.kind() == Value::Kind::vector ? call_key : Value::vector(call_key.items()), {}};
    // Hashed once here: thawed entries are looked up, told apart and added, each of which
    // would otherwise walk the whole call key again.
    k.known_hash = EntryKeyHash::worked_out(k);
    Stored s;
    if (r.peek_custom() == kMarkedEntryType) {
      auto fields = r.custom(kMarkedEntryType);
      if (fields.size() < 2 || fields[1].kind() != Value::Kind::boolean) bad_content("marked entry");
      s.value = fields[0];
      s.marked = true;
      s.do_not_store = fields[1].as_bool();
      if (fields.size() > 2 && !fields[2].is_nil()) {
        if (fields[2].kind() != Value::Kind::set) bad_content("marked entry identities are not a set");
        s.tag_ids = fields[2];
      }
    } else if (values == Values::frozen) {
      // Checked as reading it would, so that what is kept is known to read back.
      if (auto frozen = r.value_bytes())
        s.value = Stored::frozen_value(std::string(*frozen));
      else
        s.value = r.value();
    } else {
      s.value = r.value();
    }
    out.emplace_back(std::move(k), std::move(s));
  }
  if (!r.at_end()) bad_content("trailing bytes");
  return out;
}

void load_cache(Cache& cache, const std::optional<fs::path>& file) {
  if (!file) return;
  spdlog::info("Loading cache from {}", file->string());
  if (!fs::exists(*file)) return;
  std::vector<std::pair<EntryKey, Stored>> entries;
  {
    // Errors of the lock itself (and cancellation of its wait) reach the caller.
    auto hold = util::locks::lock_file(lock_file(*file), true);
    try {
      entries = thaw_entries(read_all(*file));
    } catch (const util::Interrupted&) {
      throw;
    } catch (const std::exception& e) {
      // Corrupt, truncated or foreign content must not fail every later review of the file:
      // it is recomputed and the save rewrites it whole.
      spdlog::warn("Failed to load cache from {}: {}", file->string(), e.what());
      return;
    }
  }
  for (auto& [k, s] : entries) cache.add(k, std::move(s));
}

void save_cache(const Cache& cache, const CacheTag& tag, const std::optional<fs::path>& file) {
  if (!file) return;
  spdlog::info("Persisting cache tag=:{}, file={}", tag, file->string());
  std::string bytes = freeze_entries(cache.entries());
  try {
    if (file->has_parent_path()) fs::create_directories(file->parent_path());
    auto hold = util::locks::lock_file(lock_file(*file), false);
    write_in_place(*file, bytes);
  } catch (const fs::filesystem_error& e) {
    spdlog::warn("Failed to save cache to {}: {}", file->string(), e.what());
  } catch (const std::system_error& e) {
    spdlog::warn("Failed to save cache to {}: {}", file->string(), e.what());
  }
}

namespace {

class PeekThrough final : public Cache {
 public:
  PeekThrough(CachePtr first, CachePtr second) : first_(std::move(first)), second_(std::move(second)) {}
  Value get(const EntryKey& key, const std::function<Outcome()>& compute, const ExceptionHook& hook) override {
    if (auto s = peek(key)) return s->value;
    return first_->get(key, compute, hook);
  }
  std::optional<Stored> peek(const EntryKey& key) override { return peek_hashed(key, EntryKeyHash{}(key)); }
  std::optional<Stored> peek_hashed(const EntryKey& key, std::size_t hash) override {
    if (auto s = first_->peek_hashed(key, hash)) return s;
    return second_->peek_hashed(key, hash);
  }
  void add(const EntryKey& key, Stored stored) override { first_->add(key, std::move(stored)); }
  void add_all(std::vector<std::pair<EntryKey, Stored>> entries) override { first_->add_all(std::move(entries)); }
  void keep_all(std::vector<std::pair<EntryKey, Stored>> entries) override { first_->keep_all(std::move(entries)); }
  void invalidate_fn(const std::string& fn_id) override { first_->invalidate_fn(fn_id); }
  void invalidate_key(const EntryKey& key) override { first_->invalidate_key(key); }
  void invalidate_tag_id(const Value& tag_identity) override { first_->invalidate_tag_id(tag_identity); }
  std::vector<std::pair<EntryKey, Stored>> entries() const override { return first_->entries(); }

 private:
  CachePtr first_, second_;
};

}  // namespace

CachePtr peek_through(CachePtr first, CachePtr second) {
  return std::make_shared<PeekThrough>(std::move(first), std::move(second));
}

FileCacheSession::FileCacheSession(const std::optional<fs::path>& in, const CacheTag& tag, CachePtr shared,
                                   bool saved)
    : tag_(tag),
      shared_(std::move(shared)),
      cache_([&] {
        if (shared_ && !in && !saved) {
          // No file to fill or write: the shared cache alone stands behind the session, and
          // an entry found there is neither copied here nor handed back.
          CacheConfig local = inf();
          local.upstream = shared_;
          local.keeps_upstream = false;
          local.file_cache = true;
          return make_cache(local);
        }
        CacheConfig upstream_conf = inf();
        CachePtr upstream = make_cache(upstream_conf);
        load_cache(*upstream, in);
        if (shared_) upstream = peek_through(upstream, shared_);
        CacheConfig local = inf();
        local.upstream = upstream;
        local.file_cache = true;
        return make_cache(local);
      }()),
      scope_(view_with(tag, cache_, true)) {}

void FileCacheSession::share() const {
  // Most entries a warm session used came from the shared cache and go back as they were: the
  // shared cache only counts those as used again. The session ends here, so its tier hands
  // them over rather than copies them, and each key carries the hash it was looked up by.
  if (shared_) shared_->keep_all(cache_->take_entries());
}

void FileCacheSession::save(const std::optional<fs::path>& out) const {
  // The tag's file cache as this thread's view names it (the one attached here unless the
  // body attached another file cache inside).
  for (auto* f : functions_of_tag(tag_)) {
    CachePtr c = f->current_cache();
    if (c->is_file_cache()) return save_cache(*c, tag_, out);
  }
}

}  // namespace veltarion::cache
