/*
 * Works out from token types alone whether a definition is a function and where its body begins.
 * pair must succeed first: it fills close_, by which end_of hops from one form to its next
 * sibling. definition then finds the name and hands the rest to body_start, which tries the
 * possible heads in turn through after_arguments. There kNone means that one reading failed and
 * the next may be tried, while unsure_ stops the attempt, whatever position was returned.
 */
#include "hotspots_lumora/languages/clojure/clojure_heads.hpp"

#include <utility>

#include "ClojureNamedElementsParser.h"

namespace hotspots_lumora::languages {

namespace {

using P = generated::ClojureNamedElementsParser;

}  // namespace

bool is_clojure_complexity_word(std::size_t type) { return holds_type(clojure::kComplexityWords, type); }

bool is_clojure_name(std::size_t type) {
  switch (type) {
    case P::SYMBOL:
    case P::DEF:
    case P::FN:
    case P::IS:
    case P::DO:
    case P::COMMENT:
    case P::T__1:
    case P::DEFRECORD:
    case P::DEFPROJECT:
    case P::SCOPER:
      return true;
    default:
      return is_clojure_complexity_word(type);
  }
}

// The other methods may run only after true: for an unpaired opener, end_of would give kNone + 1,
// which wraps to 0 and sends their walks back to the first token.
bool ClojureHeads::pair(std::vector<std::size_t> types, std::size_t n) {
  types_ = std::move(types);
  close_.assign(n, kNone);
  unsure_ = false;
  std::vector<std::size_t> open;
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t t = types_[i];
    if (is_clojure_opener(t)) {
      open.push_back(i);
    } else if (is_clojure_closer(t)) {
      if (open.empty() || clojure::kBrackets.closer_of(types_[open.back()]) != t) return false;
      close_[open.back()] = i;
      open.pop_back();
    }
  }
  return open.empty();
}

// unsure_ is not cleared here: after an unsettled definition, forget_unsure must run or the next
// call gives up at its first test.
ClojureHeads::Definition ClojureHeads::definition(std::size_t k, std::size_t c) {
  Definition d;
  const std::size_t p = metadata_end(k + 2, c);
  if (unsure_ || p >= c) return d;
  if (type(p) == P::READER_CONDITIONAL) {
    unsure_ = true;
    return d;
  }
  if (!is_clojure_name(type(p))) return d;
  const std::size_t r = p + 1;
  if (r == c) return d;
  // In `(def x 5)` r is 3 and end_of(3) is 4, which is c: a plain value, no function. A lone list,
  // as in `(def x (f))`, passes both tests and counts as a body.
  if (end_of(r) == c && simple_form_reads(r)) return d;
  if (end_of(r) == c && type(r) != P::LeftParen) {
    unsure_ = true;
    return d;
  }
  d.body = body_start(r, c, &d.head);
  if (unsure_) return d;
  d.function = true;
  d.name = p;
  return d;
}

bool ClojureHeads::map_forms_read(std::size_t from, std::size_t to) const {
  for (std::size_t k = from; k < to; k = end_of(k)) {
    switch (type(k)) {
      case P::LeftParen:
        // A form of complexity holds anything after its word.
        if (close_[k] > k + 2 && is_clojure_complexity_word(type(k + 1))) break;
        [[fallthrough]];
      case P::LEFT_SQUARE:
      case P::LEFT_CURLY:
        if (!map_forms_read(k + 1, close_[k])) return false;
        break;
      case P::SET_CURLY:
        return false;
      default:
        break;
    }
  }
  return true;
}

bool ClojureHeads::simple_form_reads(std::size_t k) const {
  switch (type(k)) {
    case P::LeftParen:
      return false;
    case P::LEFT_SQUARE:
    case P::LEFT_CURLY:
      return map_forms_read(k + 1, close_[k]);
    case P::SET_CURLY:
      // Members are tested as simple forms, not as map forms: `[(f 1)]` reads but `#{(f 1)}` does
      // not, while `#{#{a}}` reads and `[#{a}]` does not.
      for (std::size_t i = k + 1; i < close_[k]; i = end_of(i)) {
        if (!simple_form_reads(i)) return false;
      }
      return true;
    default:
      return true;
  }
}

bool ClojureHeads::arguments_read(std::size_t k) const {
  if (type(k) != P::LEFT_SQUARE) return false;
  for (std::size_t i = k + 1; i < close_[k]; i = end_of(i)) {
    if (!simple_form_reads(i)) return false;
  }
  return true;
}

bool ClojureHeads::holds_set_opener(std::size_t k) const {
  for (std::size_t i = k + 1; i < close_[k]; ++i) {
    if (type(i) == P::SET_CURLY) return true;
  }
  return false;
}

bool ClojureHeads::group_reads(std::size_t k) {
  if (simple_form_reads(k)) return true;
  unsure_ = true;
  return false;
}

std::size_t ClojureHeads::metadata_end(std::size_t p, std::size_t c) {
  // A map that group_reads cannot settle gives false with unsure_ set, so callers must test
  // unsure_ before they use the returned position.
  const auto target = [&](std::size_t x) {
    if (x >= c) return false;
    switch (type(x)) {
      case P::METADATA:
      case P::TYPE_HINT:
      case P::LITERAL:
        return true;
      case P::LEFT_CURLY:
        return group_reads(x);
      default:
        return false;
    }
  };
  while (p < c) {
    const std::size_t t = type(p);
    if (t == P::METADATA || t == P::TYPE_HINT) {
      ++p;
    } else if (t == P::ANY_CHAR && p + 1 < c && type(p + 1) == P::ANY_CHAR && target(p + 2)) {
      p = end_of(p + 2);
    } else if (t == P::ANY_CHAR && target(p + 1)) {
      p = end_of(p + 1);
    } else {
      break;
    }
    if (unsure_) return c;
  }
  return p;
}

std::size_t ClojureHeads::after_arguments(std::size_t p, std::size_t c, bool with_map) {
  if (p < c && type(p) == P::LITERAL) ++p;
  if (with_map && p < c && type(p) == P::LEFT_CURLY) {
    if (!group_reads(p)) return kNone;
    p = end_of(p);
  }
  p = metadata_end(p, c);
  if (unsure_ || p >= c || type(p) != P::LEFT_SQUARE) return kNone;
  if (!arguments_read(p)) {
    // `[(f)]` is no argument vector but still a simple form, so only this head is ruled out; `[(f
    // #{a})]` reads neither way and leaves the definition unsettled.
    if (!simple_form_reads(p)) unsure_ = true;
    return kNone;
  }
  // Arguments that end the list leave no body: `(defn f "d" [x])` fails here under both heads, and
  // its body then starts at the doc string.
  return end_of(p) < c ? end_of(p) : kNone;
}

std::size_t ClojureHeads::body_start(std::size_t r, std::size_t c, Head* head) {
  *head = Head::plain;
  if (const std::size_t b = after_arguments(r, c, true); b != kNone || unsure_) return b;
  *head = Head::dispatch;
  const auto after_dispatch_value = [&](std::size_t p) {
    if (p < c && type(p) == P::SYMBOL) ++p;
    return after_arguments(p, c, false);
  };
  // This must precede the group_reads call below, which would mark any list as unsure.
  if (type(r) == P::LeftParen) {
    *head = Head::none;
    return r;
  }
  // A set's opener inside a map or set may stand alone too, and its closer then ends the
  // map or set around it: such a value may end at more places than its brackets say.
  if ((type(r) == P::SET_CURLY || type(r) == P::LEFT_CURLY) && holds_set_opener(r)) {
    unsure_ = true;
    return kNone;
  }
  if (type(r) == P::SET_CURLY) {
    if (simple_form_reads(r)) {
      if (const std::size_t b = after_dispatch_value(end_of(r)); b != kNone || unsure_) return b;
    }
    // In `(def m #{[x] y} z)` no arguments follow the whole set, so `#{` alone is the dispatch
    // value, `[x]` the arguments, and the body starts at `y`, inside the set.
    if (const std::size_t b = after_dispatch_value(r + 1); b != kNone || unsure_) return b;
    *head = Head::none;
    return r;
  }
  if (is_clojure_opener(type(r)) && !group_reads(r)) {
    *head = Head::none;
    return r;
  }
  // A class named with its package is one dispatch value: its dots (and a nested class's
  // dollar) are single characters between its words.
  std::size_t value_end = end_of(r);
  if (type(r) == P::SYMBOL) {
    while (value_end + 1 < c && type(value_end) == P::ANY_CHAR && type(value_end + 1) == P::SYMBOL) value_end += 2;
  }
  if (const std::size_t b = after_dispatch_value(value_end); b != kNone || unsure_) return b;
  *head = Head::none;
  return r;
}

}  // namespace hotspots_lumora::languages
