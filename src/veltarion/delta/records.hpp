#pragma once

// Reading and extending the open records of a stored delta result. A stored result is a tree
// of maps keyed by keywords (`:file-results`, `:old-score`), as JSON reads into a dynamic
// value; readers take fields one by one and treat a missing part as empty, and writers return
// new records, never changing the ones they were given.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "veltarion/util/rational.hpp"
#include "veltarion/util/value.hpp"

namespace veltarion::delta::records {

using util::Value;

// The field's value, or nullptr when the record has no such field or is no map.
const Value* field(const Value& record, std::string_view key);
// The field's value, nil when absent.
Value get(const Value& record, std::string_view key);
// Neither absent, nil nor the boolean false: 0 and the empty text are present.
bool present(const Value* value);
bool present(const Value& value);
// The items of a list, vector or set; nothing for nil. A map or any other value is no
// sequence here and throws std::invalid_argument.
const std::vector<Value>& items(const Value& sequence);
// The field's items: nothing when absent or nil.
const std::vector<Value>& items_of(const Value& record, std::string_view key);

// The record with the field set (added or replaced); a nil record starts empty.
Value assoc(const Value& record, std::string_view key, Value value);
// The record without the field.
Value dissoc(const Value& record, std::string_view key);
Value key(std::string_view name);

// The number a value holds (integer, ratio or double); nothing for any other value.
std::optional<util::Number> number_of(const Value& value);
// An exact integer stays an integer, a fraction becomes a ratio, a double stays a double.
Value value_of(const util::Number& number);
// The text a string value holds; nothing otherwise.
std::optional<std::string> text_of(const Value& value);

}  // namespace veltarion::delta::records
