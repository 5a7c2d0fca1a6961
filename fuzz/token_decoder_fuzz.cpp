// Any bytes given to the token decoder end in a value or a DecodeError: never a crash or a
// hang, and a value never expands past the decoder's bound when it is walked, so turning it
// into JSON or a score record stays within the memory the bound allows.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include <spdlog/spdlog.h>

#include "veltarion/devtools/ide/tokens.hpp"
#include "veltarion/util/serialisation.hpp"

namespace {

namespace ser = veltarion::util::serialisation;
using veltarion::util::Value;

// The expanded size as the decoder counts it, walked the long way round (shared values once per
// place they stand in); stops once past the bound.
std::uint64_t expanded(const Value& v, std::uint64_t so_far) {
  so_far += 16;
  if (so_far > ser::kMaxExpandedBytes) return so_far;
  switch (v.kind()) {
    case Value::Kind::string: return so_far + v.as_string().size();
    case Value::Kind::keyword: return so_far + v.as_keyword().name.size();
    case Value::Kind::list:
    case Value::Kind::vector:
    case Value::Kind::set:
      for (const auto& item : v.items()) {
        so_far = expanded(item, so_far);
        if (so_far > ser::kMaxExpandedBytes) break;
      }
      return so_far;
    case Value::Kind::map:
      for (const auto& [k, item] : v.entries()) {
        so_far = expanded(item, expanded(k, so_far));
        if (so_far > ser::kMaxExpandedBytes) break;
      }
      return so_far;
    default: return so_far;
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  spdlog::set_level(spdlog::level::off);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  namespace ide = veltarion::devtools::ide;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  Value value;
  try {
    // Raw bytes, and the same bytes behind a header, so the fuzzer need not find it first.
    value = size > 0 && data[0] == 'N' ? ser::thaw(bytes) : ser::thaw(ser::header(ser::Compression::none) + std::string(bytes));
  } catch (const ser::DecodeError&) {
    return 0;
  }
  // Sets and maps may fold equal items while decoding, so the walk can only be smaller.
  if (expanded(value, 0) > ser::kMaxExpandedBytes) std::abort();
  (void)ide::value_to_json(value);
  try {
    (void)ide::score_record_from_value(value);
  } catch (const ser::DecodeError&) {
  }
  return 0;
}
