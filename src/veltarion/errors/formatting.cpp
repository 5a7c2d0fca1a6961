#include "veltarion/errors/formatting.hpp"

#include "veltarion/devtools/errors.hpp"
#include "veltarion/devtools/formatting.hpp"
#include "veltarion/util/call_stack.hpp"

namespace veltarion::errors::formatting {

namespace {

void append_trace(std::string& out, const std::exception& error, const char* prefix) {
  out += prefix + devtools::error_type_name(error) + ": " + error.what() + "\n";
  if (const auto* data_error = dynamic_cast<const devtools::ErrorWithData*>(&error);
      data_error && !data_error->data().empty()) {
    out += "  data: " + devtools::formatting::generate_edn(data_error->data()) + "\n";
  }
  if (const auto* stack = util::call_stack_of(error)) out += stack->to_string();
  try {
    std::rethrow_if_nested(error);
  } catch (const std::exception& cause) {
    append_trace(out, cause, "Caused by: ");
  } catch (...) {
    out += "Caused by: an error of unknown type\n";
  }
}

}  // namespace

std::string readable_stack_trace_for(const std::exception& error) {
  std::string out;
  append_trace(out, error, "");
  return out;
}

std::string readable_stack_trace_for(const std::exception_ptr& error) {
  if (!error) return "";
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return readable_stack_trace_for(e);
  } catch (...) {
    return "an error of unknown type\n";
  }
}

}  // namespace veltarion::errors::formatting
