#pragma once

// Field names between the program's records (kebab-case, booleans marked with a trailing "?")
// and the columns of the stores (snake_case, no "?").

#include <string>
#include <string_view>
#include <vector>

namespace veltarion::features::util::maps {

// The words of a name: separators (blanks, "-", "_") split and are dropped; a word also ends
// before an upper-case letter that follows a non-upper-case character, before a digit that
// follows a non-digit, and before the last upper-case letter of a run followed by lower case.
std::vector<std::string> words(std::string_view name);

std::string snake(std::string_view name);
std::string kebab(std::string_view name);
// camelCase with one trailing "?" removed.
std::string camel(std::string_view name);
// The column name: any "ns/" part dropped, snake_case, every "?" removed.
std::string db_name(std::string_view name);

}  // namespace veltarion::features::util::maps
