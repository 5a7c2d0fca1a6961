// The BrightScript rows of the language parser table, listed after Rust: ".bs" files are read
// exactly like ".brs" files.

#include "hotspots_lumora/languages/brightscript/brightscript_function_scan.hpp"
#include "hotspots_lumora/languages/brightscript/brightscript_shared_parse.hpp"
#include "hotspots_lumora/languages/front_end/parser.hpp"

namespace hotspots_lumora::languages {

ParseFunctionPtr brightscript_grammar_scan() {
  return scan_keeping_cohesion<cohesion::BrightScriptCohesionPropertiesListener>(
      "brightscript-translationunit", brightscript_translation_unit_spec<BrightScriptScanAndCohesionListener>());
}

namespace {

// The scan reads the tokens in one pass, and parses where that pass declines; either keeps
// its cohesion reading for the cohesion measure, which reads the same text next.

const ParserRegistration brightscript_rows({".brs", ".bs"}, [] {
  const ParseFunctionPtr brightscript_parser = brightscript_scanning_parser(brightscript_grammar_scan());
  return ParserRegistration::Rows{
    {".brs", "BrightScript", 38, brightscript_parser},
    {".bs", "BrighterScript", 39, brightscript_parser},
}; });

}  // namespace

}  // namespace hotspots_lumora::languages
