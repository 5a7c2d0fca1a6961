#pragma once

// The blocks of a grammar that words open and close ("case" ... "end", "do" ... "end"). They
// nest as brackets do, and a parser spends its stack and its prediction caches on them alike,
// so the nesting check before every parse counts them with the brackets.
//
// Only words that always have their closer may open: a word counted without one would add a
// level for the rest of the text, and enough of them would refuse a real file. Leaving out a
// word that only sometimes opens merely lets some nesting go uncounted.

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "hotspots_lumora/languages/lexing/lexed_token_source.hpp"

namespace hotspots_lumora::languages {

struct KeywordBlockWords {
  std::vector<std::string> openers;
  // Words that open only as the first word of a line or after ";" (elsewhere the same word is
  // a modifier that closes nothing, as Ruby's "x if y").
  std::vector<std::string> line_openers;
  // Characters after which a line opener opens as well: where no modifier can stand (Ruby's
  // "x = if a", "(if a ... end) or b").
  std::string line_openers_after = "";
  std::vector<std::string> closers;
  // Line openers whose block a later word of their statement may name again: Ruby's "while x
  // do" ... "end" is one block, so the first `shared_word` ("do") after one of them that opens
  // a block opens nothing, wherever the loop stands (`w = while x do`, `f(until y do`).
  std::vector<std::string> loop_openers = {};
  std::string shared_word = "";
  // Loop openers that are never modifiers, so that they open after other tokens of their
  // statement too (Ruby's `x.report { for i in 1..n; f; end }`).
  std::vector<std::string> loop_openers_anywhere = {};
  // A word that, later on the line of a line opener after other tokens, makes that opener
  // open: no modifier's condition is followed by it (Ruby's `vs.select {|n| if n > 2 then n end}`).
  std::string opening_word_after = "";
  // Words that open a definition unless "=" follows its name and parameters (Ruby's one-line
  // "def area = w * h", "def +(o) = add(o)", which has no closer).
  std::vector<std::string> definition_openers = {};
  // Whether an opening word that nothing can match is dropped before the parse rather than
  // closed where it stands: where the grammar reads an opener only after a line end or another
  // token (Ruby's `begin`), a line of closed ones ("begin end begin end") would not parse.
  bool drop_unmatched = false;
  // Whether, in a text whose words do not pair, a closing word that begins its line is taken
  // to close the open block whose opening line is indented as far, and every block opened
  // inside that one to have lost its closer: what an editor's buffer holds while a block is
  // being typed ("    if x" above code that is already closed), read as its indentation says
  // rather than as wrapping the rest of the text. Such a block is then never left open.
  bool ends_align = false;
  // A word right after one of these characters (blanks between skipped: "range.begin",
  // ":do") or right before one ("class:") is a name, not a keyword.
  std::string not_after;
  std::string not_before;
  // Of `not_after`, the characters after which a word with a blank between is a keyword all
  // the same, and a line opener opens (Ruby's hash value `a: if c`, beside the symbol `:if`).
  std::string spaced_openers_after = "";
  // Whether a carriage return alone ends a line as a line feed does (Ruby's lexers read one as
  // a line end): the statement and line readings of these checks stop there too.
  bool lone_cr_ends_lines = false;
  // A character that, ending a line, continues its statement on the next (Ruby's backslash):
  // a line opener at the start of that next line is a modifier still ("raise E \" / "if x").
  std::string line_continuation = "";
  // A token of these signs and a bracket is a character literal ("$(" in Erlang): it opens
  // nothing, unlike the "${" and "#{" that other languages close with a "}".
  std::string literal_signs = "";
  // Bracket characters the grammar reads as plain characters of its words and never pairs
  // (Tcl's parentheses: "emit (%.14s", and lines later "emit {\b)}"). The
  // checks before a parse leave them out, so that valid code is neither refused as nested too
  // deeply nor mended as if it were unclosed.
  std::string plain_brackets = "";
  // A token that opens a stretch of verbatim text and closes it at its next occurrence
  // (Elixir's triple quotes): the words and brackets of the text inside open and close
  // nothing (a heredoc of markdown, "\e[33m" or "\(" in a regular expression). One that
  // nothing closes is a plain token.
  std::string verbatim_quote = "";
  // Whether the words match in any letter case ("If", "IF" and "if" alike).
  bool any_case = false;
  // Words that open only where they begin a line (as line openers do) and that line ends in
  // `line_end_word` before any comment: Visual Basic's "If x Then" on a line of its own has
  // its "End If", the one-line "If x Then y" none.
  std::vector<std::string> ended_line_openers = {};
  std::string line_end_word = "";
  // The character that begins a comment running to the line's end ("'"), for the above.
  std::string line_comment = "";
  // Whether only the nesting check counts these blocks and the opener pre-pass leaves them
  // alone: where a block's closer is a phrase ("End If", "end while") that one supplied
  // token could not stand for, a block left open goes to the parser as it was typed.
  bool nesting_only = false;
};

class KeywordBlocks {
 public:
  explicit KeywordBlocks(KeywordBlockWords words);
  // +1 for a token at [start, stop] of `chars` that opens a block, -1 for one that closes
  // one, else 0.
  int effect(std::u32string_view chars, std::size_t start, std::size_t stop) const;
  // False where `effect` surely gives 0, told by the token's length and first character alone
  // (most tokens of a text): a pass over every token asks `effect` only of the others.
  bool may_have_effect(std::u32string_view chars, std::size_t start, std::size_t stop) const {
    const std::size_t length = stop - start + 1;
    if (length > longest_ || chars[start] >= 128 || !first_[chars[start]]) return false;
    return phrases_ || length >= 64 || (lengths_[chars[start]] >> length & 1) != 0;
  }
  // The places of `text` where an opening word is spelled, inside other words and in any letter
  // case where the words so match, counted up to `enough`: no lexing of the text makes more
  // tokens that open a block.
  std::size_t spelled_openers(std::string_view text, std::size_t enough) const;
  // The word that closes a block (the first closer), or nothing.
  std::string_view closing_word() const {
    return words_.closers.empty() ? std::string_view() : std::string_view(words_.closers.front());
  }
  // Whether a token of signs and a bracket that begins with `c` is a character literal.
  bool is_literal_sign(char32_t c) const {
    return c < 128 && words_.literal_signs.find(static_cast<char>(c)) != std::string::npos;
  }
  bool drops_unmatched() const { return words_.drop_unmatched; }
  // Whether the grammar has a verbatim quote at all.
  bool has_verbatim_quote() const { return !words_.verbatim_quote.empty(); }
  // Whether the token at [start, stop] of `chars` is the verbatim quote (asked of every token
  // of a text, so told by the length first).
  bool is_verbatim_quote(std::u32string_view chars, std::size_t start, std::size_t stop) const {
    const std::string& quote = words_.verbatim_quote;
    return !quote.empty() && stop >= start && stop < chars.size() && stop - start + 1 == quote.size() &&
           std::equal(quote.begin(), quote.end(), chars.begin() + static_cast<std::ptrdiff_t>(start),
                      [](char a, char32_t b) { return static_cast<char32_t>(static_cast<unsigned char>(a)) == b; });
  }
  bool ends_align() const { return words_.ends_align; }
  // Whether the bracket character `c` is a plain character of the grammar.
  bool is_plain_bracket(char32_t c) const {
    // Asked of every bracket of a text, where nearly every grammar has none.
    return !words_.plain_brackets.empty() && c < 128 &&
           words_.plain_brackets.find(static_cast<char>(c)) != std::string::npos;
  }
  bool nesting_only() const { return words_.nesting_only; }

 private:
  // Whether the shared word at `start` ends the condition of a loop opened earlier on its
  // statement, whose closer it then shares.
  bool ends_loop_condition(std::u32string_view chars, std::size_t start) const;
  // Whether the word that ends at `end` (blanks after it) is a definition's.
  bool previous_word_defines(std::u32string_view chars, std::size_t end) const;
  // Whether the token is one of `words` (in any case where the words are so matched).
  bool is_one_of(std::u32string_view token, const std::vector<std::string>& words) const;
  // Whether the token at [start, stop] is a closer: a closing word, or a phrase of them
  // ("End If") spelled by the token alone or by it and the words after it.
  bool closes(std::u32string_view chars, std::size_t start, std::size_t stop) const;
  // Whether the line of the token ending at `stop` ends in `line_end_word`.
  bool line_ends_in_word(std::u32string_view chars, std::size_t stop) const;

  KeywordBlockWords words_;
  std::size_t longest_ = 0;
  std::array<bool, 128> first_{};  // the first letters of all words
  // By first letter, bit n set where some word (a phrase's first word) of that letter has n
  // characters, for words shorter than 64.
  std::array<std::uint64_t, 128> lengths_{};
  bool phrases_ = false;           // some closer is a phrase of words
};

// Registers a language's keyword blocks for the lexers of the named grammars, each named as
// its generated lexer names its grammar file ("Erlang.g4"). From a static initialiser; the
// words are built the first time a parse of one of those grammars asks for them.
class KeywordBlocksRegistration {
 public:
  KeywordBlocksRegistration(std::vector<std::string> grammar_files, std::function<KeywordBlockWords()> words);
};

// The blocks registered for the grammar, or nothing.
const KeywordBlocks* keyword_blocks_for(std::string_view grammar_file);

// The nesting check a parse makes before it starts (check_bracket_nesting: brackets, the
// angles of type arguments and, with `blocks`, the grammar's keyword blocks, counted together),
// over the tokens of a hand-written lexer that builds no token stream: NestingTooDeep past
// `limit` (kMaxBracketNesting).
void check_token_nesting(std::u32string_view chars, const std::vector<LexedToken>& tokens, const KeywordBlocks* blocks,
                         std::size_t limit = 1000);

}  // namespace hotspots_lumora::languages
