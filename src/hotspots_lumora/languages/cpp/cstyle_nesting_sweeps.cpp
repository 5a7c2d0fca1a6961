#include "hotspots_lumora/languages/cpp/cstyle_nesting_sweeps.hpp"

#include <algorithm>
#include <memory>
#include <tuple>
#include <utility>

#include "CStyleNestedComplexityLexer.h"
#include "CStyleNestedComplexityParser.h"
#include "hotspots_lumora/languages/antlr.hpp"
#include "hotspots_lumora/languages/cpp/cstyle_nested_complexity_counter.hpp"

namespace hotspots_lumora::languages {

namespace {

namespace cx = recommendations::complexity;
using Lexer = generated::CStyleNestedComplexityLexer;
using Parser = generated::CStyleNestedComplexityParser;

NestingSweep sweep_of(const CStyleNestedComplexityCounter& counter) {
  NestingSweep s;
  s.nested_complexity = counter.complexityValue();
  s.nesting_shape.reserve(counter.shapes().size());
  for (const auto& b : counter.shapes()) s.nesting_shape.push_back({b.linesOfCode, b.depth, b.startLine});
  s.complex_conditionals = cx::to_complex_conditional(counter.complexConditionals());
  s.has_pre_proc_else_block = counter.hasPreProcElseBlock();
  return s;
}

template <class ContextFn>
NestingSweep run_sweep(ContextFn context_fn, std::string_view path, std::string_view text) {
  const auto setup = parser_spec<Lexer, Parser, CStyleNestedComplexityCounter>(context_fn);
  return run_parse(setup, [](CStyleNestedComplexityCounter& c) { return sweep_of(c); }, path, text);
}

cx::NestingResult result_of(NestingSweep s) {
  return cx::NestingResult{std::to_string(s.nested_complexity), std::move(s.nesting_shape),
                           std::move(s.complex_conditionals)};
}

}  // namespace

NestingSweep join_sweeps(const NestingSweep& first, const NestingSweep& second) {
  NestingSweep joined;
  joined.nested_complexity = std::max(first.nested_complexity, second.nested_complexity);
  joined.nesting_shape = first.nesting_shape;
  joined.nesting_shape.insert(joined.nesting_shape.end(), second.nesting_shape.begin(), second.nesting_shape.end());
  // A set union ordered by start line; entries of one line keep a fixed order among themselves.
  const auto key = [](const cx::ShapeEntry& e) { return std::make_tuple(e.start_line.value_or(0), e.loc, e.depth); };
  std::sort(joined.nesting_shape.begin(), joined.nesting_shape.end(),
            [&](const cx::ShapeEntry& a, const cx::ShapeEntry& b) { return key(a) < key(b); });
  joined.nesting_shape.erase(std::unique(joined.nesting_shape.begin(), joined.nesting_shape.end()),
                             joined.nesting_shape.end());
  joined.complex_conditionals = first.complex_conditionals;
  joined.has_pre_proc_else_block = first.has_pre_proc_else_block;
  return joined;
}

cx::NestedComplexityParser cstyle_nested_parser(std::string id) {
  return std::make_shared<const cx::MeasureParser<cx::NestingResult>>(cx::MeasureParser<cx::NestingResult>{
      std::move(id), [](std::string_view path, std::string_view text) {
        NestingSweep first = run_sweep([](Parser& p) { return p.pre_proc_if_method(); }, path, text);
        if (!first.has_pre_proc_else_block) return result_of(std::move(first));
        const NestingSweep second = run_sweep([](Parser& p) { return p.pre_proc_else_method(); }, path, text);
        return result_of(join_sweeps(first, second));
      }});
}

}  // namespace hotspots_lumora::languages
