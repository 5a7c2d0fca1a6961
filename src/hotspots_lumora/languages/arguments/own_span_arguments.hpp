#pragma once

// Arguments a function scan read from a function's own text alone, where other functions share
// its lines (minified code). The argument measure reads a function's lines, cut to the
// function's own text at the lines it shares with others: such a reading equals the scan's
// only where the text is cut at both ends. The mark travels with the arguments wherever they
// are copied or kept (the parse memo hands the pointer back), so no record needs a field.

#include <memory>
#include <utility>
#include <vector>

#include "hotspots_lumora/languages/arguments/argument_description.hpp"

namespace hotspots_lumora::languages::arguments {

using ScannedArguments = std::shared_ptr<const std::vector<ArgumentDescription>>;

// The deleter that marks arguments read from a function's own text (a plain delete).
struct OwnSpanArgumentsDeleter {
  void operator()(const std::vector<ArgumentDescription>* arguments) const { delete arguments; }
};

inline ScannedArguments own_span_arguments(std::vector<ArgumentDescription> arguments) {
  return ScannedArguments(new std::vector<ArgumentDescription>(std::move(arguments)), OwnSpanArgumentsDeleter{});
}

// Whether the arguments hold only for the function's own text, not for its whole lines.
inline bool read_from_own_span(const ScannedArguments& arguments) {
  return arguments != nullptr && std::get_deleter<OwnSpanArgumentsDeleter>(arguments) != nullptr;
}

}  // namespace hotspots_lumora::languages::arguments
