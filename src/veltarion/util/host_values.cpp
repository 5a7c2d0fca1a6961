/*
 * Implements comparison, hashing and text for the host objects, and the helpers that wrap them in
 * a Value or read them back. Comparison and hash of a type use the same fields, so equal objects
 * hash alike.
 */
#include "veltarion/util/host_values.hpp"

#include <tuple>

namespace veltarion::util {

namespace {

template <class T>
int three_way(const T& a, const T& b) {
  return a < b ? -1 : (b < a ? 1 : 0);
}

}  // namespace

int DateTimeObject::compare_same_type(const Object& other) const {
  // The cast is unchecked: the caller must pass another DateTimeObject. The instant decides first,
  // then the offset, so one instant at two offsets is not equal.
  const auto& o = static_cast<const DateTimeObject&>(other).t_;
  return three_way(std::tie(t_.instant_ms, t_.offset_minutes), std::tie(o.instant_ms, o.offset_minutes));
}

std::size_t DateTimeObject::hash() const {
  return std::hash<std::int64_t>{}(t_.instant_ms) * 31 + std::hash<std::int32_t>{}(t_.offset_minutes);
}

std::string DateTimeObject::edn() const {
  return "#object[date-time " + std::to_string(t_.instant_ms) + " " + std::to_string(t_.offset_minutes) + "]";
}

std::shared_ptr<const PeriodObject> PeriodObject::of(PeriodUnit unit, std::int64_t amount) {
  std::array<std::int64_t, kPeriodUnits> amounts{};
  amounts[static_cast<std::size_t>(unit)] = amount;
  return std::make_shared<const PeriodObject>(amounts);
}

int PeriodObject::units_used() const {
  int n = 0;
  for (auto a : amounts_) n += a != 0;
  return n;
}

int PeriodObject::compare_same_type(const Object& other) const {
  // Amounts are compared unit by unit from years down, without conversion: one hour is greater
  // than 60 minutes, not equal to it.
  return three_way(amounts_, static_cast<const PeriodObject&>(other).amounts_);
}

std::size_t PeriodObject::hash() const {
  std::size_t h = 0;
  for (auto a : amounts_) h = h * 1000003 + std::hash<std::int64_t>{}(a);
  return h;
}

Value date_time_value(DateTime t) { return Value(std::shared_ptr<const Object>(std::make_shared<DateTimeObject>(t))); }

const DateTime* as_date_time(const Value& v) {
  // The kind is tested first, so as_object is asked only of an object. The pointer returned leads
  // into that object and must not outlive it.
  if (v.kind() != Value::Kind::object || v.as_object().type_name() != DateTimeObject::kType) return nullptr;
  return &static_cast<const DateTimeObject&>(v.as_object()).value();
}

Value callable_value(CallableObject::Fn fn) {
  return Value(std::shared_ptr<const Object>(std::make_shared<CallableObject>(std::move(fn))));
}

}  // namespace veltarion::util
