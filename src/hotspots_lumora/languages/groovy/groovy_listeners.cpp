#include "hotspots_lumora/languages/groovy/groovy_listeners.hpp"

#include <memory>
#include <string>
#include <string_view>

#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/groovy/groovy_lexers.hpp"
#include "hotspots_lumora/languages/front_end/listener_text.hpp"
#include "hotspots_lumora/languages/measures/signature_arguments.hpp"

namespace hotspots_lumora::languages {

using P = generated::GroovyParser;

namespace {

// Words the argument grammar reads as single filler tokens before a function's name on its
// line: modifiers, return types (dotted, generic, of arrays) and annotations without
// arguments, their names taking the letters the lexer's names take (a type spelled beyond
// ASCII leads as an ASCII one does). None holds a bracket, quote, slash or backslash that
// could open a group, a string or a comment, nor a name that opens a class.
bool leading_word(std::u32string_view word) {
  for (std::size_t i = 0; i < word.size();) {
    const char32_t c = word[i];
    if (is_groovy_name_part(c)) {
      std::size_t end = i;
      while (end < word.size() && is_groovy_name_part(word[end])) ++end;
      const std::u32string_view name = word.substr(i, end - i);
      if (name == U"class" || name == U"trait" || name == U"enum") return false;
      i = end;
      continue;
    }
    if (c != U'.' && c != U'[' && c != U']' && c != U'<' && c != U'>' && c != U',' && c != U'@' && c != U'?')
      return false;
    ++i;
  }
  return true;
}

}  // namespace

// The argument measure parses a function's lines on their own: filler words, then this
// declaration, whose body it reads only as balanced braces, and nothing after it. Its reading
// of the parameters is thus that of the lines up to the body's '{' with the body left empty:
// that short text is parsed instead of the whole function, once, during the scan.
void GroovyMethodListener::keep_arguments(P::Function_declarationContext* ctx) {
  if (!clean_parse_ || !stands_on_own_lines(ctx, leading_word)) return;
  auto* brace = ctx->LeftBrace();
  if (brace == nullptr || brace->getSymbol() == nullptr || ctx->start == nullptr) return;
  auto* chars = dynamic_cast<LenientInputStream*>(ctx->start->getInputStream());
  if (chars == nullptr) return;
  const std::size_t begin = ctx->start->getStartIndex() - ctx->start->getCharPositionInLine();
  const std::size_t open = brace->getSymbol()->getStartIndex();
  const std::string head = chars->getText(antlr4::misc::Interval(begin, open)) + "}";
  functions_.back().scannedArguments =
      signature_arguments("groovy-method-arguments", head, [](const std::string& text) {
        return run_parse(
            arguments::groovy_argument_spec(), [](auto& extractor) { return extractor.arguments(); },
            std::string_view{}, text);
      });
}

void GroovyMethodListener::read(P::Function_declarationContext* ctx) {
  auto* name = ctx->function_name();
  auto* body = ctx->function_body();
  // Error recovery can leave a declaration without its name or body: no function.
  if (name == nullptr || body == nullptr) return;
  add_function(ctx, qualifiedMethodName(function_name_text(name)), function_body_text(body));
  keep_arguments(ctx);
}

std::string GroovyMethodListener::qualifiedMethodName(const std::string& name) const {
  // A top-level class names its methods by themselves; nested classes give the whole chain.
  return scopes_.depth() < 2 ? name : scopes_.scopedName(name);
}

}  // namespace hotspots_lumora::languages
