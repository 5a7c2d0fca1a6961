#include "hotspots_lumora/languages/groovy/groovy_measure_texts.hpp"

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "GroovyConsecutiveAssertionsLexer.h"
#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/groovy/groovy_lexers.hpp"
#include "hotspots_lumora/languages/groovy/groovy_words.hpp"
#include "hotspots_lumora/languages/nestedcomplexity/nesting_scan.hpp"

namespace hotspots_lumora::languages {

// Such a brace ('} catch (e) {' on a function's first line, '}}' on its last) would make both
// readings fail. Where the text holds more closing than opening brace characters, its braces
// are counted as the nesting lexer reads them, and the runs of closing braces at its start and
// end that close nothing are cut off (only where blanks alone stand between them).
std::string_view without_unopened_closing_braces(std::string_view text) {
  if (std::count(text.begin(), text.end(), '}') <= std::count(text.begin(), text.end(), '{')) return text;
  std::size_t depth = 0;
  std::size_t leading = 0;   // closing braces before any other token
  std::size_t trailing = 0;  // closing braces that close nothing, since the last other token
  bool begun = false;
  for (const LexedToken& token : lex_groovy_nesting(decode_utf8_lenient(text))) {
    if (token.type == antlr4::Token::EOF) break;
    if (token.type == GroovyNestingTokens::L::CLOSING_BRACE && depth == 0) {
      ++(begun ? trailing : leading);
      continue;
    }
    begun = true;
    trailing = 0;
    if (token.type == GroovyNestingTokens::L::OPENING_BRACE) ++depth;
    if (token.type == GroovyNestingTokens::L::CLOSING_BRACE) --depth;
  }
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  std::size_t begin = 0;
  for (; leading > 0 && begin < text.size(); ++begin) {
    if (text[begin] == '}') {
      --leading;
    } else if (!blank(text[begin])) {
      break;
    }
  }
  std::size_t end = text.size();
  for (; trailing > 0 && end > begin; --end) {
    if (text[end - 1] == '}') {
      --trailing;
    } else if (!blank(text[end - 1])) {
      break;
    }
  }
  if (leading > 0 || trailing > 0) return text;
  return text.substr(begin, end - begin);
}

// The scan reads the tokens the grammar's parse reads, so a line of openers being typed into a
// body is read in one pass, closed where the parse closes it, rather than by the grammar.
std::optional<recommendations::complexity::NestingResult> scan_groovy_nesting(std::string_view text) {
  return scan_nesting_tokens<GroovyNestingTokens>(
      nesting_tokens_of<GroovyNestingLexer>(without_unopened_closing_braces(text), LexedOpeners::as_parsed));
}

// Groovy strings may also be single-quoted ('...' and '''...'''), which the Java lexer reads
// as a lone quote or a character literal and then the words and operators inside as code: a
// message 'ready?' or 'a || b' would count. Their contents are blotted out before lexing. The
// '?' of a wildcard ('Class<?>') the Java lexer reads as a type, as in Java.

namespace {

// Whether the line starting at `at` opens with the label "where:" (blanks allowed around it).
bool opens_with_where_label(std::string_view text, std::size_t at) {
  while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
  if (text.substr(at, groovy::kDataTableLabel.size()) != groovy::kDataTableLabel) return false;
  at += groovy::kDataTableLabel.size();
  while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
  return at < text.size() && text[at] == ':';
}

// The text before the first line that opens with a `where:` label; all of it when none does.
std::string_view before_where_block(std::string_view text) {
  for (std::size_t line = 0; line < text.size();) {
    if (opens_with_where_label(text, line)) return text.substr(0, line);
    const std::size_t end = text.find('\n', line);
    if (end == std::string_view::npos) break;
    line = end + 1;
  }
  return text;
}

// Just past the single-line string opened by the quote at `open` (a backslash escapes the
// character after it), or npos when the line ends first.
std::size_t quoted_end(std::string_view text, std::size_t open) {
  const char quote = text[open];
  for (std::size_t i = open + 1; i < text.size(); ++i) {
    const char c = text[i];
    if (c == quote) return i + 1;
    if (c == '\n' || c == '\r') return std::string_view::npos;
    if (c == '\\') ++i;
  }
  return std::string_view::npos;
}

// Just past the delimited run from `at` to the first `close` after `open`, or npos.
std::size_t delimited_end(std::string_view text, std::size_t at, std::string_view open, std::string_view close) {
  const std::size_t end = text.find(close, at + open.size());
  return end == std::string_view::npos ? end : end + close.size();
}

}  // namespace

// Every character inside a single-quoted string but its line breaks is turned into 'x', a
// letter that starts no keyword. Comments, double-quoted strings and escaped characters are
// stepped over whole, so a quote inside them opens nothing.
std::string groovy_measured_text(std::string_view whole) {
  const std::string_view text = before_where_block(whole);
  std::string out(text);
  const auto blot = [&out](std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < to; ++i)
      if (out[i] != '\n' && out[i] != '\r') out[i] = 'x';
  };
  for (std::size_t i = 0; i < text.size();) {
    const std::string_view rest = text.substr(i);
    std::size_t end = std::string_view::npos;
    if (rest.starts_with("//")) {
      end = text.find('\n', i);
    } else if (rest.starts_with("/*")) {
      end = delimited_end(text, i, "/*", "*/");
    } else if (rest.starts_with("\"\"\"")) {
      end = delimited_end(text, i, "\"\"\"", "\"\"\"");
    } else if (rest.starts_with("'''")) {
      end = delimited_end(text, i, "'''", "'''");
      if (end != std::string_view::npos) blot(i + 3, end - 3);
    } else if (text[i] == '"') {
      end = quoted_end(text, i);
    } else if (text[i] == '\'') {
      end = quoted_end(text, i);
      if (end != std::string_view::npos) blot(i + 1, end - 1);
    } else if (text[i] == '\\') {
      end = i + 2;
    }
    if (end == std::string_view::npos) {
      // An unclosed comment or triple-quoted string runs to the end; an unclosed quote is a lone character.
      if (rest.starts_with("/*") || rest.starts_with("\"\"\"") || rest.starts_with("//")) break;
      end = i + 1;
    }
    i = end;
  }
  return out;
}

AssertionGroups groovy_assertion_groups(std::string_view text) {
  using L = generated::GroovyConsecutiveAssertionsLexer;
  // A statement ends at its line break; the blank lines after it are its own, and a run's
  // group keeps its lines as written.
  const std::u32string chars = decode_utf8_lenient(text);
  const std::vector<LexedToken> t = lex_groovy_assertions(chars);
  return statement_run_groups<std::u32string>(
      t.size(), L::NEWLINE, [&t](std::size_t i) { return t[i].type; },
      [](std::size_t type) { return type == L::ASSERT_START; },
      [&](std::size_t j, std::u32string& block) { block.append(chars, t[j].start, t[j].stop + 1 - t[j].start); },
      [](const std::u32string& block) { return antlrcpp::utf32_to_utf8(block); },
      StatementRunForm{.terminator_runs = true, .group = line_form_group});
}

}  // namespace hotspots_lumora::languages
