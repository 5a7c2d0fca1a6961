#include "hotspots_lumora/languages/ruby/ruby_parsers.hpp"

#include <memory>
#include <string_view>

#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/prediction/fast_rest_strategy.hpp"

namespace hotspots_lumora::languages::ruby {

namespace {

using Micro = generated::RubyMicroParser;

constexpr auto parse_prog = [](Micro& p) { return p.prog(); };

// A fast stage that guesses: its tree is kept where it reached the end of the text or took no
// guess; where it failed after a guess it runs again with every choice the engine's, so that it
// fails (or not) where the engine's does.
template <class Parser, class Predictions, class Start>
auto guessing_fast_stage(Parser& parser, Predictions& predictions, Start start) -> decltype(start()) {
  try {
    auto* tree = start();
    const bool whole = parser.getTokenStream()->LA(1) == antlr4::Token::EOF && parser.getNumberOfSyntaxErrors() == 0;
    if (whole || !predictions.stop_guessing()) return tree;
  } catch (const antlr4::ParseCancellationException&) {
    if (!predictions.stop_guessing()) throw;
  }
  parser.reset();
  return start();
}

}  // namespace

LineChoiceWords ScanLineWords::get(antlr4::Parser* parser) {
  using P = Micro;
  const auto& vocabulary = parser->getVocabulary();
  const auto literal = [&vocabulary](std::string_view text) { return literal_token_type(vocabulary, text); };
  // the keywords a block opened at the start of a statement begins with
  const std::vector<std::size_t> block_openers = {P::IF, P::UNLESS, P::UNTIL, P::WHILE, P::FOR, P::DO, P::CASE, P::BEGIN};
  return {.rules = {P::RuleGlobal_expression, P::RuleExpression},
          .anything_rule = P::RuleAnything,
          // statements after a line end or ";", definitions, classes, modules, tests, variables
          // assigned at the top, and the words `anything` never takes
          .beginners = {P::CRLF, P::SEMICOLON, P::DEF, P::CLASS, P::MODULE, P::DESCRIBE, P::CONTEXT, P::IT,
                        P::ID_GLOBAL, literal("'@@'"), P::END},
          .run_enders = {P::DO, P::BEGIN, P::CASE, P::IF, P::UNLESS, P::WHILE, P::UNTIL, P::FOR},
          .line_end = P::CRLF,
          // `until` is no modifier here (`Thread.pass until t.stop?` passes it over) and opens a
          // block after a value taker alone (`x = until done`)
          .value_enders = {P::UNTIL},
          // every run but begin_block_statement's stops at an `end`
          // (`def io.tty?; true; end if tty`: `true` begins no modifier), a `def` and a `module`
          .run_close = P::END,
          .spanning = literal("'Fiber.new'"),
          .spanning_after = P::EQUAL,
          .spanning_before = P::DO,
          // `class Foo`, with no keyword after it on its line that ends a leading run before the
          // line's first `end`, nor a `begin` anywhere after it: every run of a lower construct
          // stops at an `end` (a one-line class whose body holds a method with a modifier)
          .guesses = {{.token = P::CLASS, .next = {P::ID, literal("':'")}, .alone_on_line = true,
                       .opens = P::RuleClass_declaration, .enders_before = P::END},
                      // `class << self`, with no keyword after it on its line that ends a leading
                      // run before the line's first `end`: no run of a lower construct passes an
                      // `end` but that of `begin_block_statement`, so a `do` or modifier after it
                      // (`class << o; self; end.class_eval do`) begins a construct of its own
                      // there, and only a `begin` anywhere on the line is left to the engine
                      {.token = P::CLASS, .next = {literal("'<<'")}, .alone_on_line = true,
                       .opens = P::RuleSingleton_class_declaration, .enders_before = P::END},
                      {.token = P::CRLF, .next = block_openers, .alone_on_line = false, .opens = P::RuleBlock_statement}},
          .statement = P::RuleBlock_statement,
          // the run before a block handed to a call is a lazy `+` loop right before its `do`
          // (`parts.map do |part|`): at the `do` the engine reads on into the block, building
          // prediction states for each token, until the reading that takes the `do` into the
          // run finds no other `do` on the line
          .leading_runs = {{.keyword = P::DO, .opens = P::RuleDo_block_statement, .no_opener_after = false,
                            .lazy_run = true, .tail = 0},
                           {.keyword = P::IF, .opens = P::RuleIf_single_line_statement, .no_opener_after = true,
                            .lazy_run = true},
                           {.keyword = P::UNLESS, .opens = P::RuleUnless_single_line_statement,
                            .no_opener_after = true, .lazy_run = true},
                           {.keyword = P::WHILE, .opens = P::RuleWhile_single_line_statement, .no_opener_after = true,
                            .lazy_run = true}},
          // the words no leading run of a statement passes
          .run_stops = {P::DO, P::BEGIN, P::CASE, P::IF, P::UNLESS, P::WHILE, P::UNTIL, P::FOR, P::END, P::DEF,
                        P::MODULE, P::SEMICOLON},
          // after these a keyword opens a block whose value is taken (after "|" only an `if` or
          // `unless`: a guess passed over for a loop there is the engine's choice all the same)
          .value_takers = {P::EQUAL, literal("'+'"), literal("'<<'"), literal("'|'"), P::LEFT_RBRACKET,
                           P::LOGICAL_OPERATORS, literal("':'"), literal("'>'")},
          .line_opener = P::BEGIN,
          .lazy_line_rules = {P::RuleIf_single_line_statement, P::RuleUnless_single_line_statement,
                              P::RuleWhile_single_line_statement},
          // a one-line method's expression, on its first line and on the lines it runs on to
          .greedy_line_rules = {P::RuleEndless_expression, P::RuleEndless_expression_line},
          // `DEF function_name function_definition_params`, the second alternative of the header
          .definition = {.keyword = P::DEF, .names = {P::ID, P::ID_FUNCTION}, .open = P::LEFT_RBRACKET,
                         .close = P::RIGHT_RBRACKET, .equal = P::EQUAL, .opens = P::RuleFunction_definition,
                         .header = P::RuleFunction_definition_header, .header_alt = 2,
                         .name_after = P::DOT_NAME, .receivers = {P::SELF, P::ID},
                         .on_object = P::RuleSingleton_definition, .receiver_dot = P::DOT,
                         .operator_starts = {P::EQUAL, literal("'<'"), literal("'<<'"), literal("'>'"), literal("'+'"),
                                             literal("'-'"), literal("'!'"), literal("'~'"), P::STAR, literal("'**'"),
                                             literal("'%'"), literal("'/'"), literal("'&'"), literal("'|'"),
                                             literal("'^'"), literal("'`'"), P::LEFT_SBRACKET}},
          .close = {.keyword = P::END, .guarded = P::RuleEnd_with_guard, .guards = {P::IF, P::UNLESS, P::WHILE}},
          // `grep: nil` or `grep, x`; `*args, x`; `limit: nil)`; `class Ls < Nop`, `module IRB`;
          // `class T < Test::Unit::TestCase`, whose name goes on at each "::" (each read on to the
          // name's end without it); a parameter's default and its parts (`type = :bm`, `ratio = 0.31`)
          .two_token_rules = {P::RuleFunction_definition_param_id, P::RuleVar_args, P::RuleKeyword_args,
                              P::RuleClass_header, P::RuleModule_block_statement, P::RuleClass_name,
                              P::RuleSingle_param, P::RuleFunction_definition_param_default_val},
          // `crlf ( WHILE | UNTIL | FOR ) loop_condition DO ...`, the first alternative; the
          // third, `crlf ( IF | ... | FOR ) expression* ...`, without `do`; the second needs a `begin`
          .loop = {.rule = P::RuleBlock_statement,
                   .alt = 1,
                   .block_alt = 3,
                   .not_block_next = P::BEGIN,
                   .starts = {P::CRLF, P::SEMICOLON},
                   .keywords = {P::WHILE, P::UNTIL, P::FOR},
                   .stops = {P::END, P::DEF, P::IF, P::UNLESS, P::WHILE, P::FOR, P::CASE, P::BEGIN, P::MODULE},
                   .continuation = P::LOGICAL_OPERATORS,
                   .opener = P::DO,
                   // `@result = begin; if html? then t else u end; end`
                   .block_keywords = {P::IF, P::UNLESS, P::DO, P::CASE, P::BEGIN}},
          // the words `anything` leaves out, and those that begin a class, a singleton class or
          // a test (`until` opens a block at a statement's start)
          .passed_body = {.holders = {P::END, P::DEF, P::IF, P::UNLESS, P::WHILE, P::UNTIL, P::FOR, P::DO, P::CASE,
                                      P::BEGIN, P::MODULE, P::CLASS, P::DESCRIBE, P::CONTEXT, P::IT},
                          .close = P::END,
                          .literal = P::LITERAL,
                          .name = P::ID,
                          // a variable assigned at the top, a fiber made (`f =` / `Fiber.new do`)
                          .top_holders = {P::ID_GLOBAL, literal("'@@'"), literal("'Fiber.new'")},
                          .spanning = literal("'Fiber.new'")}};
}

LineChoiceWords NestingLineWords::get(antlr4::Parser* parser) {
  using P = generated::RubyNestedComplexityParser;
  const auto& vocabulary = parser->getVocabulary();
  const auto literal = [&vocabulary](std::string_view text) { return literal_token_type(vocabulary, text); };
  return {.rules = {P::RuleExpression},
          .anything_rule = P::RuleAnything,
          .beginners = {P::CRLF, P::DEF, P::CLASS, P::MODULE, P::DESCRIBE, P::CONTEXT, P::IT, P::END, P::ELSEIF},
          .run_enders = {P::DO, P::BEGIN, P::CASE, P::IF, P::UNLESS, P::WHILE, P::UNTIL, P::FOR},
          .line_end = P::CRLF,
          // every run but begin_block_statement's stops at an `end`, a `def` and a `module`
          .run_close = P::END,
          .plain_line_end = true,
          .block_starts = {P::IF, P::ELSEIF, P::UNLESS, P::UNTIL, P::WHILE, P::FOR, P::DO, P::CASE, P::BEGIN},
          // A `def` opens its definition wherever no lower construct can begin with it, which
          // the grammar's tables tell (no run of a statement passes a `def`): passed over, its
          // `end` would close the block around it (`class C; def initialize(v) @v = v end; end`),
          // which the engine reads on to the end of the text to rule out.
          .guesses = {{.token = P::DEF, .next = {}, .alone_on_line = false, .opens = P::RuleDefinition_block,
                       .lowest_first = true}},
          // `items.each do |i|`: every lower construct begins with a line end or a word of its own
          .statement = P::RuleComplexity_block,
          .leading_runs = {{.keyword = P::DO, .opens = P::RuleDo_block_statement, .no_opener_after = false,
                            .after_value_taker = true}},
          .run_stops = {P::DO, P::BEGIN, P::CASE, P::IF, P::UNLESS, P::WHILE, P::UNTIL, P::FOR, P::END, P::DEF,
                        P::MODULE, P::SEMICOLON},
          .value_takers = {P::EQUAL, literal("'<<'"), literal("'+'"), P::LEFT_RBRACKET, P::LOGICAL_OPERATORS,
                           P::VALUE_MARK},
          .line_opener = P::BEGIN,
          // `x if (n==4)..(n==5)`: the condition's loop, and what stops it or opens a block in it
          .greedy_line_rules = {P::RuleSingle_line_condition},
          .line_stops = {P::END, P::THEN, P::SEMICOLON, P::DO, P::CLASS, P::DEF},
          .line_blocks = {P::DO, P::THEN}};
}

Micro::ProgContext* RubyScanParser::scanned_prog() {
  if (predictions().getPredictionMode() != antlr4::atn::PredictionMode::SLL) return prog();
  return guessing_fast_stage(*this, predictions(), [this] { return prog(); });
}

generated::RubyNestedComplexityParser::MethodContext* RubyNestingParser::nested_method() {
  // The recovering stage enters in full-context mode (its predictions then turn it back to the
  // fast one) and takes no guess: it would not fail on a wrong one.
  if (predictions().getPredictionMode() != antlr4::atn::PredictionMode::SLL) {
    predictions().stop_guessing();
    return method();
  }
  return guessing_fast_stage(*this, predictions(), [this] { return method(); });
}

std::shared_ptr<antlr4::ANTLRErrorStrategy> RubyScanParser::full_context_strategy() {
  return std::make_shared<FastRestStrategy<Micro, decltype(parse_prog)>>(parse_prog);
}

}  // namespace hotspots_lumora::languages::ruby
