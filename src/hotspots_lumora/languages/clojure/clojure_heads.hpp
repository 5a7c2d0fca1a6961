#pragma once

// How the Clojure grammar reads a definition, `(def... metadata? name head? body...)`, told
// from the token types of a text whose every bracket pairs. Brackets decide nearly everything
// the grammar does there, so each choice it makes (a doc string, a metadata map, an argument
// vector, a dispatch value) is taken the way its first alternative that reads the whole form
// takes it. Where the text holds something whose reading this does not settle for certain (a
// vector or map the grammar cannot read whole, a name chosen by a reader conditional), it
// says it is unsure and the grammar's own reading stands. The function scan reads the
// functions of a text this way; the parser answers its choices at a definition's head so.

#include <cstddef>
#include <vector>

#include "hotspots_lumora/languages/clojure/clojure_words.hpp"

namespace hotspots_lumora::languages {

inline bool is_clojure_opener(std::size_t type) { return clojure::kBrackets.closer_of(type) != 0; }
inline bool is_clojure_closer(std::size_t type) { return clojure::kBrackets.is_closer(type); }
// The words that lead a form of complexity, whose condition and body may hold anything.
bool is_clojure_complexity_word(std::size_t type);
// The words a definition may be named by: a symbol, a def word, any special word or a lone '/'.
bool is_clojure_name(std::size_t type);

class ClojureHeads {
 public:
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

  // How the head before a definition's body reads: not at all (the body follows the name), as a
  // plain function's (doc string, metadata, arguments) or as a method's of a dispatch value.
  enum class Head { none, plain, dispatch };

  struct Definition {
    // Whether the list is a function: a definition named by a word, with more than one simple
    // form after its name.
    bool function = false;
    std::size_t name = kNone;
    std::size_t body = kNone;
    Head head = Head::none;
  };

  // Takes the types of a text (its first `n` tokens, EOF not among them) and pairs every
  // bracket with one of its kind, nested within the others; false where one does not pair.
  bool pair(std::vector<std::size_t> types, std::size_t n);

  // The definition opened by the list at `k` whose parenthesis closes at `c`, a "def" word
  // after it. Where unsure() after it, the grammar must read it.
  Definition definition(std::size_t k, std::size_t c);

  bool unsure() const { return unsure_; }
  void forget_unsure() { unsure_ = false; }
  std::size_t close(std::size_t opener) const { return close_[opener]; }

 protected:
  std::size_t type(std::size_t i) const { return types_[i]; }
  std::size_t end_of(std::size_t i) const { return is_clojure_opener(type(i)) ? close_[i] + 1 : i + 1; }

  // Whether the grammar's map-form run reads [from, to) whole: lists, vectors and maps of such
  // runs and any other token, but not a set (its opener is a plain token there, and its closer
  // would end the bracket around it).
  bool map_forms_read(std::size_t from, std::size_t to) const;
  // Vectors, maps, sets and single tokens other than brackets; no list.
  bool simple_form_reads(std::size_t k) const;
  // An argument vector: simple forms (each may carry a type hint or '&', tokens of their own).
  bool arguments_read(std::size_t k) const;
  bool holds_set_opener(std::size_t k) const;
  // A bracket the text's reading turns on but the grammar may read only in part: left to it.
  bool group_reads(std::size_t k);
  // The end of the metadata from `p`: markers, type hints and, after one or two single
  // characters, a marker, a type hint, a map or a string.
  std::size_t metadata_end(std::size_t p, std::size_t c);
  // Where the body begins after doc string?, metadata map? (`with_map`), metadata?, arguments;
  // kNone when no argument vector with a body after it follows.
  std::size_t after_arguments(std::size_t p, std::size_t c, bool with_map);
  // Where the body of a definition whose head may start at `r` begins: after a plain head (doc
  // string, metadata, arguments), else after a dispatch value's head (the value, a method name,
  // doc string, metadata, arguments), else at `r`; `head` says which. A set's opener may stand
  // as a dispatch value of its own, which the grammar reads where the whole set cannot be one.
  std::size_t body_start(std::size_t r, std::size_t c, Head* head);

  std::vector<std::size_t> types_;
  std::vector<std::size_t> close_;
  bool unsure_ = false;
};

}  // namespace hotspots_lumora::languages
