#pragma once

// One function found by a function listener, as the listener composed it.

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "hotspots_lumora/languages/arguments/argument_description.hpp"

namespace hotspots_lumora::languages {

class FunctionDefinition {
 public:
  // The kinds of function; the ordinals are part of stored results.
  enum class FunctionTypes {
    Unknown = 0,
    StandaloneFn = 1,
    Constructor = 2,
    MemberFn = 3,
    LambdaFn = 4,
    PropertyNameFn = 5,
    ExpressionFn = 6,
    FatArrrowFn = 7,
    JasmineBddFn = 8,
  };

  enum class Metadata { TestCode = 0, OverriddenMethod = 1 };

  // One block of embedded template text inside the function, with its own lines.
  struct EmbeddedTemplate {
    int startLine;
    int endLine;
  };

  using MetadataEntry = std::pair<Metadata, bool>;

  FunctionDefinition(std::string name_, int start_line, int end_line, std::string body_,
                     FunctionTypes kind = FunctionTypes::Unknown)
      : name(std::move(name_)), startLine(start_line), endLine(end_line), body(std::move(body_)),
        typeOfFunction(kind) {}

  void addEmbeddedTemplate(EmbeddedTemplate block) { embedded.push_back(block); }
  void addMetadata(std::optional<MetadataEntry> entry) {
    if (entry) metadata.push_back(*entry);
  }

  // Field names follow the record every listener of every language fills.
  std::string name;
  int startLine;
  int endLine;
  std::string body;
  std::vector<MetadataEntry> metadata;
  std::vector<EmbeddedTemplate> embedded;
  FunctionTypes typeOfFunction;
  // The formal arguments as the language's argument extractor reads them, taken from the
  // scan's own tree; set only where that reading is certain to equal a parse of the
  // function's lines on their own (see ParsedFunction::scanned_arguments).
  std::shared_ptr<const std::vector<arguments::ArgumentDescription>> scannedArguments;
  // Characters into the start line where the function begins and into the end line where it
  // ends (exclusive); -1 when unknown.
  int startColumn = -1;
  int endColumn = -1;
};

// The constant's name ("Constructor", "FatArrrowFn", ...).
const char* function_type_name(FunctionDefinition::FunctionTypes kind);

}  // namespace hotspots_lumora::languages
