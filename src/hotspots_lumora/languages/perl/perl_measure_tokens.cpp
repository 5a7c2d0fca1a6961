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
#include "hotspots_lumora/languages/perl/perl_lexer.hpp"
#include "hotspots_lumora/languages/perl/perl_nested_complexity_counter.hpp"
#include "hotspots_lumora/languages/perl/perl_nesting_scan.hpp"
#include "hotspots_lumora/languages/perl/perl_parsers.hpp"
#include "hotspots_lumora/languages/scans/shared_tree.hpp"

namespace hotspots_lumora::languages {

namespace {

using Tokens = std::vector<LexedToken>;
using SharedTokens = std::shared_ptr<const Tokens>;

// The scan lexer's tokens of a whole text, the indexes of its here-document openers and
// whether some read ran out.
struct ScanLexing {
  Tokens tokens;
  std::vector<std::size_t> heredoc_openers;
  bool ran_out = false;
};

// A lexing with the measures still to read it.
struct Lexing {
  SharedTokens tokens;
  int readers = 0;
};

struct MeasureTokensTag {};
// Room for a large file's tokens and those of the function being measured.
constexpr std::size_t kKeptTokens = std::size_t{1} << 18;
using KeptLexings = KeptReadings<MeasureTokensTag, Lexing, kKeptTokens>;

void keep(std::string_view text, Lexing lexing) {
  const std::size_t weight = lexing.tokens->size();
  KeptLexings::keep(text, std::move(lexing), weight);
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
const std::vector<std::size_t>& scan_to() {
  static const std::vector<std::size_t> map = scan_type_map<To>();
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
std::optional<ScanLexing>& scanned_tokens() {
  thread_local std::optional<ScanLexing> tokens;
  return tokens;
}

// The text the scan read last on this thread with its lexing, for its functions' texts.
struct ScannedFile {
  std::string text;
  SharedTokens tokens;
  std::vector<std::size_t> heredoc_openers;
  std::vector<std::size_t> line_starts;  // byte offsets, found on first use
  std::size_t hint = 0;                  // where the last function's text was found
};

std::optional<ScannedFile>& scanned_file() {
  thread_local std::optional<ScannedFile> file;
  return file;
}

bool is_word_char(char c) {
  return c == '_' || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool is_ascii(std::string_view text) {
  for (const char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

std::size_t characters_in(std::string_view text) { return is_ascii(text) ? text.size() : decode_utf8_lenient(text).size(); }

// Whether a function's text begins with a token that lexes alike whatever stands before it:
// after blanks, a word that opens no quote and no data section. Answers the blanks' count.
std::optional<std::size_t> plain_opening(std::string_view text) {
  std::size_t lead = 0;
  while (lead < text.size() && (text[lead] == ' ' || text[lead] == '\t')) ++lead;
  if (lead == text.size() || !(is_word_char(text[lead]) && !(text[lead] >= '0' && text[lead] <= '9'))) return std::nullopt;
  std::size_t end = lead;
  while (end < text.size() && is_word_char(text[end])) ++end;
  constexpr std::string_view kContextual[] = {"q", "qq", "qw", "qr", "m", "s", "tr", "y", "__END__", "__DATA__"};
  for (const std::string_view word : kContextual) {
    if (text.substr(lead, end - lead) == word) return std::nullopt;
  }
  return lead;
}

// Whether some line of `text` after its first starts a documentation block (`=` and a letter
// or digit after blanks): its end is looked for beyond the text.
bool opens_documentation(std::string_view text) {
  for (std::size_t nl = text.find('\n'); nl != std::string_view::npos; nl = text.find('\n', nl + 1)) {
    std::size_t i = nl + 1;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    if (i + 1 < text.size() && text[i] == '=' && is_word_char(text[i + 1]) && text[i + 1] != '_') return true;
  }
  return false;
}

// The tokens of the file's lexing that the text at byte `pos` of the file spans, as a lexing of
// that text alone gives them; nothing where that lexing might differ.
std::optional<Tokens> slice_at(ScannedFile& file, std::string_view text, std::size_t pos, std::size_t lead) {
  if (file.line_starts.empty()) {
    file.line_starts.push_back(0);
    for (std::size_t i = 0; i < file.text.size(); ++i) {
      if (file.text[i] == '\n') file.line_starts.push_back(i + 1);
    }
  }
  const auto line_it = std::lower_bound(file.line_starts.begin(), file.line_starts.end(), pos);
  if (line_it == file.line_starts.end() || *line_it != pos) return std::nullopt;
  const int line = static_cast<int>(line_it - file.line_starts.begin()) + 1;
  const Tokens& all = *file.tokens;
  const auto first = std::lower_bound(all.begin(), all.end(), line, [](const LexedToken& t, int l) { return t.line < l; });
  // The text's first word is a token of the file's lexing: nothing the file read before it
  // (a string, a here-document body, documentation) runs into the text.
  if (first == all.end() || first->type == antlr4::Token::EOF || first->line != line || first->column != lead) {
    return std::nullopt;
  }
  const std::size_t i0 = static_cast<std::size_t>(first - all.begin());
  const std::size_t start = first->start - lead;
  const std::size_t length = characters_in(text);
  const std::size_t end = start + length;
  std::size_t i1 = i0;
  while (all[i1].type != antlr4::Token::EOF && all[i1].start < end) {
    if (all[i1].stop >= end) return std::nullopt;  // a token running on past the text
    ++i1;
  }
  // A here-document opened in the text may have its body after it.
  const auto opener = std::lower_bound(file.heredoc_openers.begin(), file.heredoc_openers.end(), i0);
  if (opener != file.heredoc_openers.end() && *opener < i1) return std::nullopt;
  Tokens out;
  out.reserve(i1 - i0 + 1);
  for (std::size_t i = i0; i < i1; ++i) {
    const LexedToken& t = all[i];
    out.push_back({t.type, t.start - start, t.stop - start, t.line - line + 1, t.column});
  }
  // EOF as a lexer gives it: past the last character, on the last line, after its characters.
  const std::size_t last_break = text.rfind('\n');
  const int lines = 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n'));
  const std::size_t column =
      last_break == std::string_view::npos ? length : characters_in(text.substr(last_break + 1));
  out.push_back({antlr4::Token::EOF, length, length - 1, lines, column});
  return out;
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

std::vector<LexedToken> perl_scan_tokens_of(std::string_view text) { return lex_perl_scan(decode_utf8_lenient(text)); }

std::optional<std::vector<LexedToken>> perl_tokens_from_scanned_file(std::string_view text) {
  std::optional<ScannedFile>& file = scanned_file();
  if (!file || text.empty() || text.back() == '\r' || text.size() > file->text.size()) return std::nullopt;
  const std::optional<std::size_t> lead = plain_opening(text);
  if (!lead || opens_documentation(text)) return std::nullopt;
  const std::string_view all = file->text;
  const auto try_from = [&](std::size_t from, std::size_t until) -> std::optional<Tokens> {
    for (std::size_t pos = all.find(text, from); pos != std::string_view::npos && pos < until;
         pos = all.find(text, pos + 1)) {
      const std::size_t end = pos + text.size();
      if ((pos != 0 && all[pos - 1] != '\n') || (end != all.size() && all[end] != '\n' && all[end] != '\r')) continue;
      if (std::optional<Tokens> tokens = slice_at(*file, text, pos, *lead)) {
        file->hint = end;
        return tokens;
      }
    }
    return std::nullopt;
  };
  // Functions are measured in the order they stand: the next one is found after the last.
  if (std::optional<Tokens> tokens = try_from(file->hint, all.size())) return tokens;
  return try_from(0, file->hint);
}

SharedTokens perl_measure_tokens(std::string_view text, bool keep_for_nesting) {
  if (std::optional<Lexing> kept = KeptLexings::take(text)) {
    SharedTokens tokens = kept->tokens;
    if (--kept->readers > 0) keep(text, std::move(*kept));
    return tokens;
  }
  std::optional<Tokens> sliced = perl_tokens_from_scanned_file(text);
  auto tokens = std::make_shared<const Tokens>(sliced ? std::move(*sliced) : perl_scan_tokens_of(text));
  if (keep_for_nesting) keep(text, Lexing{tokens, 1});
  return tokens;
}

namespace {

// The scan's lexing of a whole text, kept for its measures as it is handed to the parser.
std::vector<LexedToken> lex_perl_scan_keeping(std::u32string_view chars) {
  ScanLexing lexing;
  lexing.tokens = lex_perl_scan(chars, &lexing.ran_out);
  for (std::size_t i = 0; i < lexing.tokens.size(); ++i) {
    const LexedToken& t = lexing.tokens[i];
    if (t.type == generated::PerlLexer::LITERAL && chars[t.start] == U'<') lexing.heredoc_openers.push_back(i);
  }
  std::vector<LexedToken> tokens = lexing.tokens;
  scanned_tokens() = std::move(lexing);
  return tokens;
}

}  // namespace

PerlScanLexer::PerlScanLexer(LenientInputStream* chars) : LexedTokenSource(chars, lex_perl_scan_keeping) {}

ParseFunctionPtr keeping_perl_tokens(ParseFunctionPtr scan) {
  return std::make_shared<const ParseFunction>(ParseFunction{
      scan->id,
      [scan](std::string_view path, std::string_view text, ParseTimings* timings) {
        scanned_tokens().reset();
        scanned_file().reset();
        ParsedFunctions functions = scan->parse(path, text, timings);
        if (std::optional<ScanLexing>& lexing = scanned_tokens()) {
          auto tokens = std::make_shared<const Tokens>(std::move(lexing->tokens));
          keep(text, Lexing{tokens, complexity_will_lex(text) ? 2 : 1});
          // A text whose reads ran out may lex otherwise in part: its functions lex their own.
          if (!lexing->ran_out && tokens->size() <= kKeptTokens) {
            scanned_file() = ScannedFile{std::string(text), std::move(tokens), std::move(lexing->heredoc_openers), {}, 0};
          }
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
