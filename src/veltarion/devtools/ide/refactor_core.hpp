#pragma once

// Refactoring candidates: the functions of one file that enclose the code smells of a review
// (or the changes of a delta) and that the refactoring service accepts by file type, smell
// category and size, each with its targets and its opaque `nippy-b64` form, which the editor
// hands back unchanged to ask for the refactoring.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "veltarion/devtools/score.hpp"

namespace veltarion::devtools::ide::refactor_core {

using Json = nlohmann::ordered_json;

// The options: `file-name` (required), `file-content`, `code-smells` (wins, even empty) or
// `delta-result`, `cache-path`. Shortest function first; empty without file content.
// "Missing file-name" and "Missing code-smells or delta-result" are user-facing errors; a file
// that cannot be parsed raises the parser's error.
std::vector<Json> fns_to_refactor(const Json& options);
// The same with the file's functions found by `find` (score::extract_functions' contract: the
// shortest first, at most `max_functions`), in an analysis process, say.
using FunctionFinder = std::function<std::vector<score::EnclosingFunction>(
    std::string_view file_name, std::string_view content, const std::vector<std::int64_t>& line_numbers,
    std::int64_t max_functions)>;
std::vector<Json> fns_to_refactor(const Json& options, const FunctionFinder& find);

// The file type: the lower-cased text after the last "." of the name.
std::string extension(const std::string& file_name);

}  // namespace veltarion::devtools::ide::refactor_core
