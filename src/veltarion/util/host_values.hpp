#pragma once

// The host objects that dynamic values carry beside records: date-times, periods and
// callables. Each is a util::Object, so a map value can hold one and a data schema can test
// its kind.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "veltarion/util/value.hpp"

namespace veltarion::util {

// An instant (milliseconds since 1970-01-01T00:00:00Z) seen at an offset from UTC. Two
// date-times are equal when instant and offset are.
struct DateTime {
  std::int64_t instant_ms = 0;
  std::int32_t offset_minutes = 0;
  friend bool operator==(const DateTime&, const DateTime&) = default;
};

class DateTimeObject final : public Object {
 public:
  static constexpr std::string_view kType = "date-time";
  explicit DateTimeObject(DateTime t) : t_(t) {}
  const DateTime& value() const { return t_; }
  std::string_view type_name() const override { return kType; }
  int compare_same_type(const Object& other) const override;
  std::size_t hash() const override;
  std::string edn() const override;

 private:
  DateTime t_;
};

// An amount of calendar or clock units; every unit not given is zero.
enum class PeriodUnit { years, months, weeks, days, hours, minutes, seconds, millis };
inline constexpr std::size_t kPeriodUnits = 8;

class PeriodObject final : public Object {
 public:
  static constexpr std::string_view kType = "period";
  explicit PeriodObject(std::array<std::int64_t, kPeriodUnits> amounts) : amounts_(amounts) {}
  static std::shared_ptr<const PeriodObject> of(PeriodUnit unit, std::int64_t amount);
  std::int64_t amount(PeriodUnit unit) const { return amounts_[static_cast<std::size_t>(unit)]; }
  // The number of units with an amount other than zero.
  int units_used() const;
  std::string_view type_name() const override { return kType; }
  int compare_same_type(const Object& other) const override;
  std::size_t hash() const override;

 private:
  std::array<std::int64_t, kPeriodUnits> amounts_;
};

// A function value; compared by identity.
class CallableObject final : public Object {
 public:
  static constexpr std::string_view kType = "callable";
  using Fn = std::function<Value(const std::vector<Value>&)>;
  explicit CallableObject(Fn fn) : fn_(std::move(fn)) {}
  Value operator()(const std::vector<Value>& args) const { return fn_(args); }
  std::string_view type_name() const override { return kType; }
  bool callable() const override { return true; }

 private:
  Fn fn_;
};

Value date_time_value(DateTime t);
// The date-time a value holds; nullptr for any other value.
const DateTime* as_date_time(const Value& v);
Value callable_value(CallableObject::Fn fn);

}  // namespace veltarion::util
