// The table rows of PowerShell: scripts, modules and module manifests alike.

#include "PowerShellLexer.h"
#include "PowerShellParser.h"
#include "hotspots_lumora/languages/parser.hpp"
#include "hotspots_lumora/languages/powershell/powershell_function_listener.hpp"

namespace hotspots_lumora::languages {

namespace {

using generated::PowerShellLexer;
using generated::PowerShellParser;

ParseFunctionPtr power_shell_parser() {
  static const ParseFunctionPtr parse = make_function_scan(
      "power-shell-functions", parser_spec<PowerShellLexer, PowerShellParser, PowerShellFunctionListener>(
                                   [](PowerShellParser& p) { return p.translationunit(); }));
  return parse;
}

const ParserRegistration powershell_rows({
    {".ps1", "PowerShell", 32, power_shell_parser()},
    {".psm1", "PowerShell", 33, power_shell_parser()},
    {".psd1", "PowerShell", 34, power_shell_parser()},
});

}  // namespace

}  // namespace hotspots_lumora::languages
