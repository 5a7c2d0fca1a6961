#include "hotspots_lumora/languages/cpp/cpp_method_arguments_extractor.hpp"

#include "hotspots_lumora/languages/arguments/c_family_fun_arg.hpp"

namespace hotspots_lumora::languages::arguments {

// int a, *b; declares two parameters of the first one's type.
void CppMethodArgumentsExtractor::read_old_style(Parser::Old_style_declaratorContext* ctx) {
  auto* declaration = static_cast<Parser::Old_style_declarationContext*>(ctx->parent);
  auto* first = declaration == nullptr ? nullptr : declaration->fun_arg();
  arguments_.emplace_back(first == nullptr ? std::string("unknown") : c_family_fun_arg_type(first));
}

// Every name of an old-style head's list is a parameter: one its declarations leave out has
// the type int.
void CppMethodArgumentsExtractor::exit_declaration(Parser::Function_declarationContext* ctx) {
  auto* names = ctx->old_style_parameter_names();
  if (names == nullptr) return;
  const std::size_t listed = names->ID().size();
  for (std::size_t declared = arguments_.size() - declared_before_; declared < listed; ++declared) {
    arguments_.emplace_back(std::string("int"));
  }
}

}  // namespace hotspots_lumora::languages::arguments
