/*
 * Turns a caught exception into one log entry and one ParseException. fail_parsing lets an
 * interruption escape first, then logs the message and path with the described cause; the
 * exception it throws carries the message and path alone.
 */
#include "hotspots_lumora/languages/front_end/parse_failure.hpp"

#include <spdlog/spdlog.h>

namespace hotspots_lumora::languages {

namespace {

std::string describe(std::exception_ptr e) {
  try {
    std::rethrow_exception(e);
  } catch (const std::exception& ex) {
    std::string text = ex.what();
    try {
      // A nested cause is thrown here and adds one more line to the text. A cause that is not a
      // std::exception adds nothing, and causes nested deeper are not followed.
      std::rethrow_if_nested(ex);
    } catch (const std::exception& cause) {
      text += "\nCaused by: ";
      text += cause.what();
    } catch (...) {
    }
    return text;
  } catch (...) {
    return "unknown error";
  }
}

}  // namespace

void rethrow_if_interrupted(std::exception_ptr e) {
  if (!e) return;
  try {
    std::rethrow_exception(e);
  } catch (const veltarion::util::Interrupted&) {
    throw;
  } catch (const std::nested_exception& wrapper) {
    try {
      wrapper.rethrow_nested();
    } catch (const veltarion::util::Interrupted&) {
      throw;
    } catch (...) {
    }
  } catch (...) {
  }
}

void fail_parsing(std::exception_ptr e, std::string_view file_path, std::string_view message) {
  rethrow_if_interrupted(e);
  std::string text(message);
  text += ' ';
  text += file_path;
  spdlog::error("{}\n{}", text, describe(e));
  throw ParseException(text);
}

}  // namespace hotspots_lumora::languages
