#pragma once

// An edit inside one function of a long file, as an editor sends on every keystroke: rather
// than scanning the whole text again, the edited function alone is scanned, on its own lines
// and columns with nothing before it, and spliced into the file's last functions; those after
// it move by the lines the edit added or took away.
//
// The splice is taken only where it is sure to give what a scan of the whole text gives: the
// edit lies strictly inside one function, the last scan and the function's own scan both ran
// in the fast pass over openers and closers that all pair, and the function read alone has
// its old start, name and kind and ends exactly where the edit moved its end. Anything else
// (an edit between functions, in a signature, a quote or comment left open, a brace added)
// is answered by a scan of the whole text.
//
// Where a language says where its bodies' braces stand (`braced_bodies`), an edit strictly
// inside a body whose braces stay as they were and whose brackets stay nested needs no read
// at all: the function keeps all it had, its body text and end are taken from the tokens.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "hotspots_lumora/languages/front_end/parsed_function.hpp"

namespace hotspots_lumora::languages {

// One token as the scan's lexer makes it: kind, channel and characters (not bytes), the
// last one included.
struct RescanToken {
  std::size_t type = 0;
  std::size_t channel = 0;
  std::size_t start = 0;
  std::size_t stop = 0;
  bool operator==(const RescanToken&) const = default;
};

// A text's tokens as a lexing hands them out: shared, since a whole file's are read by
// several readings of one edit and kept for the next, and copying them costs more than a
// rescan's other work.
using RescanTokens = std::shared_ptr<const std::vector<RescanToken>>;

// How a language's scan reads one function alone as a member of a type.
struct MemberRescan {
  std::string opener;  // put on a line before the function: "class _{"
  std::string closer;  // after it: "\n}"
  // The tokens of a text (EOF left out): the function's own must be the same read alone as
  // in the whole text, which a comment or quote running past its end would change.
  std::function<RescanTokens(std::string_view text)> lex;
  // The types of the braces around a body, where the reading takes a function's body (and a
  // passed block's inside) as any tokens whose braces pair, the body's text being its tokens'
  // texts between the braces with the line feeds taken out, and whose openers are brackets
  // alone (no keyword blocks). An edit strictly inside such braces that leaves the brackets
  // between them nested then changes only the body's text and where the function ends, which
  // the tokens tell without reading the function again (nor lexing it alone).
  struct Braces {
    std::size_t open = 0;
    std::size_t close = 0;
  };
  std::optional<Braces> braced_bodies;
  // Where the reading makes another member of a function by its lines (cohesion reads a short
  // accessor as a field): whether `fn`, ending on `end_line`, is still read as a function.
  std::function<bool(const ParsedFunction& fn, int end_line)> stays_a_function;
};

// A text's tokens, and what the language that lexed them keeps beside them so that it can
// lex the text's next edit from them (only that language reads it).
struct RescanLexing {
  std::vector<RescanToken> tokens;
  std::shared_ptr<const void> kept;
};

// What `lex` makes of `text`, taken from the last texts this thread lexed with it where one
// of them is `text`: the function scan and the cohesion parse of one edit lex the same whole
// text and the parts each reads alone. Texts over a megabyte are lexed each time.
// Given `relex` (what `lex` makes of a new text, from an old text and its lexing, or from
// nothing where `old` is null), a text that shares most of its start and end with a
// remembered one is lexed from that one's lexing: the next edit of the same file.
using RescanLex = std::vector<RescanToken> (*)(std::string_view text);
using RescanRelex = RescanLexing (*)(std::string_view old_text, const RescanLexing* old, std::string_view new_text);
RescanTokens remembered_tokens(RescanLex lex, std::string_view text, RescanRelex relex = nullptr);

// How many characters `a` and `b` share at their start; and at their end, counting at most
// `limit` of them. Read a word at a time: an edit's texts are compared whole on each keystroke.
std::size_t common_start(std::string_view a, std::string_view b);
std::size_t common_end(std::string_view a, std::string_view b, std::size_t limit);

// Whether every byte of `text` is below 0x80 (so characters and bytes count alike).
bool ascii_only(std::string_view text);

// A scan of a text in the fast pass with every opener paired: its functions, or nothing when
// the scan needed the full-context pass or met openers or closers that do not pair.
using FastScan = std::function<std::optional<ParsedFunctions>(std::string_view text)>;

// The functions of `new_text`, where it differs from `old_text` (whose scan gave
// `old_functions`, in the fast pass with every opener paired) only inside one function, and
// reading that function alone through `scan` settles it; nothing otherwise.
std::optional<ParsedFunctions> rescan_edited_member(const MemberRescan& rescan, const FastScan& scan,
                                                    std::string_view old_text, const ParsedFunctions& old_functions,
                                                    std::string_view new_text);

// What a reading of a whole text found: its functions and the names of fields it holds (the
// function scan finds none), and whether it is sure (the fast pass, every opener paired).
// `blocks` are the brace blocks the reading passes over as a whole, where members stand (a
// nested type's body, an initialiser): nothing inside one is a function or a field, so an
// edit inside one leaves the reading as it was, but for the lines after it. Each is named
// kPassedBlock and spans its braces.
struct Reading {
  ParsedFunctions functions;
  std::vector<std::string> fields;
  bool sure = false;
  ParsedFunctions blocks;
};
inline constexpr const char* kPassedBlock = "{}";
using Read = std::function<Reading(std::string_view text)>;

// `read` of `text`, or, where the text differs from the last sure reading kept under `key`
// (a parser and a path) only inside one function or passed block, that reading with the
// function or block read again alone (no field may lie in it). Keeps the answer, when sure, as the base for the key's next
// text: a few keys are kept, the ones read last (the files being edited).
Reading read_with_rescan(const MemberRescan& rescan, const std::string& key, std::string_view text, const Read& read);

}  // namespace hotspots_lumora::languages
