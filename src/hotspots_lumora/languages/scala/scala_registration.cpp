// The table rows of Scala.

#include "ScalaLexer.h"
#include "ScalaParser.h"
#include "hotspots_lumora/languages/parser.hpp"
#include "hotspots_lumora/languages/scala/scala_function_listener.hpp"
#include "hotspots_lumora/languages/scala/scala_translationunit.hpp"

namespace hotspots_lumora::languages {

namespace {

const ParserRegistration scala_rows({
    {".scala", "Scala", 49,
     make_function_scan("scala-functions",
                        parser_spec<generated::ScalaLexer, generated::ScalaParser, ScalaMethodListener>(
                            scala_translationunit))},
});

}  // namespace

}  // namespace hotspots_lumora::languages
