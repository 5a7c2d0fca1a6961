#pragma once

// General values of the mining and analysis layers (dates and date-times, file names, texts,
// the analysis options record and the analysis result table) as data schemas
// registered as "tidemark.core/...", with the sample generators some of them carry.

#include <chrono>
#include <random>
#include <string>
#include <string_view>

#include "veltarion/schemas/facility.hpp"

namespace tidemark::core {

inline constexpr std::string_view kSpecNs = "tidemark.core";

using DateTime = std::chrono::sys_time<std::chrono::milliseconds>;  // in UTC

// One of a-e and 0-8, each equally likely; a text of `length` of them.
char gen_hex_char(std::mt19937_64& random);
std::string gen_hex_string(std::mt19937_64& random, std::size_t length);
// Uniform over years 1990-2050, months, days 1-28 and the time of day to the millisecond, so
// every drawn date exists.
DateTime gen_datetime(std::mt19937_64& random);
// "yyyy-MM-dd", and "yyyy-MM-ddTHH:mm:ssZ" without fractions.
std::string gen_date_string(std::mt19937_64& random);
std::string gen_basic_date_time_string(std::mt19937_64& random);
// A sample of "tidemark.core/rev": seven characters of gen_hex_char.
std::string gen_rev(std::mt19937_64& random);

void register_specs(veltarion::schemas::Registry& registry);

}  // namespace tidemark::core
