#pragma once

// The memo key of one measured text: the measure, the file's model version, and a 64-bit
// hash of the text with its length. The parse function is part of the key so that two
// languages that share a model version never share a result for an equal text.

#include <string_view>

#include "hotspots_lumora/languages/front_end/parser.hpp"
#include "veltarion/cache/core.hpp"

namespace hotspots_lumora::recommendations::complexity {

using veltarion::cache::kFnScoresTag;

veltarion::util::Value measure_memo_key(std::string_view measure_id, std::string_view file_path,
                                        std::string_view text);

// A measurement memoised under `kFnScoresTag`: answered from the cache the review attached
// to the tag, computed on every call where none is attached. Concurrent calls of one key
// compute once; failures (interruptions included) reach every waiter and are not stored.
class MeasureMemo : public veltarion::cache::MemoFnBase {
 public:
  explicit MeasureMemo(std::string qualified_name)
      : MemoFnBase(std::move(qualified_name), kFnScoresTag, nullptr, veltarion::cache::memo_timeout_hook(), {}) {}

  template <class Compute>
  veltarion::util::Value get(const veltarion::util::Value& key, Compute&& compute) const {
    return call(key, [&]() { return veltarion::cache::Outcome{compute(), false, {}}; });
  }
};

}  // namespace hotspots_lumora::recommendations::complexity
