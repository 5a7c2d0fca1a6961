#pragma once
// For the tests of grammars whose fast stage passes over balanced blocks: a parse listener that
// makes a parser read every token as its grammar does, the count of passed runs in a tree, and
// what a scan's listener or an argument extractor made of a tree, to set a passing parse beside
// a reading one.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <antlr4-runtime.h>

#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/prediction/balanced_blocks.hpp"
#include "hotspots_lumora/languages/front_end/function_definition.hpp"
#include "hotspots_lumora/languages/front_end/listener_text.hpp"
#include "hotspots_lumora/languages/prediction/unmatched_openers.hpp"
#include "hotspots_lumora/languages/front_end/rule_children.hpp"

namespace vx_test {

// Hears nothing; only there so that the parser reads every token as the grammar does.
class SilentParseListener : public antlr4::tree::ParseTreeListener {
 public:
  void visitTerminal(antlr4::tree::TerminalNode*) override {}
  void visitErrorNode(antlr4::tree::ErrorNode*) override {}
  void enterEveryRule(antlr4::ParserRuleContext*) override {}
  void exitEveryRule(antlr4::ParserRuleContext*) override {}
};

inline std::size_t passed_runs(antlr4::tree::ParseTree* root) {
  namespace hl = hotspots_lumora::languages;
  std::size_t n = 0;
  std::vector<antlr4::tree::ParseTree*> stack{root};
  while (!stack.empty()) {
    auto* node = stack.back();
    stack.pop_back();
    if (hl::is_terminal(node)) {
      n += hl::is_passed_tokens(static_cast<antlr4::tree::TerminalNode*>(node)->getSymbol()) ? 1 : 0;
      continue;
    }
    for (auto* child : node->children) stack.push_back(child);
  }
  return n;
}

// The listener's functions after a walk of `root`: each one's name, lines, columns, kind, body
// and the arguments it carries (a listener told of no syntax error, where it hears of them);
// then, for a cohesion listener, the fields it found.
template <class Listener>
std::vector<std::string> functions_read(antlr4::ParserRuleContext* root) {
  Listener listener;
  if constexpr (requires { listener.note_syntax_errors(0); }) listener.note_syntax_errors(0);
  hotspots_lumora::languages::walk_rules(listener, root);
  std::vector<std::string> out;
  for (const auto& f : listener.getFunctions()) {
    std::string line = f.name + " " + std::to_string(f.startLine) + ":" + std::to_string(f.startColumn) + "-" +
                       std::to_string(f.endLine) + ":" + std::to_string(f.endColumn) + " " +
                       std::to_string(static_cast<int>(f.typeOfFunction)) + " [" + f.body + "]";
    if (f.scannedArguments != nullptr) {
      for (const auto& a : *f.scannedArguments) line += " " + a.typeName() + "/" + a.getArgumentName();
    } else {
      line += " -";
    }
    out.push_back(line);
  }
  if constexpr (requires { listener.getFields(); }) {
    for (const auto& field : listener.getFields()) {
      out.push_back("field " + field.name + " " + std::to_string(static_cast<int>(field.origin)));
    }
  }
  return out;
}

// A text's fast stage with a scan's lexer and parser, passing over bodies or, with a parse
// listener attached, reading every token as the grammar does. Given `reading`, as a parse runs
// it: the pre-pass closing the openers it cannot afford first, and `reading(parser)` called
// where it reads every token (to turn a language's own prediction help off as well).
template <class Lexer, class Parser>
struct FastScan {
  template <class Start>
  FastScan(const std::string& text, bool pass, Start start) : chars(text), lexer(&chars), tokens(&lexer), parser(&tokens) {
    parser.removeErrorListeners();
    if (!pass) parser.addParseListener(&silent);
    root = hotspots_lumora::languages::fast_parse_tree(parser, start);
  }
  template <class Start, class Reading>
  FastScan(const std::string& text, bool pass, Start start, Reading reading)
      : chars(text), lexer(&chars), tokens(&lexer), parser(&tokens) {
    parser.removeErrorListeners();
    tokens.fill();
    hotspots_lumora::languages::close_unaffordable_openers(tokens, chars.text());
    if (!pass) {
      parser.addParseListener(&silent);
      reading(parser);
    }
    root = hotspots_lumora::languages::fast_parse_tree(parser, start);
  }
  hotspots_lumora::languages::LenientInputStream chars;
  Lexer lexer;
  hotspots_lumora::languages::ParseTokenStream tokens;
  Parser parser;
  SilentParseListener silent;
  antlr4::ParserRuleContext* root = nullptr;
};

// A text's fast stage passing over bodies beside the one reading them token by token: whether
// both parsed, their passed runs, and the functions the scan's listener read from each tree.
struct PassingBesideReading {
  bool parsed = false;
  std::size_t runs_passed = 0;
  std::size_t runs_read = 0;
  std::vector<std::string> passing;
  std::vector<std::string> reading;
};

// The same with what `read` makes of each tree.
template <class Lexer, class Parser, class Start, class Read>
PassingBesideReading passing_beside_reading_with(const std::string& text, Start start, Read read) {
  FastScan<Lexer, Parser> passing(text, true, start);
  FastScan<Lexer, Parser> reading(text, false, start);
  PassingBesideReading out;
  out.parsed = passing.root != nullptr && reading.root != nullptr;
  if (!out.parsed) return out;
  out.runs_passed = passed_runs(passing.root);
  out.runs_read = passed_runs(reading.root);
  out.passing = read(passing.root);
  out.reading = read(reading.root);
  return out;
}

template <class Listener, class Lexer, class Parser, class Start>
PassingBesideReading passing_beside_reading(const std::string& text, Start start) {
  return passing_beside_reading_with<Lexer, Parser>(text, start, functions_read<Listener>);
}

// What sets a passing parse apart from the reading one: nothing ("") where both parsed, the
// reading passed no run, both read the same and the passing passed some run exactly where
// `passes` says; else the first of those that fails, with the two readings where they differ.
inline std::string passing_apart_from_reading(const PassingBesideReading& r, bool passes = true) {
  if (!r.parsed) return "a fast stage gave no tree";
  if (r.runs_read != 0) return "the reading passed " + std::to_string(r.runs_read) + " runs";
  if (r.passing != r.reading) {
    std::string out = "passing read:";
    for (const auto& line : r.passing) out += "\n  " + line;
    out += "\nreading read:";
    for (const auto& line : r.reading) out += "\n  " + line;
    return out;
  }
  if ((r.runs_passed > 0) != passes) return "the passing passed " + std::to_string(r.runs_passed) + " runs";
  return "";
}

// The type names an argument extractor read after a walk of `root`, in order.
template <class Extractor>
std::vector<std::string> arguments_read(antlr4::ParserRuleContext* root) {
  Extractor extractor;
  hotspots_lumora::languages::walk_rules(extractor, root);
  std::vector<std::string> out;
  for (const auto& a : extractor.arguments()) out.push_back(a.typeName());
  return out;
}

// An argument parse passing over bodies beside the one reading them: the arguments of each.
template <class Extractor, class Lexer, class Parser, class Start>
PassingBesideReading arguments_passing_beside_reading(const std::string& text, Start start) {
  return passing_beside_reading_with<Lexer, Parser>(text, start, arguments_read<Extractor>);
}

// One text of a table of cases, and whether some body or block in it is passed over.
struct PassedCase {
  const char* what;
  std::string text;
  bool passes;
};

// Empty where the fast stage passing over bodies and the one reading them both parse `text`,
// the reading passes over nothing, the passing one passes over some block exactly where
// `passes` says so, and each of the listeners reads the same functions from both trees; else
// the first difference found.
template <class Lexer, class Parser, class... Listeners, class Start>
std::string passing_unlike_reading(const std::string& text, bool passes, Start start) {
  std::string difference;
  const auto compare = [&](const PassingBesideReading& r) {
    if (difference.empty()) difference = passing_apart_from_reading(r, passes);
  };
  (compare(passing_beside_reading<Listeners, Lexer, Parser>(text, start)), ...);
  return difference;
}

}  // namespace vx_test
