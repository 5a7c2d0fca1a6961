#include "hotspots_lumora/languages/perl/perl_measure_tokens.hpp"

#include <algorithm>
#include <optional>
#include <iterator>
#include <string>
#include <utility>

#include "PerlComplexityLexer.h"
#include "PerlLexer.h"
#include "PerlNestedComplexityLexer.h"
#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/lexing/word_table.hpp"
#include "hotspots_lumora/languages/nestedcomplexity/nesting_scan.hpp"
#include "hotspots_lumora/languages/perl/perl_lexer.hpp"
#include "hotspots_lumora/languages/perl/perl_listeners.hpp"
#include "hotspots_lumora/languages/perl/perl_nesting_scan.hpp"
#include "hotspots_lumora/languages/perl/perl_predictions.hpp"
#include "hotspots_lumora/languages/perl/perl_words.hpp"
#include "hotspots_lumora/languages/scans/shared_tree.hpp"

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
constexpr std::size_t kKeptTokens = std::size_t{1} << 18;
using KeptLexings = KeptReadings<MeasureTokensTag, Lexing, kKeptTokens>;

void keep(const TextKey& key, Lexing lexing) {
  const std::size_t weight = lexing.tokens->size();
  KeptLexings::keep(key, std::move(lexing), weight);
}

// The types of the rules the three lexers share, by name: each lexer numbers them after the
// literal tokens its own grammar names. Spelled out rather than read from the lexers'
// vocabularies, whose lexers would deserialize their ATNs (a tenth of a one-shot review) only
// to be asked for names.
#define VX_PERL_SHARED_RULES(X)                                                                                  \
  X(LITERAL) X(SINGLE_LITERAL) X(BACK_QUOTED) X(ESCAPED_CURLY) X(LITERAL_CHAR) X(SUB) X(OUR) X(LeftParen)       \
  X(RightParen) X(LeftBrace) X(RightBrace) X(FOR) X(FOREACH) X(DO) X(WHILE) X(UNTIL) X(IF) X(ELSE) X(ELSIF)      \
  X(UNLESS) X(GOTO) X(SWITCH) X(CASE) X(RETURN) X(OPERATORS) X(ASSIGN) X(ALL_ARGS_ALIAS) X(ONE_ARG_ALIAS)       \
  X(REGEX_COMMENT) X(ESCAPED_COMMENT_TOKEN) X(NON_COMMENT_TOKEN) X(BlockComment) X(LineComment) X(Whitespace)   \
  X(LAST_INDEX_IN_ARRAY) X(NEWLINE) X(ID) X(ANY_CHAR) X(QUALIFIED_ID) X(COLON)

// The types a lexer gives the characters of the scan grammar's literal tokens '%', '@', '$',
// ';', ',' and 'my': its own literal token where its grammar names one, else the shared rule
// those characters match (ID for a word, ANY_CHAR for a sign).
template <class To>
struct ScanLiterals;

template <>
struct ScanLiterals<generated::PerlComplexityLexer> {
  using L = generated::PerlComplexityLexer;
  static constexpr std::size_t types[] = {L::ANY_CHAR, L::ANY_CHAR, L::ANY_CHAR, L::ANY_CHAR, L::ANY_CHAR, L::ID};
};

// The nesting grammar names '%', '@', '$' and 'my', in that order.
template <>
struct ScanLiterals<generated::PerlNestedComplexityLexer> {
  using L = generated::PerlNestedComplexityLexer;
  static constexpr std::size_t types[] = {L::T__0, L::T__1, L::T__2, L::ANY_CHAR, L::ANY_CHAR, L::T__3};
};

// The type `To` gives the characters of each scan token type.
template <class To>
std::vector<std::size_t> scan_type_map() {
  using S = generated::PerlLexer;
  std::vector<std::size_t> map(S::COLON + 1, 0);
#define VX_PERL_RENAME(name) map[S::name] = To::name;
  VX_PERL_SHARED_RULES(VX_PERL_RENAME)
#undef VX_PERL_RENAME
  constexpr std::size_t scan_literals[] = {S::T__0, S::T__1, S::T__2, S::T__3, S::T__4, S::T__5};
  for (std::size_t i = 0; i < std::size(scan_literals); ++i) map[scan_literals[i]] = ScanLiterals<To>::types[i];
  return map;
}

#undef VX_PERL_SHARED_RULES

template <class To>
std::size_t mapped(std::size_t scan_type) {
  static const std::vector<std::size_t> map = scan_type_map<To>();
  return scan_type < map.size() ? map[scan_type] : scan_type;
}

// The whole text's tokens the scan's lexer made last on this thread.
std::optional<Tokens>& scanned_tokens() {
  thread_local std::optional<Tokens> tokens;
  return tokens;
}

// The scan's lexing of a whole text, kept for its measures as it is handed to the parser.
std::vector<LexedToken> lex_perl_scan_keeping(std::u32string_view chars) {
  std::vector<LexedToken> tokens = lex_perl_scan(chars);
  scanned_tokens() = tokens;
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
    const std::size_t type = perl_nesting_type(t.type);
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
  using W = perl::Words<generated::PerlLexer>;
  return kept_word_views([] { return texts_any_of_them_holds(W::decisions, {W::keywords, W::operators}); });
}

std::size_t perl_complexity_type(std::size_t scan_type) {
  return scan_type == antlr4::Token::EOF ? scan_type : mapped<generated::PerlComplexityLexer>(scan_type);
}

std::size_t perl_nesting_type(std::size_t scan_type) {
  return scan_type == antlr4::Token::EOF ? scan_type : mapped<generated::PerlNestedComplexityLexer>(scan_type);
}

std::vector<LexedToken> perl_scan_tokens_of(std::string_view text) { return lex_perl_scan(decode_utf8_lenient(text)); }

SharedTokens perl_measure_tokens(std::string_view text, bool keep_for_nesting) {
  const TextKey key = text_key(text);
  if (std::optional<Lexing> kept = KeptLexings::take(key)) {
    SharedTokens tokens = kept->tokens;
    if (--kept->readers > 0) keep(key, std::move(*kept));
    return tokens;
  }
  auto tokens = std::make_shared<const Tokens>(perl_scan_tokens_of(text));
  if (keep_for_nesting) keep(key, Lexing{tokens, 1});
  return tokens;
}

PerlScanLexer::PerlScanLexer(LenientInputStream* chars) : LexedTokenSource(chars, lex_perl_scan_keeping) {}

ParseFunctionPtr keeping_perl_tokens(ParseFunctionPtr scan) {
  return std::make_shared<const ParseFunction>(ParseFunction{
      scan->id,
      [scan](std::string_view path, std::string_view text, ParseTimings* timings) {
        scanned_tokens().reset();
        ParsedFunctions functions = scan->parse(path, text, timings);
        if (std::optional<Tokens>& lexing = scanned_tokens()) {
          auto tokens = std::make_shared<const Tokens>(std::move(*lexing));
          // The complexity measure lexes a text only where it holds a decision word or nests too deep.
          const bool lexes = holds_decision_word(text, perl_decision_words()) || !bracket_nesting_within(text);
          keep(text_key(text), Lexing{tokens, lexes ? 2 : 1});
          lexing.reset();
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
        if (auto scanned = scan_perl_nesting_tokens(*tokens)) return std::move(*scanned);
        tokens_for_nesting() = tokens.get();
        struct Clear {
          ~Clear() { tokens_for_nesting() = nullptr; }
        } clear;
        return (*grammar)(path, text);
      }});
}

}  // namespace hotspots_lumora::languages
