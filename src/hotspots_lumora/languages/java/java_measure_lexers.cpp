#include "hotspots_lumora/languages/java/java_measure_lexers.hpp"

#include <algorithm>
#include <memory>
#include <string>

#include "JavaComplexityLexer.h"
#include "JavaConsecutiveAssertionsLexer.h"
#include "JavaMicroLexer.h"
#include "JavaNestedComplexityLexer.h"
#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/java/java_words.hpp"
#include "hotspots_lumora/languages/lexing/brace_measure_lexer.hpp"
#include "hotspots_lumora/languages/lexing/hand_literal_lexing.hpp"
#include "hotspots_lumora/languages/front_end/nesting_count.hpp"

namespace hotspots_lumora::languages {

namespace {

using CL = generated::JavaComplexityLexer;
using NL = generated::JavaNestedComplexityLexer;
// The function-scan and cohesion grammars share one token set (an agreement test holds them
// to the same numbering).
using SL = generated::JavaMicroLexer;
using AL = generated::JavaConsecutiveAssertionsLexer;

using Chars = HandText;
using Match = HandMatch;

constexpr BraceComplexity kComplexity{
    .quoting = {.literal = CL::LITERAL, .text_block = CL::MULTI_LINE_STRING, .char_literal = CL::CHAR_LITERAL,
                .block_comment = CL::BlockComment, .line_comment = CL::LineComment, .any = CL::ANY_CHAR},
    .punctuation = {CL::Whitespace, CL::NEWLINE, CL::ANY_CHAR, CL::OPERATORS, CL::LEFT_PAREN, CL::COLON, CL::SEMICOLON},
    .name = 0,  // no name rule: the keywords are read wherever their letters stand
    .keywords = brace_keywords(java::kComplexityKeywords<CL>)};

constexpr BraceNesting kNesting{
    .quoting = {.literal = NL::LITERAL, .text_block = NL::MULTI_LINE_STRING, .char_literal = NL::CHAR_LITERAL,
                .block_comment = NL::BlockComment, .line_comment = NL::LineComment, .any = NL::ANY_CHAR},
    .punctuation = {NL::Whitespace, NL::NEWLINE, NL::ANY_CHAR, NL::CONDITIONAL_OPERATORS, NL::LEFT_PAREN,
                    NL::RIGHT_PAREN, NL::OPENING_BRACE, NL::CLOSING_BRACE, NL::COLON, NL::SEMICOLON},
    .id = NL::ID,
    .keywords = brace_keywords(java::kNestingKeywords<NL>)};

constexpr BraceScan kScan{
    .quoting = {.literal = SL::LITERAL, .text_block = SL::MULTI_LINE_STRING, .quoted_character = SL::LITERAL_CHAR,
                .block_comment = SL::BlockComment, .line_comment = SL::LineComment, .any = SL::ANY_CHAR},
    .blank = SL::Whitespace,
    .line_break = SL::NEWLINE,
    .punctuation = brace_punctuation({{U'=', SL::T__0}, {U'<', SL::T__2}, {U'>', SL::T__3}, {U',', SL::T__4},
                                      {U'(', SL::LeftParen}, {U')', SL::RightParen}, {U'{', SL::LeftBrace},
                                      {U'}', SL::RightBrace}, {U';', SL::SEMICOLON}, {U'@', SL::AT_SIGN}}),
    .brackets = SL::T__5,
    .ellipsis = SL::T__6,
    .scoped_name = SL::SCOPED_NAME,
    .scoper = SL::SCOPER,
    .dot_class = SL::DOT_CLASS,
    .integer = SL::INT,
    .id = SL::ID,
    .keywords = brace_keywords(java::kScanKeywords<SL>)};

constexpr BraceAssertions kAssertions{
    .quoting = {.literal = AL::LITERAL, .text_block = AL::MULTI_LINE_STRING, .quoted_character = AL::LITERAL_CHAR,
                .verbatim = AL::VERBATIM_STRING, .block_comment = AL::BlockComment, .line_comment = AL::LineComment, .any = AL::ANY_CHAR},
    .blank = AL::Whitespace,
    .line_break = AL::NEWLINE,
    .semicolon = AL::SEMICOLON,
    .starts = java::kAssertionStarts<AL>};

using java::JavaForms;

Match complexity_token(const Chars& s, std::size_t p) {
  if (const std::size_t n = JavaForms::wildcard(s, p)) return {CL::WILDCARD, n};
  return brace_complexity_token<JavaForms, kComplexity>(s, p);
}
Match nesting_token(const Chars& s, std::size_t p) { return brace_nesting_token<JavaForms, kNesting>(s, p); }
Match scan_token(const Chars& s, std::size_t p) { return brace_scan_token<JavaForms, kScan>(s, p); }
Match assertion_token(const Chars& s, std::size_t p) { return brace_assertion_token<JavaForms, kAssertions>(s, p); }

template <class Next>
std::vector<LexedToken> lex(std::u32string_view chars, Next&& next) {
  return lex_hand(Chars(chars), next);
}

}  // namespace

std::vector<LexedToken> lex_java_complexity(std::string_view text) {
  return lex(decode_utf8_lenient(text), complexity_token);
}

std::vector<LexedToken> lex_java_nesting(std::string_view text) { return lex(decode_utf8_lenient(text), nesting_token); }

// Complexity and nesting read only token types (and lines): one walk over the text, with no
// token records kept.
std::vector<std::size_t> java_complexity_types(std::string_view text) {
  return types_by_hand<Chars>(text, complexity_token);
}

std::vector<NestingToken> java_nesting_tokens(std::string_view text) {
  return typed_lines_by_hand<NestingToken, Chars>(text, nesting_token);
}

std::vector<LexedToken> lex_java_scan(std::u32string_view chars) { return lex(chars, scan_token); }

std::vector<LexedToken> lex_java_assertions(std::u32string_view chars) { return lex(chars, assertion_token); }

std::vector<LexedToken> java_assertion_tokens(std::u32string_view chars) {
  std::vector<LexedToken> tokens;
  tokens.reserve(chars.size() / 8 + 1);
  // A run of lone characters that abuts the last token is one with it.
  tokens.push_back(walk_hand(Chars(chars), assertion_token, [&](const LexedToken& t) {
    if (t.type == AL::ANY_CHAR && !tokens.empty() && tokens.back().type == AL::ANY_CHAR &&
        tokens.back().stop + 1 == t.start) {
      tokens.back().stop = t.stop;
    } else {
      tokens.push_back(t);
    }
  }));
  return tokens;
}

}  // namespace hotspots_lumora::languages

namespace hotspots_lumora::languages {

namespace {

std::vector<RescanToken> rescan_tokens_of(const std::vector<LexedToken>& lexed) {
  std::vector<RescanToken> out;
  out.reserve(lexed.size());
  for (const LexedToken& t : lexed) {
    if (t.type == antlr4::Token::EOF) break;
    out.push_back({t.type, antlr4::Token::DEFAULT_CHANNEL, t.start, t.stop});
  }
  return out;
}

// Whether the scan rule that made `t` looked for a closer it never found, reading on to the
// end of the text: a block comment or a text block left open, whose reading any later edit
// may change.
bool read_to_the_end(std::u32string_view chars, const RescanToken& t) {
  const char32_t c = chars[t.start];
  if (c == U'/') return t.type == SL::ANY_CHAR && t.start + 1 < chars.size() && chars[t.start + 1] == U'*';
  return c == U'"' && t.type != SL::MULTI_LINE_STRING && chars.substr(t.start, 3) == U"\"\"\"";
}

}  // namespace

std::vector<RescanToken> java_scan_rescan_tokens(std::string_view text) {
  return rescan_tokens_of(lex_java_scan(decode_utf8_lenient(text)));
}

namespace {

// How far apart the nesting counts a lexing keeps lie, in tokens: a relexing counts at most
// this many of the tokens before the edit and, past it, until it meets a kept count.
constexpr std::size_t kCountEvery = 256;

struct CountAt {
  std::size_t token;   // the count before this token
  NestingCount count;
};

// What a Java scan lexing keeps for relexing its text's next edit.
struct ScanKept {
  std::vector<CountAt> counts;  // ascending, the first before token 0
  std::size_t first_read_to_the_end = 0;  // the first token read_to_the_end; the tokens' count if none
};

// The first of tokens [from, to) read_to_the_end, or `to`.
std::size_t first_read_to_the_end(std::u32string_view chars, const std::vector<RescanToken>& tokens, std::size_t from,
                                  std::size_t to) {
  for (std::size_t i = from; i < to; ++i)
    if (read_to_the_end(chars, tokens[i])) return i;
  return to;
}

// The nesting count of every token, kept every kCountEvery: the refusal of runaway nesting as
// a lexing of the whole text makes it (the count cannot pass the bound in a text of fewer
// openers, so counting them all refuses what the lexing refuses).
std::vector<CountAt> counted(std::u32string_view chars, const std::vector<RescanToken>& tokens) {
  std::vector<CountAt> counts;
  counts.reserve(tokens.size() / kCountEvery + 1);
  NestingCount count;
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    if (i % kCountEvery == 0) counts.push_back({i, count});
    count_bracket_nesting(chars, tokens[i].start, tokens[i].stop, count);
  }
  return counts;
}

// The count of the relexed `tokens`, from the kept counts of the old ones: tokens before
// `restart` are the old ones, and from `tail_new` on they are the old ones from `tail_old`
// moved. Counting starts at the last kept count at or before `restart`, and stops at a kept
// count of the tail the new count meets: from there the tokens and the count go on as the
// old ones did, which stayed within the bound.
std::vector<CountAt> recounted(std::u32string_view chars, const std::vector<RescanToken>& tokens,
                               const std::vector<CountAt>& old_counts, std::size_t restart, std::size_t tail_old,
                               std::size_t tail_new) {
  const auto after = std::upper_bound(old_counts.begin(), old_counts.end(), restart,
                                      [](std::size_t at, const CountAt& c) { return at < c.token; });
  if (after == old_counts.begin()) return counted(chars, tokens);
  std::vector<CountAt> counts(old_counts.begin(), after);
  NestingCount count = counts.back().count;
  std::size_t last = counts.back().token;
  auto old_at = std::lower_bound(old_counts.begin(), old_counts.end(), tail_old,
                                 [](const CountAt& c, std::size_t at) { return c.token < at; });
  for (std::size_t i = last; i < tokens.size(); ++i) {
    if (i >= tail_new) {
      const std::size_t j = i - tail_new + tail_old;
      while (old_at != old_counts.end() && old_at->token < j) ++old_at;
      if (old_at != old_counts.end() && old_at->token == j && old_at->count == count) {
        for (; old_at != old_counts.end(); ++old_at) counts.push_back({old_at->token - tail_old + tail_new, old_at->count});
        return counts;
      }
    }
    if (i - last >= kCountEvery) {
      counts.push_back({i, count});
      last = i;
    }
    count_bracket_nesting(chars, tokens[i].start, tokens[i].stop, count);
  }
  return counts;
}

// The lexing of `new_text` from that of `old_text` (`old_tokens`, and what it kept).
RescanLexing relexed(std::string_view old_text, const std::vector<RescanToken>& old_tokens, const ScanKept& old_kept,
                     std::string_view new_text) {
  // Text of one byte a character (most source) is compared as it stands, and its characters
  // are its bytes; other text is decoded.
  const bool one_byte_each = ascii_only(new_text) && ascii_only(old_text);
  const std::u32string chars =
      one_byte_each ? std::u32string(new_text.begin(), new_text.end()) : decode_utf8_lenient(new_text);
  const std::size_t n = chars.size();
  const std::u32string old_decoded = one_byte_each ? std::u32string() : decode_utf8_lenient(old_text);
  const std::size_t old_n = one_byte_each ? old_text.size() : old_decoded.size();
  const std::size_t shorter = std::min(old_n, n);
  std::size_t same_start = 0;
  std::size_t same_end = 0;
  if (one_byte_each) {
    same_start = common_start(old_text, new_text);
    same_end = common_end(old_text, new_text, shorter - same_start);
  } else {
    const std::u32string_view old_s(old_decoded);
    const std::u32string_view new_s(chars);
    same_start = static_cast<std::size_t>(
        std::mismatch(new_s.begin(), new_s.begin() + static_cast<long>(shorter), old_s.begin()).first - new_s.begin());
    same_end = static_cast<std::size_t>(
        std::mismatch(new_s.rbegin(), new_s.rbegin() + static_cast<long>(shorter - same_start), old_s.rbegin()).first -
        new_s.rbegin());
  }

  // Where the new lexing starts: an old token before the line break ahead of the edit's line.
  // Every rule but the two that look for a closer reads at most to the first line break at or
  // after its last character, or two characters past it (a lone quote), so the matches before
  // that token read nothing the edit touched; none of them may be one that looked for its
  // closer to the end of the text.
  std::size_t restart = 0;
  if (same_start > 0) {
    const std::size_t line_break = std::u32string_view(chars).substr(0, same_start).rfind(U'\n');
    if (line_break != std::u32string_view::npos) {
      const auto before = std::lower_bound(old_tokens.begin(), old_tokens.end(), line_break,
                                           [](const RescanToken& t, std::size_t at) { return t.start < at; });
      restart = static_cast<std::size_t>(before - old_tokens.begin());
      if (restart > 0) --restart;  // the last token starting before the line break
      // Before the edit the texts' characters agree, so the old lexing's first such token is the new one's.
      restart = std::min(restart, old_kept.first_read_to_the_end);
    }
  }
  std::vector<RescanToken> tokens(old_tokens.begin(), old_tokens.begin() + static_cast<long>(restart));
  tokens.reserve(old_tokens.size() + 16);
  const std::size_t from = restart < old_tokens.size() ? old_tokens[restart].start : 0;
  const std::size_t same_from = n - same_end;  // matches starting here read the common end only
  const Chars text(chars);
  auto old_at = old_tokens.begin() + static_cast<long>(restart);
  std::size_t tail_old = old_tokens.size();
  std::size_t tail_new = 0;
  bool met = false;
  for (std::size_t p = restart == 0 ? 0 : from; p < n;) {
    const Match m = scan_token(text, p);
    if (!m.skip) {
      if (p >= same_from) {
        // Where an old token starts at the same place of the common end, both lexings go on
        // alike from it: the rest are the old tokens, moved by the edit.
        const std::size_t old_p = p + old_n - n;
        while (old_at != old_tokens.end() && old_at->start < old_p) ++old_at;
        if (old_at != old_tokens.end() && old_at->start == old_p) {
          tail_old = static_cast<std::size_t>(old_at - old_tokens.begin());
          tail_new = tokens.size();
          met = true;
          tokens.resize(tail_new + (old_tokens.size() - tail_old));
          std::transform(old_at, old_tokens.end(), tokens.begin() + static_cast<long>(tail_new), [&](RescanToken t) {
            t.start = t.start + n - old_n;
            t.stop = t.stop + n - old_n;
            return t;
          });
          break;
        }
      }
      tokens.push_back({m.type, antlr4::Token::DEFAULT_CHANNEL, p, p + m.length - 1});
    }
    p += m.length;
  }
  if (!met) tail_new = tokens.size();

  auto kept = std::make_shared<ScanKept>();
  kept->counts = recounted(chars, tokens, old_kept.counts, restart, tail_old, tail_new);
  // The first token read to the end: none lies before `restart`; one lexed again, else the old
  // first where the tail holds it.
  std::size_t first = first_read_to_the_end(chars, tokens, restart, tail_new);
  if (first == tail_new) {
    first = old_kept.first_read_to_the_end >= tail_old ? old_kept.first_read_to_the_end - tail_old + tail_new
                                                       : first_read_to_the_end(chars, tokens, tail_new, tokens.size());
  }
  kept->first_read_to_the_end = first;
  return {std::move(tokens), std::move(kept)};
}

}  // namespace

RescanLexing java_scan_relexing(std::string_view old_text, const RescanLexing* old, std::string_view new_text) {
  if (old == nullptr || old->kept == nullptr) {
    const std::u32string chars = decode_utf8_lenient(new_text);
    std::vector<RescanToken> tokens = rescan_tokens_of(lex_java_scan(chars));
    auto kept = std::make_shared<ScanKept>();
    kept->counts = counted(chars, tokens);
    kept->first_read_to_the_end = first_read_to_the_end(chars, tokens, 0, tokens.size());
    return {std::move(tokens), std::move(kept)};
  }
  return relexed(old_text, old->tokens, *static_cast<const ScanKept*>(old->kept.get()), new_text);
}

MemberRescan java_member_rescan() {
  MemberRescan rescan{"class _{", "\n}", [](std::string_view text) {
                        return remembered_tokens(&java_scan_rescan_tokens, text, &java_scan_relexing);
                      }};
  // Both grammars read a method's body, and cohesion a passed block's inside, as paired braces.
  rescan.braced_bodies = MemberRescan::Braces{SL::LeftBrace, SL::RightBrace};
  return rescan;
}

}  // namespace hotspots_lumora::languages
