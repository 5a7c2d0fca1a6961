#pragma once

// The readable text of an error for reports: its type and message, any data it carries, the
// call stack where it was built (errors of the program's own types carry one), then each nested
// cause on a "Caused by: " line, laid out the same way.

#include <exception>
#include <string>

namespace veltarion::errors::formatting {

std::string readable_stack_trace_for(const std::exception& error);
// The empty text for no error.
std::string readable_stack_trace_for(const std::exception_ptr& error);

}  // namespace veltarion::errors::formatting
