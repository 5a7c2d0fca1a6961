/*
 * Answers which file types, code smells and function sizes the refactoring service accepts, all
 * from a single JSON reply. The reply comes through a cell: the one a RequestCellScope has bound
 * to the calling thread, else the one shared by the process. A cell without a reply is filled by a
 * call to the service, so any question here may be the one that makes that call. Questions about
 * an extension go through rules_for, which lays the extension's own fields over the common ones.
 */
#include "veltarion/devtools/ide/preflight.hpp"

#include <mutex>

#include "veltarion/devtools/ide/refactor_fields.hpp"
#include "veltarion/devtools/ide/refactor_rest.hpp"

namespace veltarion::devtools::ide::preflight {

// Each read and each replacement is atomic by itself; two requests that find the cell empty
// at once both call the service and the reply stored last stays.
struct RequestCellScope::Cell {
  std::mutex mutex;
  std::optional<Json> reply;

  // Hands out a copy, so the caller reads it without the lock while another thread may replace the
  // reply.
  std::optional<Json> get() {
    std::lock_guard lock(mutex);
    return reply;
  }
  void put(Json value) {
    std::lock_guard lock(mutex);
    reply = std::move(value);
  }
};

namespace {

using Cell = RequestCellScope::Cell;

Cell& process_cell() {
  static Cell cell;
  return cell;
}

// Does not own the cell; the scope that set it does. A thread started inside a scope has its own
// null pointer and so uses the process cell.
thread_local Cell* request_cell = nullptr;

Cell& cell_in_force() { return request_cell ? *request_cell : process_cell(); }

bool lists_text(const Json* list, const Json& text) {
  if (!list || !list->is_array() || !text.is_string()) return false;
  for (const auto& entry : *list)
    if (entry == text) return true;
  return false;
}

}  // namespace

Json response(bool force, const std::optional<std::string>& token) {
  Cell& cell = cell_in_force();
  if (!force) {
    // Moving out of `held` is harmless to the cell, since get() returned a copy.
    if (auto held = cell.get()) return std::move(*held);
  }
  // No lock is held during the call, so a slow service does not block readers of the cell.
  Json reply = refactor_rest::preflight(token);
  cell.put(reply);
  return reply;
}

RequestCellScope::RequestCellScope(std::optional<Json> initial)
    : cell_(std::make_unique<Cell>()), previous_(request_cell) {
  // A JSON null counts as no reply, so the first question in the scope calls the service. No lock
  // is needed, as the cell is not yet bound to a thread.
  if (initial && !initial->is_null()) cell_->reply = std::move(*initial);
  request_cell = cell_.get();
}

// Putting back the previous pointer lets scopes nest. They must end in reverse order, on the
// thread that made them.
RequestCellScope::~RequestCellScope() { request_cell = previous_; }

Json rules_for(const std::string& extension) {
  const Json reply = response();
  const Json* common = present_field(reply, "language-common");
  Json rules = common && common->is_object() ? *common : Json::object();
  if (const Json* specific = present_field(reply, "language-specific")) {
    if (const Json* entry = present_field(*specific, extension.c_str()); entry && entry->is_object()) {
      // Fields are replaced whole, not merged: common "code-smells" [A, B] under a specific [C]
      // leaves [C].
      for (const auto& [key, value] : entry->items()) rules[key] = value;
    }
  }
  return rules;
}

bool is_supported(const std::string& extension) {
  const Json reply = response();
  return lists_text(present_field(reply, "file-types"), Json(extension));
}

bool supported_category(const std::string& extension, const Json& finding) {
  const Json* category = present_field(finding, "category");
  const Json rules = rules_for(extension);
  return category && lists_text(present_field(rules, "code-smells"), *category);
}

std::vector<Json> supported_code_smells(const std::string& extension, const std::vector<Json>& smells) {
  // Fetched once for the whole list, where supported_category would build the rules again for each
  // smell.
  const Json rules = rules_for(extension);
  const Json* supported = present_field(rules, "code-smells");
  std::vector<Json> kept;
  for (const auto& smell : smells) {
    const Json* category = present_field(smell, "category");
    if (category && lists_text(supported, *category)) kept.push_back(smell);
  }
  return kept;
}

std::optional<bool> valid_active_code_size(const std::string& extension, const Json& fn) {
  // Checked before the rules are asked for, so a record without a size never causes a service
  // call.
  const Json* size = present_field(fn, "active-code-size");
  if (!size || !size->is_number()) return std::nullopt;
  const Json rules = rules_for(extension);
  const Json* limit = present_field(rules, "max-input-loc");
  // Without a limit the size cannot be shown to fit: the service would refuse the function.
  if (!limit || !limit->is_number()) return false;
  return size->get<double>() <= limit->get<double>();
}

void reset_process_cell() {
  std::lock_guard lock(process_cell().mutex);
  process_cell().reply.reset();
}

}  // namespace veltarion::devtools::ide::preflight
