#include "hotspots_lumora/languages/cpp/cpp_measures.hpp"

#include <algorithm>
#include <memory>
#include <optional>
#include <span>
#include <tuple>
#include <utility>

#include "CStyleNestedComplexityLexer.h"
#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/cpp/cpp_lexers.hpp"

namespace hotspots_lumora::languages {

namespace {

namespace cx = recommendations::complexity;
using Lexer = generated::CStyleNestedComplexityLexer;
using Parser = generated::CStyleNestedComplexityParser;

// The token types as the one-pass nesting scan reads them: `else if` is one clause, a
// single-statement body may be a construct, the for loop has its three forms and the
// directive tokens split the text into its two readings.
struct CStyleNestingTokens : NamedNestingTokens<Lexer, Lexer::SWITCH, Lexer::COLON> {
  static constexpr std::size_t COLON = Lexer::COLON, PRE_PROC_IF = Lexer::PRE_PROC_IF,
                               PRE_PROC_IFDEF = Lexer::PRE_PROC_IFDEF, PRE_PROC_IFNDEF = Lexer::PRE_PROC_IFNDEF,
                               PRE_PROC_ELSE = Lexer::PRE_PROC_ELSE, PRE_PROC_ELIF = Lexer::PRE_PROC_ELIF,
                               PRE_PROC_ENDIF = Lexer::PRE_PROC_ENDIF, PRE_PROC_IN_PLACE = Parser::PRE_PROC_IN_PLACE,
                               CONDITIONLESS_IF = Lexer::IF_CONSTEVAL;
  static constexpr bool kElseIfIsOneClause = true;
  static constexpr bool kBodiesMayBeConstructs = true;
  static constexpr bool kRangeForForms = true;
  static constexpr bool kDeclinesUnpairedPlainBraces = true;
  static constexpr bool kSemicolonAloneIsBody = true;
  static constexpr bool kConditionsTakeInitStatement = true;
  static constexpr bool kDoConditionKeepsItsDoLine = true;
};

// The conditionals both readings read in place, as the function scan chooses them.
struct NestingConditionalTypes {
  static constexpr std::size_t IF = Lexer::PRE_PROC_IF, IFDEF = Lexer::PRE_PROC_IFDEF, IFNDEF = Lexer::PRE_PROC_IFNDEF,
                               IN_PLACE = Parser::PRE_PROC_IN_PLACE, ELSE = Lexer::PRE_PROC_ELSE,
                               ELIF = Lexer::PRE_PROC_ELIF, ENDIF = Lexer::PRE_PROC_ENDIF,
                               OPEN = Lexer::OPENING_BRACE, CLOSE = Lexer::CLOSING_BRACE, BLOCK_HEAD = kNoType;
};

template <class Counted>
NestingSweep sweep_of(const Counted& counted, bool has_pre_proc_else_block) {
  NestingSweep s;
  s.nested_complexity = counted.complexityValue();
  s.nesting_shape.reserve(counted.shapes().size());
  for (const auto& b : counted.shapes()) s.nesting_shape.push_back({b.linesOfCode, b.depth, b.startLine});
  s.complex_conditionals = cx::to_complex_conditional(counted.complexConditionals());
  s.has_pre_proc_else_block = has_pre_proc_else_block;
  return s;
}

// Read by the hand-written twin of the generated lexer: the same tokens, without its walk, and
// without a token stream where every bracket pairs (the parse then closes no opener).
std::vector<NestingToken> nesting_tokens(std::string_view text) {
  std::vector<NestingToken> tokens = parsed_twin_nesting_tokens<CStyleNestingLexer>(text, lex_cstyle_nesting);
  for_conditionals_read_in_place<NestingConditionalTypes>(
      [&](std::size_t k) { return tokens[k].type; }, tokens.size(),
      [&](std::size_t k) { tokens[k].type = Parser::PRE_PROC_IN_PLACE; });
  return tokens;
}

std::optional<NestingSweep> scanned_sweep(std::span<const NestingToken> tokens, NestingReading reading) {
  nestedcomplexity::NestedLogicRecorder recorder;
  bool passed_else_branch = false;
  if (!scan_nesting_reading<CStyleNestingTokens>(tokens, reading, recorder, passed_else_branch)) return std::nullopt;
  return sweep_of(recorder, passed_else_branch);
}

cx::NestingResult result_of(NestingSweep s) {
  return cx::NestingResult{std::to_string(s.nested_complexity), std::move(s.nesting_shape),
                           std::move(s.complex_conditionals)};
}

}  // namespace

std::optional<NestingSweep> scanned_nesting_sweep(std::string_view text, NestingReading reading) {
  return scanned_sweep(nesting_tokens(text), reading);
}

NestingSweep parsed_nesting_sweep(std::string_view path, std::string_view text, NestingReading reading) {
  const auto setup =
      parser_spec<Lexer, Parser, CStyleNestedComplexityCounter>([reading](Parser& p) -> antlr4::ParserRuleContext* {
        mark_conditionals_read_in_place<Parser, NestingConditionalTypes>(p.getTokenStream());
        if (reading == NestingReading::IfBranches) return p.pre_proc_if_method();
        return p.pre_proc_else_method();
      });
  return run_parse(
      setup, [](CStyleNestedComplexityCounter& c) { return sweep_of(c, c.hasPreProcElseBlock()); }, path, text);
}

NestingSweep join_sweeps(const NestingSweep& first, const NestingSweep& second) {
  NestingSweep joined;
  joined.nested_complexity = std::max(first.nested_complexity, second.nested_complexity);
  joined.nesting_shape = first.nesting_shape;
  joined.nesting_shape.insert(joined.nesting_shape.end(), second.nesting_shape.begin(), second.nesting_shape.end());
  // A set union ordered by start line; entries of one line keep a fixed order among themselves.
  const auto key = [](const cx::ShapeEntry& e) { return std::make_tuple(e.start_line.value_or(0), e.loc, e.depth); };
  std::sort(joined.nesting_shape.begin(), joined.nesting_shape.end(),
            [&](const cx::ShapeEntry& a, const cx::ShapeEntry& b) { return key(a) < key(b); });
  joined.nesting_shape.erase(std::unique(joined.nesting_shape.begin(), joined.nesting_shape.end()),
                             joined.nesting_shape.end());
  joined.complex_conditionals = first.complex_conditionals;
  joined.has_pre_proc_else_block = first.has_pre_proc_else_block;
  return joined;
}

cx::NestedComplexityParser cstyle_nested_parser(std::string id) {
  return std::make_shared<const cx::MeasureParser<cx::NestingResult>>(cx::MeasureParser<cx::NestingResult>{
      std::move(id), [](std::string_view path, std::string_view text) {
        // Both readings scan the tokens of one lexing (as the parse reads them); a reading the
        // scan declines is the grammar's.
        const std::vector<NestingToken> tokens = nesting_tokens(text);
        const auto reading = [&](NestingReading side) {
          if (auto scanned = scanned_sweep(tokens, side)) return std::move(*scanned);
          return parsed_nesting_sweep(path, text, side);
        };
        NestingSweep first = reading(NestingReading::IfBranches);
        if (!first.has_pre_proc_else_block) return result_of(std::move(first));
        const NestingSweep second = reading(NestingReading::ElseBranches);
        return result_of(join_sweeps(first, second));
      }});
}

}  // namespace hotspots_lumora::languages
