#include "hotspots_lumora/languages/brightscript/brightscript_function_scan.hpp"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "BrightScriptParser.h"
#include "hotspots_lumora/diagnostics/performance.hpp"
#include "hotspots_lumora/languages/arguments/argument_description.hpp"
#include "hotspots_lumora/languages/brightscript/brightscript_block_parser.hpp"
#include "hotspots_lumora/languages/brightscript/brightscript_lexer.hpp"
#include "hotspots_lumora/languages/brightscript/brightscript_listeners.hpp"
#include "hotspots_lumora/languages/brightscript/brightscript_words.hpp"
#include "hotspots_lumora/languages/cohesion/field.hpp"
#include "hotspots_lumora/languages/front_end/function_definition.hpp"
#include "hotspots_lumora/languages/front_end/own_lines.hpp"
#include "hotspots_lumora/languages/lexing/lexed_token_source.hpp"
#include "hotspots_lumora/languages/nestedcomplexity/nesting_scan.hpp"
#include "hotspots_lumora/languages/scans/scan_kept_cohesion.hpp"

namespace hotspots_lumora::languages {

namespace {

using P = generated::BrightScriptParser;
using Kind = BrightScriptBlockViability::Kind;

constexpr std::size_t kEquals = brightscript::sign_type(U'=');
constexpr std::size_t kOpenSquare = brightscript::sign_type(U'[');

// The listener-shaped reading the cohesion measure is given.
struct CohesionReading {
  std::vector<cohesion::Field> fields;
  std::vector<FunctionDefinition> functions;
  std::vector<cohesion::Field>& getFields() { return fields; }
  std::vector<FunctionDefinition>& getFunctions() { return functions; }
};

// The scan's class and namespace bodies take another element wherever they can.
class Scan : public BrightScriptBlockWalk<Scan, false> {
 public:
  Scan(std::u32string_view chars, const std::vector<LexedToken>& tokens)
      : BrightScriptBlockWalk(tokens), chars_(chars) {}

  std::vector<FunctionDefinition>& functions() { return functions_; }
  std::vector<cohesion::Field>& fields() { return fields_; }

  // One `expression` at `i`: a declaration or a plain token. The token after what it took, or
  // kBrightScriptUnsure.
  std::size_t element(std::size_t i) {
    const std::size_t t = types_[i];
    if (t == P::CLASS || t == P::NAMESPACE) {
      const Kind kind = t == P::CLASS ? Kind::kClass : Kind::kNamespace;
      if (types_[i + 1] == P::ID && rest_.opens(kind, i + 2, open_)) {
        // Past this depth the parse's own limit decides.
        if (open_.size() >= kMaxScanNesting) return kBrightScriptUnsure;
        open(kind);
        return i + 2;
      }
      return plain(i);
    }
    if (t == P::FUNCTION || t == P::SUB) return method(i, i, brightscript_method_end(types_, i, true, true));
    if (t == P::ID && types_[i + 1] == kEquals && types_[i + 2] == P::FUNCTION) {
      return method(i, i + 2, brightscript_method_end(types_, i + 2, false, true));
    }
    return i + 1;
  }

  void closed(std::size_t /*last*/) {}

 private:
  std::size_t plain(std::size_t i) const {
    return rest_.from(i + 1, open_) ? i + 1 : kBrightScriptUnsure;
  }

  // The method from the token at `first` (its name where it is assigned to one) whose FUNCTION
  // or SUB stands at `word` and whose closing END at `end`: recorded, and the token after it.
  std::size_t method(std::size_t first, std::size_t word, std::size_t end) {
    // Tokens no reading takes as a method are plain ones, the first of them here.
    if (end == kBrightScriptFails) return plain(first);
    if (end == kBrightScriptUnsure || !rest_.from(end + 2, open_)) return kBrightScriptUnsure;
    const bool named = first == word;
    const std::size_t opener = types_[word];
    parameters_.clear();
    std::size_t k = brightscript_arguments_end(types_, named ? word + 2 : word + 1, &parameters_, true);
    // A return type belongs to the header when the body keeps a token after it; the longest
    // such type is taken (its dotted parts read greedily).
    if (opener == P::FUNCTION && types_[k] == P::AS && types_[k + 1] == P::ID) {
      std::size_t type_end = k + 2;
      std::size_t header_end = type_end < end ? type_end : k;
      while (types_[type_end] == P::ANY_CHAR && types_[type_end + 1] == P::ID) {
        type_end += 2;
        if (type_end < end) header_end = type_end;
      }
      // An array type is read by rules these tables do not follow.
      if (header_end != k && types_[header_end] == kOpenSquare) return kBrightScriptUnsure;
      k = header_end;
    }
    std::string body;
    if (k < end) body.reserve(tokens_[end - 1].stop + 1 - tokens_[k].start);
    for (std::size_t x = k; x < end;) {
      const std::size_t type = types_[x];
      if (type == P::END && types_[x + 1] == opener) {
        append_text(x, body);
        append_text(x + 1, body);
        x += 2;
      } else if (type == opener) {
        // An anonymous method of the body: its parameters follow the method's own.
        const std::size_t after = brightscript_arguments_end(types_, x + 1, &parameters_, true);
        for (; x < after; ++x) append_text(x, body);
      } else if (type == P::MEMBER_ACCESS && (types_[x + 1] == P::ID || types_[x + 1] == P::TOP_COMPONENT)) {
        std::string name;
        append_text(x + 1, name);
        fields_.emplace_back(std::move(name), cohesion::Field::Origin::instanceMember);
        append_text(x, body);
        append_text(x + 1, body);
        x += 2;
      } else {
        append_text(x, body);
        ++x;
      }
    }
    body.erase(std::remove(body.begin(), body.end(), '\n'), body.end());
    const LexedToken& start = tokens_[first];
    const LexedToken& stop = tokens_[end + 1];
    std::string name;
    append_text(named ? word + 1 : first, name);
    functions_.emplace_back(std::move(name), start.line, stop.line, std::move(body));
    FunctionDefinition& function = functions_.back();
    function.startColumn = static_cast<int>(start.column);
    function.endColumn = static_cast<int>(stop.column + (stop.stop - stop.start + 1));
    // The argument measure parses the function's lines on their own: a method alone on its
    // lines (after its modifiers) reads the same there, so its reading is handed on.
    if (span_stands_on_own_lines(chars_, start.start, start.column, stop.stop, brightscript_member_modifier)) {
      auto arguments = std::make_shared<std::vector<arguments::ArgumentDescription>>();
      arguments->reserve(parameters_.size());
      std::string type;
      for (const BrightScriptParameterType& parameter : parameters_) {
        if (parameter.first == parameter.end) {
          arguments->emplace_back("dynamic");
          continue;
        }
        type.clear();
        for (std::size_t x = parameter.first; x < parameter.end; ++x) append_text(x, type);
        arguments->emplace_back(arguments::remove_non_word_characters(type));
      }
      function.scannedArguments = std::move(arguments);
    }
    return end + 2;
  }

  void append_text(std::size_t index, std::string& out) const {
    const LexedToken& token = tokens_[index];
    append_utf8_span(chars_.substr(token.start, token.stop - token.start + 1), out);
  }

  std::u32string_view chars_;
  std::vector<BrightScriptParameterType> parameters_;
  std::vector<FunctionDefinition> functions_;
  std::vector<cohesion::Field> fields_;
};

}  // namespace

std::optional<BrightScriptScanReading> scan_brightscript_functions(std::string_view text, ParseTimings* timings) {
  using diagnostics::monotonic_ns;
  const std::int64_t t0 = timings != nullptr ? monotonic_ns() : 0;
  const LenientInputStream chars(text);
  const std::vector<LexedToken> tokens = lex_brightscript(chars.text());
  // The parse refuses runaway nesting before it starts.
  check_brightscript_nesting(chars.text(), tokens);
  const std::int64_t t1 = timings != nullptr ? monotonic_ns() : 0;
  // Only then does the parse read the tokens as lexed (it closes no opener before it starts).
  if (!brackets_pair(tokens, chars.text())) return std::nullopt;
  Scan scan(chars.text(), tokens);
  if (!scan.run()) return std::nullopt;
  BrightScriptScanReading reading;
  CohesionReading cohesion{std::move(scan.fields()), scan.functions()};
  // Arguments are the scan's to hand on; a cohesion reading of its own has none.
  for (FunctionDefinition& function : cohesion.functions) function.scannedArguments.reset();
  reading.cohesion = recommendations::cohesion::parse_results_to_cohesion_properties(cohesion);
  reading.functions = parsed_fns_to_internal_format(std::move(scan.functions()));
  if (timings != nullptr) {
    timings->lex_ns += t1 - t0;
    timings->parse_ns += monotonic_ns() - t1;
  }
  return reading;
}

ParseFunctionPtr brightscript_scanning_parser(ParseFunctionPtr grammar) {
  std::string id = grammar->id;
  auto member_rescan = grammar->member_rescan;
  return std::make_shared<const ParseFunction>(ParseFunction{
      std::move(id),
      [grammar = std::move(grammar)](std::string_view path, std::string_view text, ParseTimings* timings) {
        if (std::optional<BrightScriptScanReading> reading = scan_brightscript_functions(text, timings)) {
          KeptCohesion<cohesion::BrightScriptCohesionPropertiesListener>::keep(text, std::move(reading->cohesion));
          return std::move(reading->functions);
        }
        return grammar->parse(path, text, timings);
      },
      std::move(member_rescan)});
}

}  // namespace hotspots_lumora::languages
