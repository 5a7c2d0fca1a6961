#pragma once

// A table of rows keyed by file extension that languages fill from static initialisers of
// their own libraries. The first lookup freezes it; registering after that, or one
// extension twice, is a programming error.

#include <atomic>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace hotspots_lumora::recommendations {

template <class Row>
class RegisteredRows {
 public:
  explicit RegisteredRows(std::string what) : what_(std::move(what)) {}

  void add(std::vector<Row> rows) {
    if (frozen_.load(std::memory_order_relaxed))
      throw std::logic_error(what_ + " rows registered after the table was built");
    for (auto& row : rows) {
      if (rows_.contains(row.extension)) throw std::logic_error(what_ + " row registered twice: " + row.extension);
      std::string key = row.extension;
      rows_.emplace(std::move(key), std::move(row));
    }
  }

  const std::map<std::string, Row, std::less<>>& rows() {
    frozen_.store(true, std::memory_order_relaxed);
    return rows_;
  }

  const Row* find(std::string_view extension) {
    const auto& all = rows();
    const auto it = all.find(extension);
    return it == all.end() ? nullptr : &it->second;
  }

 private:
  std::string what_;
  std::map<std::string, Row, std::less<>> rows_;
  std::atomic<bool> frozen_{false};
};

// A language's rows of one table, registered from a static initialiser of its library.
template <class Row>
class TableRegistration {
 public:
  explicit TableRegistration(std::vector<Row> rows);
};

}  // namespace hotspots_lumora::recommendations
