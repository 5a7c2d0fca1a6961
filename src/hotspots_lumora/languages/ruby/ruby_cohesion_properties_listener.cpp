#include "hotspots_lumora/languages/ruby/ruby_cohesion_properties_listener.hpp"

#include <algorithm>
#include <stdexcept>

#include "hotspots_lumora/languages/front_end/listener_text.hpp"
#include "hotspots_lumora/languages/ruby/ruby_names.hpp"

namespace hotspots_lumora::languages::cohesion {

using P = generated::RubyMicroParser;

namespace {

// Whether the byte `b` of UTF-8 text is part of a name's character, as the scan's names take
// them: an ASCII letter, digit or "_", or any byte of a character beyond ASCII (every one of
// whose bytes is past ASCII; a malformed byte is read as the replacement character, which a
// name takes too).
bool is_name_byte(char b) { return is_ruby_name_char(static_cast<unsigned char>(b)); }

// The element reader [] and writer []= (also written with blanks between the brackets).
bool is_element_reader(const std::optional<std::string>& name) {
  if (!name) return false;
  std::string compact = *name;
  compact.erase(std::remove(compact.begin(), compact.end(), ' '), compact.end());
  return compact == "[]" || compact == "[]=";
}

}  // namespace

std::vector<std::string> ruby_instance_variables(std::string_view text) {
  std::vector<std::string> names;
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] != '@' || i + 1 >= text.size() || !is_name_byte(text[i + 1])) {
      ++i;
      continue;
    }
    std::size_t end = i + 1;
    while (end < text.size() && is_name_byte(text[end])) ++end;
    std::string name(text.substr(i, end - i));
    if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(std::move(name));
    i = end;
  }
  return names;
}

void RubyCohesionPropertiesListener::enter_function(P::Function_definitionContext* ctx) {
  auto* header = ctx->function_definition_header();
  if (header == nullptr) return;
  const auto name = ruby_header_name(header);
  if (name == "initialize") {
    auto* body = ctx->function_definition_body();
    if (body == nullptr) throw std::runtime_error("A Ruby initialize method without a body");
    for (auto& field : ruby_instance_variables(node_text(body))) {
      add_field(std::move(field));
    }
    return;
  }
  if (is_element_reader(name)) return;
  functions_.enter_function(ctx);
}

void RubyCohesionPropertiesListener::exit_function(P::Function_definitionContext* ctx) {
  if (is_element_reader(ruby_header_name(ctx->function_definition_header()))) return;
  functions_.exit_function(ctx);
}

void RubyCohesionPropertiesListener::exit_singleton(P::Singleton_definitionContext* ctx) {
  auto* header = ctx->singleton_definition_header();
  if (header == nullptr || !ruby_singleton_header_name(header)) {
    throw std::runtime_error("A Ruby method on self without a name");
  }
  functions_.exit_singleton(ctx);
}

void RubyCohesionPropertiesListener::read_global(P::Global_variable_nameContext* ctx) {
  std::string name;
  for (char c : node_text(ctx)) {
    if (c == '$') name.push_back('\\');
    name.push_back(c);
  }
  add_field(std::move(name), Field::Origin::plainAccessor);
}

}  // namespace hotspots_lumora::languages::cohesion
