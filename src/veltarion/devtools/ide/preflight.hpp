#pragma once

// What the refactoring service can do, as its preflight reply says, and the questions the
// candidate search asks of it: is a file type supported, is a finding's category supported,
// which code smells are, and is a function small enough. The reply is kept in a cell: one for
// the process, or one bound to the calling thread for the extent of a candidates request.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace veltarion::devtools::ide::preflight {

using Json = nlohmann::ordered_json;

// The reply in force: unless `force`, the one the current cell holds; else (or when it holds
// none) a fresh preflight call, stored in the current cell. A failed call leaves the cell as
// it was.
Json response(bool force = false, const std::optional<std::string>& token = std::nullopt);

// For its extent, the calling thread reads and fills a cell of its own that starts out with
// `initial` (a reply the editor sent along, or nothing); the process cell is left alone.
class RequestCellScope {
 public:
  explicit RequestCellScope(std::optional<Json> initial);
  ~RequestCellScope();
  RequestCellScope(const RequestCellScope&) = delete;
  RequestCellScope& operator=(const RequestCellScope&) = delete;

  struct Cell;

 private:
  std::unique_ptr<Cell> cell_;
  Cell* previous_;
};

// `language-common` with the fields of the extension's `language-specific` entry in place.
Json rules_for(const std::string& extension);

bool is_supported(const std::string& extension);
bool supported_category(const std::string& extension, const Json& finding);
// The smells whose category the extension's rules list, in order, duplicates kept.
std::vector<Json> supported_code_smells(const std::string& extension, const std::vector<Json>& smells);
// Nothing when the record has no numeric `active-code-size`; else whether it is at most the
// extension's `max-input-loc` (false when the rules give no numeric limit).
std::optional<bool> valid_active_code_size(const std::string& extension, const Json& fn);

// Empties the process cell (tests).
void reset_process_cell();

}  // namespace veltarion::devtools::ide::preflight
