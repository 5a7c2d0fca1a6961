#include "hotspots_lumora/languages/php/php_listeners.hpp"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/front_end/listener_text.hpp"
#include "hotspots_lumora/recommendations/literal_reference.hpp"
#include "veltarion/util/regex.hpp"

namespace hotspots_lumora::languages {

using P = generated::PHPParser;

namespace {

// The modifiers before a method, which its lines parsed on their own read as filler words.
bool modifier_word(std::u32string_view word) {
  for (const std::u32string_view modifier : {U"public", U"protected", U"private", U"static", U"final", U"abstract"}) {
    if (word == modifier) return true;
  }
  return false;
}

}  // namespace

void PhpFunctionListener::add(antlr4::ParserRuleContext* ctx, std::string name, antlr4::tree::ParseTree* scope) {
  auto& added = add_function(ctx, std::move(name), function_body_text(scope));
  // A method's lines on their own parse as a function declaration after filler words, whose
  // parameters are the method's: the argument measure needs no parse of its own.
  if (clean_parse_ && stands_on_own_lines(ctx, modifier_word)) {
    added.scannedArguments = arguments::arguments_below<arguments::PHPMethodArgumentsExtractor>(ctx);
  }
}

void PhpFunctionListener::read_member(P::Member_functionContext* ctx) {
  auto* name = ctx->member_function_name();
  auto* scope = ctx->function_scope();
  if (name == nullptr || scope == nullptr) return;
  add(ctx, class_scope_.scopedName(node_text(name)), scope);
}

// Never qualified: a declaration stands outside every class body, or in a block the grammar
// does not read as a class (a trait, an enum, an anonymous class).
void PhpFunctionListener::read_function(P::Function_declarationContext* ctx) {
  auto* name = ctx->function_name();
  auto* scope = ctx->function_scope();
  if (name == nullptr || scope == nullptr) return;
  add(ctx, function_name_text(name), scope);
}

namespace arguments {

namespace {

template <class Param>
std::string type_hint_of(Param* param) {
  auto* hint = param->type_hint();
  return hint == nullptr ? std::string("dynamic") : node_text(hint);
}

}  // namespace

// A parameter that error recovery left without its form counts as "UNKNOWN", in capitals
// (unlike the "unknown" other languages record).
void PHPMethodArgumentsExtractor::read(Parser::Function_paramContext* ctx) {
  if (auto* plain = ctx->plain_param()) {
    arguments_.emplace_back(type_hint_of(plain));
  } else if (auto* variadic = ctx->variable_params()) {
    arguments_.emplace_back(type_hint_of(variadic));
  } else if (auto* with_default = ctx->param_with_default_value(); with_default != nullptr) {
    auto* inner = with_default->plain_param();
    arguments_.emplace_back(inner == nullptr ? std::string("UNKNOWN") : type_hint_of(inner));
  } else {
    arguments_.emplace_back("UNKNOWN");
  }
}

}  // namespace arguments

namespace cohesion {

void PHPCohesionPropertiesListener::read_function(P::Function_declarationContext* ctx) {
  auto* name = ctx->function_name();
  auto* scope = ctx->function_scope();
  if (name == nullptr || scope == nullptr) return;
  const auto [start, end] = function_lines(ctx);
  functions_.getFunctions().emplace_back(node_text(name), start, end, function_body_text(scope));
}

void PHPCohesionPropertiesListener::read_member(P::Member_functionContext* ctx) {
  auto* name = ctx->member_function_name();
  auto* scope = ctx->function_scope();
  if (name == nullptr || scope == nullptr) return;
  const auto [start, end] = function_lines(ctx);
  functions_.getFunctions().emplace_back(class_scope_.scopedName(node_text(name)), start, end,
                                         function_body_text(scope));
}

void PHPCohesionPropertiesListener::read_field(P::Variable_fieldContext* ctx) {
  auto* variable = ctx->PARAMETER_NAME();
  if (variable == nullptr) return;
  // "$" written "\$" throughout: $count is the field \$count, $$x is \$\$x.
  const std::string text = variable->getText();
  std::string field;
  field.reserve(text.size() + 2);
  for (const char c : text) {
    if (c == '$') field += '\\';
    field += c;
  }
  add_field(std::move(field));
}

std::vector<FunctionDefinition> PHPCohesionPropertiesListener::getFunctions() {
  std::vector<FunctionDefinition> out = functions_.getFunctions();
  std::string body;
  for (const auto& text : global_code_) {
    if (!body.empty()) body += ' ';
    body += text;
  }
  out.emplace_back("<global>", 0, 1, std::move(body));
  return out;
}

}  // namespace cohesion

namespace {

using veltarion::util::Regex;
using veltarion::util::RegexOptions;

// A field stands after the start, "return" or a character that ends names, and before one.
// PHP's names take every character beyond ASCII ($this->aé and $this->a→ are no uses of a).
constexpr std::string_view kNameEnd = "[^\\w\\x{80}-\\x{D7FF}\\x{E000}-\\x{10FFFF}]";
std::string before_field() { return "(^|" + std::string(kNameEnd) + "|return)"; }
std::string after_field() { return std::string(kNameEnd); }

// The field with its leading backslashes, dollar signs and ampersands taken off.
std::string_view bare_name(std::string_view field) {
  const auto start = field.find_first_not_of("\\$&");
  return start == std::string_view::npos ? std::string_view() : field.substr(start);
}

struct FieldPatterns {
  std::string field;
  std::optional<Regex> as_written;
  std::optional<Regex> through_this;
};

const FieldPatterns& patterns_of(std::string_view field) {
  // The measure matches one field against every function in turn, so the last field's
  // patterns are what the next call needs.
  thread_local FieldPatterns last;
  if (!last.as_written || last.field != field) {
    std::string written = before_field();
    written.append(field).append(after_field());
    std::string through = before_field();
    through.append("\\$this->").append(bare_name(field)).append(after_field());
    // Compiled before anything is replaced, so a field that fails leaves the last one whole.
    Regex as_written(written, RegexOptions::untrusted());
    Regex through_this(through, RegexOptions::untrusted());
    last.as_written.emplace(std::move(as_written));
    last.through_this.emplace(std::move(through_this));
    last.field.assign(field);
  }
  return last;
}

bool search(const Regex& pattern, std::string_view body) {
  try {
    return pattern.search(body);
  } catch (const veltarion::util::RegexLimitError&) {
    return false;
  }
}

// The literal texts of a field's two patterns, where the field is as the listener names
// fields: escaped dollar signs and ampersands before a name of ASCII word characters
// ("\$total": "$total" and "$this->total"). Nothing for other shapes (a raw "$" anchors, a
// backslash before a letter is an escape of the pattern): their patterns decide.
struct LiteralTexts {
  std::string name;
  std::string as_written;
  std::string through_this;
};

std::optional<LiteralTexts> literal_texts_of(std::string_view field) {
  std::string written;
  std::size_t i = 0;
  while (i < field.size()) {
    if (field[i] == '&') {
      written += '&';
      ++i;
    } else if (field[i] == '\\' && i + 1 < field.size() && field[i + 1] == '$') {
      written += '$';
      i += 2;
    } else {
      break;
    }
  }
  const std::string_view name = field.substr(i);
  const auto word = [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
  };
  if (name.empty() || !std::all_of(name.begin(), name.end(), word)) return std::nullopt;
  written.append(name);
  return LiteralTexts{std::string(name), std::move(written), "$this->" + std::string(name)};
}

// The literal texts of the field matched last (per thread, as its patterns are).
const std::optional<LiteralTexts>& literal_texts(std::string_view field) {
  thread_local std::string last_field;
  thread_local std::optional<LiteralTexts> last;
  thread_local bool known = false;
  if (!known || last_field != field) {
    last = literal_texts_of(field);
    last_field.assign(field);
    known = true;
  }
  return last;
}

}  // namespace

bool php_reference_to(std::string_view field, std::string_view body) {
  // Every field is tried against every function: where both texts are literal, the body
  // decides without the patterns unless a neighbour of an occurrence is not ASCII.
  if (const auto& texts = literal_texts(field)) {
    if (body.find(texts->name) == std::string_view::npos) return false;
    const auto written = recommendations::literal_reference(texts->as_written, body);
    if (written == true) return true;
    const auto through = recommendations::literal_reference(texts->through_this, body);
    if (through == true) return true;
    if (written && through) return false;
  }
  const FieldPatterns& p = patterns_of(field);
  return search(*p.as_written, body) || search(*p.through_this, body);
}

}  // namespace hotspots_lumora::languages
