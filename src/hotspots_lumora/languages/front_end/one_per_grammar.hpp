#pragma once

// Tables read off a grammar's network are the same for every parser of that grammar: one is
// made at the first parser and kept for the process.

#include <map>
#include <memory>
#include <mutex>
#include <utility>

#include <antlr4-runtime.h>

namespace hotspots_lumora::languages {

// The T of `atn`, made from `args` the first time it is asked for.
template <class T, class... Args>
T& one_per_grammar(const antlr4::atn::ATN& atn, Args&&... args) {
  static std::mutex mutex;
  static std::map<const antlr4::atn::ATN*, std::unique_ptr<T>> grammars;
  const std::lock_guard<std::mutex> lock(mutex);
  auto& found = grammars[&atn];
  if (!found) found = std::make_unique<T>(std::forward<Args>(args)...);
  return *found;
}

}  // namespace hotspots_lumora::languages
