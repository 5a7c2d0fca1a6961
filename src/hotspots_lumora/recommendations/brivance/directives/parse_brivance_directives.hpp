#pragma once

// In-code directives: comments such as // @Veltarion(disable:"Complex Method") that switch
// function-level rules off for the function that follows them. This finds the comment lines of
// a file with its language's line-counting rule, parses each tagged comment line on its own,
// keeps the rules a directive may disable and assigns each directive to the function below it.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "hotspots_lumora/languages/front_end/parsed_function.hpp"
#include "hotspots_lumora/recommendations/code_properties.hpp"
#include "tidemark/complexity/loco_rules.hpp"

namespace hotspots_lumora::recommendations::brivance::directives {

// What one comment line asks for: its rule names as written (quotes removed) in order of
// appearance, and whether any request is disable-all.
struct DirectiveRequests {
  bool disable_all = false;
  std::vector<std::string> rules;
  friend bool operator==(const DirectiveRequests&, const DirectiveRequests&) = default;
};

// Parses one comment text with the directive grammar. Never fails for any text; an interrupted
// thread ends it with Interrupted.
using DirectivesParseFn = DirectiveRequests (*)(std::string_view file_path, std::string_view text);

// The grammar lives in its own library, which registers its parse function here at start-up.
class DirectivesParserRegistration {
 public:
  explicit DirectivesParserRegistration(DirectivesParseFn parse);
};
// The registered parse function; throws std::logic_error when no grammar library is linked.
DirectivesParseFn make_directives_parser();

struct Directive {
  std::int64_t line_number = 0;
  std::vector<std::string> rules;
  std::optional<bool> disable_all;  // present until expand_disable_all
  friend bool operator==(const Directive&, const Directive&) = default;
};

struct IndexedLine {
  std::int64_t line_number = 0;  // from 1
  std::string_view text;         // without its line break
  friend bool operator==(const IndexedLine&, const IndexedLine&) = default;
};

// The 13 rules a directive can switch off, in the order disable-all lists them.
std::span<const std::string_view> all_supported_rules();
bool function_level_code_smell(std::string_view rule);

// "@" directly followed by "veltarion" in any letter case, anywhere in the text.
bool has_directive_tag(std::string_view text);

// Lines end at LF or CR LF (a lone CR stays in the text); line breaks at the end make no empty
// last line; an empty text is one empty line. The views point into `input`.
std::vector<IndexedLine> index_lines_from(std::string_view input);
std::vector<IndexedLine> filter_commented_lines(const tidemark::complexity::LanguageRule& rule,
                                                const std::vector<IndexedLine>& lines);

std::optional<Directive> comment_to_directives(std::string_view file_path, const IndexedLine& comment);
Directive keep_valid_rules(std::string_view file_path, Directive directive);
Directive expand_disable_all(Directive directive);
bool is_directive(const Directive& directive);

// The directives of a file in line order; nothing when there are none.
std::optional<std::vector<Directive>> directives_in(std::string_view file_path, std::string_view input,
                                                    const tidemark::complexity::LanguageRule& rule);
std::optional<std::vector<Directive>> directives_with_line_numbers_in(std::string_view file_path,
                                                                      std::string_view input);

// Each directive goes to the first function starting at or after its line; the result is by
// function, and within a function by directive line.
std::vector<FunctionDirective> assign_directives_to(const languages::ParsedFunctions& functions,
                                                    const std::vector<Directive>& directives);
std::vector<FunctionDirective> directives_by_function(const languages::ParsedFunctions& functions,
                                                      std::string_view file_path, std::string_view content);

}  // namespace hotspots_lumora::recommendations::brivance::directives
