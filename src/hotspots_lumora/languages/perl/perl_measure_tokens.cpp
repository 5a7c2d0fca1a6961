#include "hotspots_lumora/languages/perl/perl_measure_tokens.hpp"

#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include "PerlComplexityLexer.h"
#include "PerlLexer.h"
#include "PerlNestedComplexityLexer.h"
#include "hotspots_lumora/languages/antlr.hpp"
#include "hotspots_lumora/languages/perl/perl_nested_complexity_counter.hpp"
#include "hotspots_lumora/languages/perl/perl_parsers.hpp"
#include "hotspots_lumora/languages/shared_tree.hpp"

namespace hotspots_lumora::languages {

namespace {

using Tokens = std::vector<LexedToken>;
using SharedTokens = std::shared_ptr<const Tokens>;

// A lexing with the measures still to read it.
struct Lexing {
  SharedTokens tokens;
  int readers = 0;
};

struct MeasureTokensTag {};
// Room for a large file's tokens and those of the function being measured.
using KeptLexings = KeptReadings<MeasureTokensTag, Lexing, std::size_t{1} << 18>;

void keep(std::string_view text, Lexing lexing) {
  const std::size_t weight = lexing.tokens->size();
  KeptLexings::keep(text, std::move(lexing), weight);
}

LexedToken lexed(const antlr4::Token& token) {
  return {token.getType(), token.getStartIndex(), token.getStopIndex(), static_cast<int>(token.getLine()),
          token.getCharPositionInLine()};
}

bool is_word(std::string_view text) {
  if (text.empty()) return false;
  for (const char c : text) {
    if (!(c == '_' || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) return false;
  }
  return !(text.front() >= '0' && text.front() <= '9');
}

// The type `to` gives the characters of each token type of `from`: the rule of the same name,
// the literal token of the same text, else the shared rule those characters match (ID for a
// word, ANY_CHAR for a sign).
template <class To>
std::vector<std::size_t> type_map(const antlr4::dfa::Vocabulary& from, const antlr4::dfa::Vocabulary& to) {
  std::vector<std::size_t> map(from.getMaxTokenType() + 1, 0);
  for (std::size_t t = 1; t <= from.getMaxTokenType(); ++t) {
    const std::string name = from.getSymbolicName(t);
    if (!name.empty() && name.rfind("T__", 0) != 0) {
      for (std::size_t u = 1; u <= to.getMaxTokenType(); ++u) {
        if (to.getSymbolicName(u) == name) map[t] = u;
      }
      if (map[t] == 0) throw std::logic_error("Perl lexers disagree on token " + name);
      continue;
    }
    const std::string literal = from.getLiteralName(t);
    if (const std::size_t u = literal_token_type(to, literal); u != 0) {
      map[t] = u;
    } else {
      map[t] = is_word(std::string_view(literal).substr(1, literal.size() - 2)) ? To::ID : To::ANY_CHAR;
    }
  }
  return map;
}

template <class Lexer>
const antlr4::dfa::Vocabulary& vocabulary_of() {
  static antlr4::ANTLRInputStream empty("");
  static Lexer lexer(&empty);
  return lexer.getVocabulary();
}

template <class To>
const std::vector<std::size_t>& scan_to() {
  static const std::vector<std::size_t> map = type_map<To>(vocabulary_of<generated::PerlLexer>(), vocabulary_of<To>());
  return map;
}

template <class To>
std::size_t mapped(std::size_t scan_type) {
  const auto& map = scan_to<To>();
  return scan_type < map.size() ? map[scan_type] : scan_type;
}

// Whether the complexity measure lexes `text` when asked about it (it answers a text holding
// no decision word without lexing).
bool complexity_will_lex(std::string_view text) {
  for (const std::string_view word : perl_decision_words()) {
    if (text.find(word) != std::string_view::npos) return true;
  }
  return !bracket_nesting_within(text);
}

// The whole text's tokens the scan's lexer made last on this thread.
std::optional<Tokens>& scanned_tokens() {
  thread_local std::optional<Tokens> tokens;
  return tokens;
}

// The tokens the next nesting parse on this thread reads instead of lexing.
const Tokens*& tokens_for_nesting() {
  thread_local const Tokens* tokens = nullptr;
  return tokens;
}

// The nesting grammar's lexer, handing on the tokens given for the parse (renamed to its
// types) instead of lexing, where some are given.
class PerlNestingTokenLexer : public PerlNestedComplexityTextLexer {
 public:
  using PerlNestedComplexityTextLexer::PerlNestedComplexityTextLexer;

  std::unique_ptr<antlr4::Token> nextToken() override {
    if (!started_) {
      started_ = true;
      given_ = std::exchange(tokens_for_nesting(), nullptr);
    }
    if (given_ == nullptr) return PerlNestedComplexityTextLexer::nextToken();
    // Past the end the stream asks again only for EOF, as a lexer gives it.
    const LexedToken& t = (*given_)[next_ < given_->size() ? next_++ : given_->size() - 1];
    const std::size_t type =
        t.type == antlr4::Token::EOF ? antlr4::Token::EOF : mapped<generated::PerlNestedComplexityLexer>(t.type);
    return std::unique_ptr<antlr4::Token>(_factory->create({this, _input}, type, "", antlr4::Token::DEFAULT_CHANNEL,
                                                           t.start, t.stop, static_cast<std::size_t>(t.line),
                                                           t.column));
  }

 private:
  bool started_ = false;
  const Tokens* given_ = nullptr;
  std::size_t next_ = 0;
};

}  // namespace

const std::vector<std::string_view>& perl_decision_words() {
  // "foreach" holds "for", "elsif" holds "if".
  static const std::vector<std::string_view> words = {"for", "while", "until", "goto", "if", "else",
                                                      "unless", "case", "and", "&&", "or", "||"};
  return words;
}

std::size_t perl_complexity_type(std::size_t scan_type) {
  return scan_type == antlr4::Token::EOF ? scan_type : mapped<generated::PerlComplexityLexer>(scan_type);
}

std::size_t perl_nesting_type(std::size_t scan_type) {
  return scan_type == antlr4::Token::EOF ? scan_type : mapped<generated::PerlNestedComplexityLexer>(scan_type);
}

std::vector<LexedToken> perl_scan_tokens_of(std::string_view text) {
  return lex_tokens<PerlTextLexer>(text, [](const std::vector<antlr4::Token*>& all) {
    Tokens tokens;
    tokens.reserve(all.size());
    for (const antlr4::Token* token : all) tokens.push_back(lexed(*token));
    return tokens;
  });
}

SharedTokens perl_measure_tokens(std::string_view text, bool keep_for_nesting) {
  if (std::optional<Lexing> kept = KeptLexings::take(text)) {
    SharedTokens tokens = kept->tokens;
    if (--kept->readers > 0) keep(text, std::move(*kept));
    return tokens;
  }
  auto tokens = std::make_shared<const Tokens>(perl_scan_tokens_of(text));
  if (keep_for_nesting) keep(text, Lexing{tokens, 1});
  return tokens;
}

std::unique_ptr<antlr4::Token> PerlScanTextLexer::nextToken() {
  std::unique_ptr<antlr4::Token> token = PerlTextLexer::nextToken();
  if (done_) return token;  // a stream asking again past EOF
  if (lexed_.empty()) lexed_.reserve(_input->size() / 4 + 16);
  lexed_.push_back(lexed(*token));
  if (token->getType() == antlr4::Token::EOF) {
    done_ = true;
    scanned_tokens() = std::move(lexed_);
  }
  return token;
}

ParseFunctionPtr keeping_perl_tokens(ParseFunctionPtr scan) {
  return std::make_shared<const ParseFunction>(ParseFunction{
      scan->id,
      [scan](std::string_view path, std::string_view text, ParseTimings* timings) {
        scanned_tokens().reset();
        ParsedFunctions functions = scan->parse(path, text, timings);
        if (std::optional<Tokens>& tokens = scanned_tokens()) {
          keep(text, Lexing{std::make_shared<const Tokens>(std::move(*tokens)), complexity_will_lex(text) ? 2 : 1});
          tokens.reset();
        }
        return functions;
      },
      scan->member_rescan});
}

recommendations::complexity::NestedComplexityParser perl_nesting_over_measure_tokens(std::string id) {
  namespace cx = recommendations::complexity;
  auto grammar = cx::nested_parser_for<PerlNestingTokenLexer, PerlNestingParser, PerlNestedComplexityCounter>(id);
  return std::make_shared<const cx::MeasureParser<cx::NestingResult>>(cx::MeasureParser<cx::NestingResult>{
      std::move(id), [grammar = std::move(grammar)](std::string_view path, std::string_view text) {
        const SharedTokens tokens = perl_measure_tokens(text, false);
        tokens_for_nesting() = tokens.get();
        struct Clear {
          ~Clear() { tokens_for_nesting() = nullptr; }
        } clear;
        return (*grammar)(path, text);
      }});
}

}  // namespace hotspots_lumora::languages
