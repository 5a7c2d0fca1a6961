// The table rows of PowerShell: scripts, modules and module manifests alike.

#include "hotspots_lumora/languages/front_end/parser.hpp"
#include "hotspots_lumora/languages/powershell/powershell_piece_reuse.hpp"

namespace hotspots_lumora::languages {

namespace {

// The scan keeps its tree's cohesion reading for the cohesion measure, which reads the same
// text next, and the readings of its pieces for the next version of the file.
ParseFunctionPtr power_shell_parser() { return powershell_piece_scan().scan(); }

const ParserRegistration powershell_rows({".ps1", ".psm1", ".psd1"}, [] {
  return ParserRegistration::Rows{
    {".ps1", "PowerShell", 32, power_shell_parser()},
    {".psm1", "PowerShell", 33, power_shell_parser()},
    {".psd1", "PowerShell", 34, power_shell_parser()},
}; });

}  // namespace

}  // namespace hotspots_lumora::languages
