#pragma once

// The Ruby function scan, the argument measure and the cohesion measure read the same grammar
// from the same start rule over the whole file; the scan's one tree also gives the cohesion
// reading of the file, which the cohesion measure takes for the same text instead of a parse
// of its own. The cohesion listener throws where a repaired tree lacks a part it reads: beside
// the scan it then reads no more and keeps nothing, and the cohesion measure parses the text
// itself and fails as before.

#include "RubyMicroParser.h"
#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/ruby/ruby_lexers.hpp"
#include "hotspots_lumora/languages/ruby/ruby_listeners.hpp"
#include "hotspots_lumora/languages/ruby/ruby_parsers.hpp"
#include "hotspots_lumora/languages/scans/scan_kept_cohesion.hpp"

namespace hotspots_lumora::languages {

using RubyKeptCohesion = KeptCohesion<cohesion::RubyCohesionPropertiesListener>;

// The cohesion reading walks each node just after the scan, so the methods both report share
// the scan's body texts.
class RubyScanAndCohesionListener
    : public PairedListener<RubyMicroFunctionListener, FailingCohesion<cohesion::RubyCohesionPropertiesListener>> {
 public:
  RubyScanAndCohesionListener() { second().listener().take_bodies_from(&first()); }
  RubyScanAndCohesionListener(const RubyScanAndCohesionListener&) = delete;
  RubyScanAndCohesionListener& operator=(const RubyScanAndCohesionListener&) = delete;
};

// The function scan passes over the bodies its listeners read as text alone
// (ruby::RubyPassingScanParser); the measures read every body as written.
template <class Listener, class Parser = ruby::RubyScanParser>
auto ruby_prog_spec() {
  return parser_spec<RubyScanLexer, Parser, Listener>([](Parser& p) { return p.scanned_prog(); });
}

}  // namespace hotspots_lumora::languages
