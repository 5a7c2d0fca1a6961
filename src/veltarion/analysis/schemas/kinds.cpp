/*
 * Builds the basic value tests, each held in a function-local static that is set up on the first
 * call and handed out as the same SpecPtr afterwards. The tests look at the kind of a value and
 * convert nothing, so the text "3" is no number.
 */
#include "veltarion/analysis/schemas/kinds.hpp"

namespace veltarion::analysis::specs::kinds {

using util::Value;

SpecPtr any_value() {
  static const SpecPtr s = schemas::value_pred("any?", [](const Value&) { return true; });
  return s;
}

SpecPtr text() {
  static const SpecPtr s = schemas::value_pred("string?", [](const Value& v) { return v.kind() == Value::Kind::string; });
  return s;
}

SpecPtr boolean() {
  static const SpecPtr s = schemas::value_pred("boolean?", [](const Value& v) { return v.kind() == Value::Kind::boolean; });
  return s;
}

SpecPtr natural() {
  // The kind is tested before as_int is read, so 3.0 stops at the first condition; 0 passes, -1
  // fails.
  static const SpecPtr s = schemas::value_pred(
      "nat-int?", [](const Value& v) { return v.kind() == Value::Kind::integer && v.as_int() >= 0; });
  return s;
}

SpecPtr integer() {
  static const SpecPtr s = schemas::value_pred("int?", [](const Value& v) { return v.kind() == Value::Kind::integer; });
  return s;
}

SpecPtr number() {
  static const SpecPtr s = schemas::value_pred("number?", [](const Value& v) {
    return v.kind() == Value::Kind::integer || v.kind() == Value::Kind::real || v.kind() == Value::Kind::ratio;
  });
  return s;
}

SpecPtr nullable_text() {
  static const SpecPtr s = schemas::nilable(text());
  return s;
}

}  // namespace veltarion::analysis::specs::kinds
