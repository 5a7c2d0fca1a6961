#pragma once

// The Python function scan also reads the file for the cohesion measure: its tree holds every
// definition with its name and body, so the scan walks the cohesion listener too and keeps
// that reading, which the cohesion measure takes for the same text instead of parsing the
// file again with the full grammar.

#include "Python3MicroLexer.h"
#include "Python3MicroParser.h"
#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/python/python3_cohesion_properties_listener.hpp"
#include "hotspots_lumora/languages/python/python_micro_function_listener.hpp"
#include "hotspots_lumora/languages/scans/shared_tree.hpp"
#include "hotspots_lumora/recommendations/cohesion.hpp"

namespace hotspots_lumora::languages {

// Names the kept reading: the cohesion parser's own listener is the full grammar's.
struct PythonCohesionReadingTag;

using PythonScanAndCohesionListener = PairedListener<Python3MicroFunctionListener, cohesion::Python3MicroCohesionListener>;

}  // namespace hotspots_lumora::languages
