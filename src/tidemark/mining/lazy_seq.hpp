#pragma once

// A sequence whose elements are computed when first read, each at most once, on the thread
// that reads it. Reading stops at the first element that throws; that element is computed
// again on the next read (a failure is never kept).

#include <cstddef>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace tidemark::mining::vcs {

template <class T>
class LazySeq {
 public:
  using Thunk = std::function<T()>;

  LazySeq() = default;
  explicit LazySeq(std::vector<Thunk> thunks) : thunks_(std::move(thunks)), values_(thunks_.size()) {}

  std::size_t size() const { return thunks_.size(); }
  bool empty() const { return thunks_.empty(); }
  // Computed on first use; the same value on later reads.
  const T& at(std::size_t i) const {
    auto& slot = values_.at(i);
    if (!slot) slot = thunks_[i]();
    return *slot;
  }
  bool realised(std::size_t i) const { return values_.at(i).has_value(); }
  // Every element, in order.
  std::vector<T> all() const {
    std::vector<T> out;
    out.reserve(size());
    for (std::size_t i = 0; i < size(); ++i) out.push_back(at(i));
    return out;
  }

 private:
  std::vector<Thunk> thunks_;
  mutable std::vector<std::optional<T>> values_;
};

}  // namespace tidemark::mining::vcs
