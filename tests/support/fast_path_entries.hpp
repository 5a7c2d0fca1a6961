#pragma once

// The shapes most register entries take, and the canonical outcomes they compare: a lexer twin
// against its generated lexer, a nesting scan against its nesting grammar (the registered row
// answering as the grammar where the scan declines), a registered decision count against its
// complexity grammar, assertion runs against their grammar's, and a two-stage parse tree
// against the generated parser's.

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "hotspots_lumora/languages/measures/assertion_parsers.hpp"
#include "hotspots_lumora/languages/nestedcomplexity/nesting_scan.hpp"
#include "hotspots_lumora/languages/front_end/parsed_function.hpp"
#include "hotspots_lumora/languages/front_end/parser.hpp"
#include "hotspots_lumora/languages/lexing/word_table.hpp"
#include "hotspots_lumora/recommendations/code_complexity.hpp"
#include "hotspots_lumora/recommendations/code_extraction.hpp"
#include "hotspots_lumora/recommendations/cohesion.hpp"
#include "hotspots_lumora/recommendations/complexity/nested.hpp"
#include "support/fast_path_register.hpp"
#include "support/grammar_tokens.hpp"
#include "support/passed_runs.hpp"
#include "support/predicted_trees.hpp"
#include "support/token_outcomes.hpp"

namespace vx_test::fast_paths {

// The deepest nesting, then each block as loc/depth (@start line where kept), then each complex
// conditional as start-end:branches.
inline Outcome nesting_outcome(const hotspots_lumora::recommendations::complexity::NestingResult& r) {
  std::string out = "depth " + r.nested_complexity + "; shape";
  for (const auto& s : r.nesting_shape) {
    out += " " + std::to_string(s.loc) + "/" + std::to_string(s.depth);
    if (s.start_line) out += "@" + std::to_string(*s.start_line);
  }
  out += "; conditionals";
  for (const auto& c : r.complex_conditionals)
    out += " " + std::to_string(c.start_line) + "-" + std::to_string(c.end_line) + ":" + std::to_string(c.branches);
  return out;
}

// Each function as its record's JSON (name, lines, body and the flags), one a line.
inline Outcome functions_outcome(const hotspots_lumora::languages::ParsedFunctions& functions) {
  std::string out;
  for (const auto& fn : functions) {
    nlohmann::ordered_json j;
    to_json(j, fn);
    out += j.dump() + "\n";
  }
  return out;
}

// Each function's text of a file as the function measures read it (its lines before kept as line
// breaks): the texts a fixture gives a measure's entry besides itself.
inline std::vector<std::string> function_texts(const std::string& path, const std::string& text) {
  std::vector<std::string> out;
  const auto functions = hotspots_lumora::languages::parse_function_statistics(path, text);
  for (const auto& f : hotspots_lumora::recommendations::parsed_fn_to_newline_preserving(text, functions))
    out.push_back(f.body);
  return out;
}

// Each assertion group as its statements between brackets, one group a line.
inline Outcome groups_outcome(const hotspots_lumora::languages::AssertionGroups& groups) {
  std::string out;
  for (const auto& group : groups) {
    out += "[";
    for (const auto& statement : group) out += " <" + statement + ">";
    out += " ]\n";
  }
  return out;
}

// A rule tree with its syntax errors and whether the full-context pass ran.
inline Outcome tree_outcome(const TwoStageTree& tree) {
  return tree.tree + (tree.full_pass ? " (full-context pass)" : " (fast pass)");
}

// A tree outcome without its note of the stage that gave it.
inline std::string without_stage(const Outcome& outcome) {
  for (const std::string_view note : {" (fast pass)", " (full-context pass)"})
    if (outcome.ends_with(note)) return outcome.substr(0, outcome.size() - note.size());
  return outcome;
}

// Prediction help that must give the generated parser's tree in either stage (`agrees`).
inline std::string same_tree(const std::string&, const Outcome& fast, const Outcome& reference) {
  return without_stage(fast) == without_stage(reference) ? "" : "differs";
}

// Prediction help that must give the generated parser's tree from the first stage alone, where
// the engine may need its second.
inline std::string same_tree_in_the_fast_stage(const std::string&, const Outcome& fast, const Outcome& reference) {
  if (without_stage(fast) != without_stage(reference)) return "differs";
  return fast.ends_with(" (fast pass)") ? "" : "needed the full-context stage";
}

// The tokens of `text` from `Source` (type, span, line, column), then their texts.
template <class Source>
Outcome tokens_outcome(const std::string& text) {
  return show(source_tokens<Source>(text), true) + "\n" + token_texts<Source>(text);
}

// The tokens of `text` from a generated lexer as a parse reads them: runaway bracket nesting
// refused first (NestingTooDeep), as the parse's pre-pass and every hand-written twin refuse it.
template <class Generated>
Outcome parsed_tokens_outcome(const std::string& text) {
  hotspots_lumora::languages::LenientInputStream chars(text);
  Generated lexer(&chars);
  lexer.removeErrorListeners();
  antlr4::CommonTokenStream stream(&lexer);
  stream.fill();
  hotspots_lumora::languages::check_bracket_nesting(stream, chars);
  Outcome texts;
  for (const antlr4::Token* t : stream.getTokens()) texts += t->getText() + "\n";
  return show(lexed(stream.getTokens()), true) + "\n" + texts;
}

// Texts nested past the limit of every parse by each bracket, and one whose brackets close (or
// stand inside the language's literals: `closed`, repeated) as many times over.
inline std::vector<std::string> runaway_nesting_texts(const std::string& closed) {
  const int past = static_cast<int>(hotspots_lumora::languages::kMaxBracketNesting) + 1;
  return {repeated("{", past), repeated("(", past), repeated("[", past), repeated(closed, past)};
}

// A hand-written lexer held to the generated one, token for token.
template <class Twin, class Generated>
Entry lexer_twin(Entry e) {
  e.role = Role::lexer;
  e.fast = [](const std::string& text) -> std::optional<Outcome> {
    return outcome_of([&] { return tokens_outcome<Twin>(text); });
  };
  e.by_reference = [](const std::string& text) {
    return outcome_of([&] { return parsed_tokens_outcome<Generated>(text); });
  };
  e.stop_at_first_difference = true;
  return e;
}

// A twin held to its generated lexer twice: the tokens a parser reads through each, and each
// one's lexed alone for a measure (`openers` as it counts them: a text with openers the parse
// cannot afford has closers put in after them).
template <class Twin, class Generated, hotspots_lumora::languages::LexedOpeners openers>
Entry twin_lexed_alone(Entry e) {
  e.role = Role::lexer;
  e.fast = [](const std::string& text) -> std::optional<Outcome> {
    return outcome_of([&] {
      return tokens_outcome<Twin>(text) + "\n" +
             show(hotspots_lumora::languages::lex_tokens<Twin>(text, lexed, openers), true);
    });
  };
  e.by_reference = [](const std::string& text) {
    return outcome_of([&] {
      return tokens_outcome<Generated>(text) + "\n" +
             show(hotspots_lumora::languages::lex_tokens<Generated>(text, lexed, openers), true);
    });
  };
  e.stop_at_first_difference = true;
  return e;
}

// One hand-written lexer and the generated lexer it stands in for.
template <class TwinLexer, class GeneratedLexer>
struct TwinOf {
  using twin = TwinLexer;
  using generated = GeneratedLexer;
};

// Several hand-written lexers of one language, each held to its generated lexer on every text:
// one outcome, each pair's tokens after the other.
template <class... Pairs>
Entry lexer_twins(Entry e) {
  e.role = Role::lexer;
  e.fast = [](const std::string& text) -> std::optional<Outcome> {
    return outcome_of([&] { return (Outcome() + ... + (tokens_outcome<typename Pairs::twin>(text) + "\n")); });
  };
  e.by_reference = [](const std::string& text) {
    return outcome_of(
        [&] { return (Outcome() + ... + (parsed_tokens_outcome<typename Pairs::generated>(text) + "\n")); });
  };
  e.stop_at_first_difference = true;
  return e;
}

// How many tokens of the default channel a parse's token stream reads from `Lexer` (EOF among
// them), through its check of runaway nesting.
template <class Lexer>
Outcome stream_token_count(const std::string& text) {
  return outcome_of([&] {
    return std::to_string(hotspots_lumora::languages::lex_tokens<Lexer>(
               text,
               [](const std::vector<antlr4::Token*>& all) {
                 return std::count_if(all.begin(), all.end(), [](const antlr4::Token* t) {
                   return t->getChannel() == antlr4::Token::DEFAULT_CHANNEL;
                 });
               })) +
           " tokens";
  });
}

// Several twins of a language held to their generated lexers as a parse's token stream reads
// them: each pair refuses runaway nesting alike, or hands on as many tokens.
template <class... Pairs>
Entry lexer_twins_for_a_parse(Entry e) {
  e.role = Role::lexer;
  e.fast = [](const std::string& text) -> std::optional<Outcome> {
    return (Outcome() + ... + (stream_token_count<typename Pairs::twin>(text) + "\n"));
  };
  e.by_reference = [](const std::string& text) {
    return (Outcome() + ... + (stream_token_count<typename Pairs::generated>(text) + "\n"));
  };
  return e;
}

// A lexer entry whose two sides are written out by the language's file: `fast` and `reference`
// each give the whole outcome of a text.
template <class Fast, class Reference>
Entry lexer_outcomes(Entry e, Fast fast, Reference reference) {
  e.role = Role::lexer;
  e.fast = [fast](const std::string& text) -> std::optional<Outcome> {
    return outcome_of([&] { return fast(text); });
  };
  e.by_reference = [reference](const std::string& text) { return outcome_of([&] { return reference(text); }); };
  e.stop_at_first_difference = true;
  return e;
}

// A one-pass nesting scan (text to a result, or nothing where it declines) held to its nesting
// grammar's parse; the row registered under `extension` answers as the grammar on every text.
inline Entry nesting_scan(
    Entry e, std::optional<hotspots_lumora::recommendations::complexity::NestingResult> (*scan)(std::string_view),
    hotspots_lumora::recommendations::complexity::NestedComplexityParser grammar, std::string extension) {
  namespace cx = hotspots_lumora::recommendations::complexity;
  e.role = Role::nesting_scan;
  e.may_decline = true;
  e.fast = [scan](const std::string& text) -> std::optional<Outcome> {
    std::optional<cx::NestingResult> scanned;
    const Outcome failed = outcome_of([&] {
      scanned = scan(text);
      return Outcome();
    });
    if (!failed.empty()) return failed;
    if (!scanned) return std::nullopt;
    return nesting_outcome(*scanned);
  };
  e.by_reference = [grammar, extension](const std::string& text) {
    return outcome_of([&] { return nesting_outcome((*grammar)("Test" + extension, text)); });
  };
  e.by_row = [extension](const std::string& text) -> Outcome {
    const auto row = cx::nested_complexity_parser_for(extension);
    if (row == nullptr) return "no nesting row for " + extension;
    return outcome_of([&] { return nesting_outcome((*row)("Test" + extension, text)); });
  };
  if (e.fixture_extensions.empty()) e.fixture_extensions = {extension};
  return e;
}

// `Parser` with a parse listener of no effect: a BalancedBlockParser then reads every token of
// a block or a run of filler itself instead of passing over them, as the grammar is written.
template <class Parser, class Listener>
struct ReadingEveryToken : Parser {
  explicit ReadingEveryToken(antlr4::TokenStream* input) : Parser(input) { this->addParseListener(&listener); }
  Listener listener;
};

// The arguments an argument extractor reads from `text` in a parse by `Lexer` and `Parser`
// from `start`, type and name each.
template <class Lexer, class Parser, class Extractor, class Start>
Outcome arguments_read(const std::string& text, Start start, std::string_view path) {
  const auto parse = hotspots_lumora::languages::parser_spec<Lexer, Parser, Extractor>(start);
  return hotspots_lumora::languages::run_parse(
      parse,
      [](auto& extractor) {
        Outcome out;
        for (const auto& d : extractor.arguments()) out += d.typeName() + " " + d.getArgumentName() + "; ";
        return out;
      },
      path, text);
}

// The decisions the complexity row of `path`'s extension counts (its token scan), held to the
// complexity grammar's count.
inline Entry decision_count(Entry e, std::string path, std::function<int(const std::string&)> by_grammar) {
  namespace hr = hotspots_lumora::recommendations;
  e.role = Role::decision_tokens;
  e.fast = [path](const std::string& text) -> std::optional<Outcome> {
    const auto row = hr::complexity_parser_for(hotspots_lumora::languages::extension_of(path));
    if (row == nullptr) return "no complexity row for " + path;
    return outcome_of([&] { return std::to_string((*row)(path, text)); });
  };
  e.by_reference = [by_grammar](const std::string& text) {
    return outcome_of([&] { return std::to_string(by_grammar(text)); });
  };
  return e;
}

// The tokens one lexing gives a language's complexity and nesting measures (types and lines,
// EOF last) and the decisions the complexity row of `path`'s extension counts on them, held to
// the generated lexer's tokens as the nesting grammar's parse reads them (`reference_tokens`)
// and the decisions the complexity grammar takes in the text (`reference_decisions`, which is
// given those tokens too).
using MeasureTokens = std::vector<hotspots_lumora::languages::NestingToken>;

inline Outcome measure_tokens_outcome(const MeasureTokens& tokens, int decisions) {
  Outcome out;
  for (const auto& t : tokens) out += std::to_string(t.type) + ":" + std::to_string(t.line) + " ";
  return out + "\ndecisions " + std::to_string(decisions);
}

inline Entry measure_tokens(Entry e, std::string path, std::function<MeasureTokens(const std::string&)> fast_tokens,
                            std::function<MeasureTokens(const std::string&)> reference_tokens,
                            std::function<int(const std::string&, const MeasureTokens&)> reference_decisions) {
  namespace hr = hotspots_lumora::recommendations;
  e.role = Role::decision_tokens;
  e.fast = [path, fast_tokens](const std::string& text) -> std::optional<Outcome> {
    const auto row = hr::complexity_parser_for(hotspots_lumora::languages::extension_of(path));
    if (row == nullptr) return "no complexity row for " + path;
    return outcome_of([&] {
      const MeasureTokens tokens = fast_tokens(text);
      return measure_tokens_outcome(tokens, (*row)(path, text));
    });
  };
  e.by_reference = [reference_tokens, reference_decisions](const std::string& text) {
    return outcome_of([&] {
      const MeasureTokens tokens = reference_tokens(text);
      return measure_tokens_outcome(tokens, reference_decisions(text, tokens));
    });
  };
  return e;
}

// An assertion grammar's own parse over `Lexer`, from `Start` (its `singlefunctionscope` unless
// given): the reference of the language's assertion scan.
template <class Lexer, class Parser, class Listener, auto Start = &Parser::singlefunctionscope>
const hotspots_lumora::languages::AssertionParser* assertion_grammar() {
  static const auto grammar = hotspots_lumora::languages::make_assertion_parser(
      "assertion-grammar", hotspots_lumora::languages::parser_spec<Lexer, Parser, Listener>([](Parser& p) {
        return (p.*Start)();
      }));
  return &*grammar;
}

// A one-pass assertion scan held to its grammar's parse: the groups of a body at `path` from
// the assertion row of its extension (or from `fast`, where given), and from `grammar`.
inline Entry assertion_runs(
    Entry e, std::string path, const hotspots_lumora::languages::AssertionParser* (*grammar)(),
    std::function<hotspots_lumora::languages::AssertionGroups(std::string_view)> fast = {}) {
  namespace hl = hotspots_lumora::languages;
  e.role = Role::assertion_scan;
  e.fast = [path, fast](const std::string& text) -> std::optional<Outcome> {
    return outcome_of([&] {
      if (fast) return groups_outcome(fast(text));
      const auto* row = hl::find_assertion_parser(hl::extension_of(path));
      if (row == nullptr) return Outcome("no assertion row for " + path);
      return groups_outcome(row->parse(path, text));
    });
  };
  e.by_reference = [path, grammar](const std::string& text) {
    return outcome_of([&] { return groups_outcome(grammar()->parse(path, text)); });
  };
  return e;
}

// Prediction help held to the generated parser: a text's tree through the parser with the help
// (`predicted`) and through the generated parser (`generated`), both by the two-stage parse,
// the same rules, terminals and syntax errors, and the full-context pass run or not alike.
inline Entry prediction(Entry e, TwoStageTree (*predicted)(const std::string&),
                        TwoStageTree (*generated)(const std::string&)) {
  e.role = Role::prediction;
  e.fast = [predicted](const std::string& text) -> std::optional<Outcome> {
    return outcome_of([&] { return tree_outcome(predicted(text)); });
  };
  e.by_reference = [generated](const std::string& text) {
    return outcome_of([&] { return tree_outcome(generated(text)); });
  };
  return e;
}

// The name a generated lexer's vocabulary gives a token type: its symbolic name, else its literal.
template <class Lexer>
std::string token_type_name(std::size_t type) {
  static const Lexer lexer(nullptr);
  const auto& v = lexer.getVocabulary();
  const std::string name = v.getSymbolicName(type);
  return name.empty() ? v.getLiteralName(type) : name;
}

// The tokens that can begin `rule` of `Parser`'s grammar, by name, sorted.
template <class Lexer, class Parser>
std::vector<std::string> first_token_names(std::size_t rule) {
  hotspots_lumora::languages::LenientInputStream input("");
  Lexer lexer(&input);
  antlr4::CommonTokenStream tokens(&lexer);
  Parser parser(&tokens);
  const antlr4::atn::ATN& atn = parser.getATN();
  std::vector<std::string> names;
  for (const ssize_t type : atn.nextTokens(atn.ruleToStartState[rule]).toList()) {
    names.push_back(type < 0 ? "(empty)" : token_type_name<Lexer>(static_cast<std::size_t>(type)));
  }
  std::sort(names.begin(), names.end());
  return names;
}

// The tokens `rule` of `Parser`'s grammar names (the rules it calls too), by name, sorted,
// but for those of `shape` (names of tokens a pattern reads around its word: blanks, brackets).
template <class Lexer, class Parser>
std::vector<std::string> named_token_names(std::size_t rule, const std::vector<std::string>& shape) {
  hotspots_lumora::languages::LenientInputStream input("");
  Lexer lexer(&input);
  antlr4::CommonTokenStream tokens(&lexer);
  Parser parser(&tokens);
  const antlr4::atn::ATN& atn = parser.getATN();
  std::vector<antlr4::atn::ATNState*> pending{atn.ruleToStartState[rule]};
  std::vector<bool> seen(atn.states.size(), false);
  std::vector<std::string> names;
  while (!pending.empty()) {
    antlr4::atn::ATNState* state = pending.back();
    pending.pop_back();
    if (seen[state->stateNumber]) continue;
    seen[state->stateNumber] = true;
    // A rule's end leads back to its callers: the walk goes on from the follow states it pushed.
    if (state->getStateType() == antlr4::atn::ATNState::RULE_STOP) continue;
    for (const antlr4::atn::Transition* t : state->transitions) {
      if (t->getSerializationType() == antlr4::atn::Transition::RULE) {
        pending.push_back(static_cast<const antlr4::atn::RuleTransition*>(t)->followState);
      } else if (t->getSerializationType() == antlr4::atn::Transition::ATOM ||
                 t->getSerializationType() == antlr4::atn::Transition::SET) {
        for (const ssize_t type : t->label().toList()) {
          const std::string name = token_type_name<Lexer>(static_cast<std::size_t>(type));
          if (std::find(shape.begin(), shape.end(), name) == shape.end()) names.push_back(name);
        }
      }
      pending.push_back(t->target);
    }
  }
  std::sort(names.begin(), names.end());
  names.erase(std::unique(names.begin(), names.end()), names.end());
  return names;
}

// A language's table of words held to a grammar: each word, lexed alone by the grammar's
// generated lexer (`GrammarLexer`), is the token (the last of its text, for a word written in
// the context that types it) whose name the table's type has in the table's lexer (`TableLexer`, whose tokens the
// readers of the table read), and the words' types are the tokens that can begin `rule` in the grammar (`Parser`): the
// rule's decisions or constructs. The empty text stands for that set; every other pinned text is a word. Without a rule
// only the words are held; with `named_but`, the types are the tokens the rule names but for those (for rules whose
// patterns read blanks and brackets around their words).
template <class TableLexer, class GrammarLexer, class Parser>
Entry word_table(Entry e, std::span<const hotspots_lumora::languages::TableWord> words, std::optional<std::size_t> rule,
                 std::optional<std::vector<std::string>> named_but = std::nullopt) {
  std::vector<hotspots_lumora::languages::TableWord> table(words.begin(), words.end());
  e.role = Role::lexer;
  if (rule) e.pinned.insert(e.pinned.begin(), "");
  for (const auto& w : table) e.pinned.emplace_back(w.text);
  // Any other text is no word of the table: declined.
  e.may_decline = true;
  e.fast = [table, whole = rule.has_value()](const std::string& text) -> std::optional<Outcome> {
    std::vector<std::string> names;
    for (const auto& w : table) {
      if ((text.empty() && whole) || w.text == text) names.push_back(token_type_name<TableLexer>(w.type));
    }
    if (names.empty()) return std::nullopt;
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    Outcome out;
    for (const auto& n : names) out += n + " ";
    return out;
  };
  e.by_reference = [rule, named_but](const std::string& text) {
    if (!text.empty()) {
      // A word written in the context that gives it its type ("a ?") is its text's last token.
      const std::string names = vx_test::token_names_of<GrammarLexer>(text);
      return names.substr(names.rfind(' ') + 1) + " ";
    }
    Outcome out;
    for (const auto& n : named_but ? named_token_names<GrammarLexer, Parser>(*rule, *named_but)
                                   : first_token_names<GrammarLexer, Parser>(*rule))
      out += n + " ";
    return out;
  };
  return e;
}

}  // namespace vx_test::fast_paths

namespace vx_test::fast_paths {

// An entry whose two sides are written out by the language's file, of any role: `fast` and
// `reference` each give the whole outcome of a text, a failure as "throws <kind>".
template <class Fast, class Reference>
Entry outcomes(Entry e, Role role, Fast fast, Reference reference) {
  e.role = role;
  e.fast = [fast](const std::string& text) -> std::optional<Outcome> { return outcome_of([&] { return fast(text); }); };
  e.by_reference = [reference](const std::string& text) { return outcome_of([&] { return reference(text); }); };
  return e;
}

}  // namespace vx_test::fast_paths
