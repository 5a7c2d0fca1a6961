#pragma once

// Tables of rows keyed by file extension that languages fill from static initialisers of their
// own libraries. A language declares its extensions at start and hands over a function that
// builds its rows; the rows (parse functions, compiled patterns, keyword sets, deserialised
// grammars) are built the first time a lookup needs one of those extensions, so a start pays for
// no language the command does not touch. The first lookup freezes a table; registering after
// that, or one extension twice, is a programming error.
//
// A table lives as long as the process and is never destroyed: taking the tables apart at the
// end of every process ran the destructor of each language's build functions, in that
// language's own code, a page of the program read for each language only to end.

#include <algorithm>
#include <atomic>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace hotspots_lumora::recommendations {

// The row groups built so far in this process, each as "<table>: <extensions>", in the order
// they were built. Tests read it to see that a command builds only the languages it touches.
class BuiltRowGroups {
 public:
  static void record(std::string group) {
    auto& s = state();
    std::lock_guard<std::mutex> guard(s.mutex);
    s.groups.push_back(std::move(group));
  }
  static std::vector<std::string> all() {
    auto& s = state();
    std::lock_guard<std::mutex> guard(s.mutex);
    return s.groups;
  }

 private:
  struct State {
    std::mutex mutex;
    std::vector<std::string> groups;
  };
  static State& state() {
    static State s;
    return s;
  }
};

// The rows of one table, in groups of one registration each. Rows keep their address once
// built: lookups hand out pointers to them.
template <class Row>
class LazyRows {
 public:
  using Rows = std::vector<Row>;
  using Build = std::function<Rows()>;

  explicit LazyRows(std::string what) : what_(std::move(what)) {}

  // Rows given whole are checked at once and count as built.
  void add(Rows rows) {
    std::lock_guard<std::mutex> guard(mutex_);
    if (frozen_) throw std::logic_error(what_ + " rows registered after the table was built");
    for (const auto& row : rows) {
      for (const auto& group : groups_) {
        if (std::find(group.extensions.begin(), group.extensions.end(), row.extension) != group.extensions.end())
          throw std::logic_error(what_ + " row registered twice: " + row.extension);
      }
    }
    auto& group = groups_.emplace_back();
    for (const auto& row : rows) group.extensions.push_back(row.extension);
    group.rows = std::move(rows);
  }

  // The rows of `extensions`, built by `build` at their first lookup. Extensions registered
  // twice are found when the table is first read.
  void add(std::vector<std::string> extensions, Build build) {
    std::lock_guard<std::mutex> guard(mutex_);
    if (frozen_) throw std::logic_error(what_ + " rows registered after the table was built");
    auto& group = groups_.emplace_back();
    group.extensions = std::move(extensions);
    group.build = std::move(build);
  }

  // The row of an extension (the exact key), building its group's rows if need be; nullptr
  // when no language registered it.
  const Row* find(std::string_view extension) {
    const auto& idx = index();
    const auto it = std::lower_bound(idx.begin(), idx.end(), extension,
                                     [](const Entry& e, std::string_view x) { return e.first < x; });
    if (it == idx.end() || it->first != extension) return nullptr;
    for (const auto& row : built(*it->second)) {
      if (row.extension == extension) return &row;
    }
    return nullptr;
  }

  // Every extension registered, sorted, without building any row.
  std::vector<std::string> extensions() {
    std::vector<std::string> out;
    for (const auto& [extension, group] : index()) out.emplace_back(extension);
    return out;
  }

  // Every row, all groups built, in the order of registration.
  const std::vector<const Row*>& all() {
    std::call_once(all_once_, [&] {
      index();
      for (auto& group : groups_) {
        for (const auto& row : built(group)) all_.push_back(&row);
      }
    });
    return all_;
  }

 private:
  struct Group {
    std::vector<std::string> extensions;
    Build build;  // empty once given whole
    std::once_flag once;
    Rows rows;
  };

  // By extension; the names point into the groups, which no longer change once it is built.
  using Entry = std::pair<std::string_view, Group*>;

  const std::vector<Entry>& index() {
    std::call_once(index_once_, [&] {
      std::lock_guard<std::mutex> guard(mutex_);
      frozen_ = true;
      for (auto& group : groups_) {
        for (const auto& extension : group.extensions) index_.emplace_back(extension, &group);
      }
      std::sort(index_.begin(), index_.end(), [](const Entry& a, const Entry& b) { return a.first < b.first; });
      const auto twice = std::adjacent_find(index_.begin(), index_.end(),
                                            [](const Entry& a, const Entry& b) { return a.first == b.first; });
      if (twice != index_.end()) throw std::logic_error(what_ + " row registered twice: " + std::string(twice->first));
    });
    return index_;
  }

  const Rows& built(Group& group) {
    if (!group.build) return group.rows;
    std::call_once(group.once, [&] {
      Rows rows = group.build();
      std::vector<std::string> declared = group.extensions;
      std::vector<std::string> given;
      for (const auto& row : rows) given.push_back(row.extension);
      std::sort(declared.begin(), declared.end());
      std::sort(given.begin(), given.end());
      std::string names;
      for (const auto& extension : group.extensions) names += (names.empty() ? "" : " ") + extension;
      if (declared != given)
        throw std::logic_error(what_ + " rows built for " + names + " name other extensions");
      group.rows = std::move(rows);
      BuiltRowGroups::record(what_ + ": " + names);
    });
    return group.rows;
  }

  std::string what_;
  std::mutex mutex_;
  bool frozen_ = false;
  std::deque<Group> groups_;
  std::once_flag index_once_;
  std::vector<Entry> index_;
  std::once_flag all_once_;
  std::vector<const Row*> all_;
};

template <class Row>
class RegisteredRows {
 public:
  explicit RegisteredRows(std::string what) : rows_(std::move(what)) {}

  void add(std::vector<Row> rows) { rows_.add(std::move(rows)); }
  void add(std::vector<std::string> extensions, typename LazyRows<Row>::Build build) {
    rows_.add(std::move(extensions), std::move(build));
  }

  // Every row, built, by extension.
  const std::map<std::string, Row, std::less<>>& rows() {
    std::call_once(map_once_, [&] {
      for (const Row* row : rows_.all()) map_.emplace(row->extension, *row);
    });
    return map_;
  }

  const Row* find(std::string_view extension) { return rows_.find(extension); }
  std::vector<std::string> extensions() { return rows_.extensions(); }

 private:
  LazyRows<Row> rows_;
  std::once_flag map_once_;
  std::map<std::string, Row, std::less<>> map_;
};

// A language's rows of one table, registered from a static initialiser of its library: whole,
// or by their extensions and a function that builds them at their first lookup.
template <class Row>
class TableRegistration {
 public:
  using Rows = std::vector<Row>;
  explicit TableRegistration(Rows rows);
  TableRegistration(std::vector<std::string> extensions, std::function<Rows()> build);
};

}  // namespace hotspots_lumora::recommendations
