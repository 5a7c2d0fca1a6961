#pragma once

// How much memory a value takes, for caches bounded by size rather than by entries.

#include <cstddef>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "veltarion/util/value.hpp"

namespace veltarion::util {

// The size of the block an allocator hands out for `n` bytes: sizes are classes, a few between
// each power of two and the next, so a request takes up to a quarter more than it asked for.
std::size_t heap_block_bytes(std::size_t n);
// The heap block a string holds beyond its slot: none while it fits the small-string buffer.
std::size_t string_heap_bytes(const std::string& s);

// The memory a value takes, its own slot included, in bytes. Items shared between copies count
// once per reference, so the figure is an upper bound for values that share parts.
std::size_t approximate_bytes(const Value& v);
// The same for a JSON document.
std::size_t approximate_bytes(const nlohmann::ordered_json& json);

// Whether `a` and `b` are one value: of one kind, and containers sharing their items (copies of
// one value), other kinds equal (numbers bit for bit, so 0.0 and -0.0 differ). Equal containers
// built apart are not the same; the test reads no items, so a cache can tell in constant time
// that a value it is handed is the very value it holds, already weighed.
bool same_value(const Value& a, const Value& b);

}  // namespace veltarion::util
