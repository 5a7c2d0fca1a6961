/*
 * Turns a walk's enter, exit, operator and further-condition calls into depth blocks and
 * conditional records. Entering and leaving a construct also reaches the conditional recorder,
 * which holds one pending run of operators and flushes it at each such boundary. Calls must come
 * in walk order, since the depth and the pending run carry over from one to the next.
 */
#include "hotspots_lumora/languages/nestedcomplexity/nested_logic_recorder.hpp"

#include <algorithm>

namespace hotspots_lumora::languages::nestedcomplexity {

namespace {

// A rule that matched nothing may have no stop token; its start line stands in.
int line_of(const antlr4::Token* token, int fallback = 0) {
  return token != nullptr ? static_cast<int>(token->getLine()) : fallback;
}

}  // namespace

ComplexityBlock::ComplexityBlock(int depth_at_entry, const antlr4::Token* first, const antlr4::Token* last)
    : ComplexityBlock(depth_at_entry, line_of(first), line_of(last, line_of(first))) {}

void ComplexConditionalRecorder::startConditional(int first_line) {
  // Flushed first, so the outer construct's operators keep their own start line.
  flushPendingConditional();
  ++openConditionals_;
  pendingStartLine_ = first_line;
}

void ComplexConditionalRecorder::endConditional() {
  flushPendingConditional();
  // Clamped because a count of -1 would make the next construct's operators be ignored.
  openConditionals_ = std::max(0, openConditionals_ - 1);
}

void ComplexConditionalRecorder::countOperator(int operator_line) {
  if (openConditionals_ < 1) return;
  ++branchCount_;
  pendingEndLine_ = operator_line;
}

void ComplexConditionalRecorder::startFurtherCondition(int first_line) {
  if (openConditionals_ < 1) return;
  // The open count stays as it is: one exit still closes the whole construct.
  flushPendingConditional();
  pendingStartLine_ = first_line;
}

void ComplexConditionalRecorder::flushPendingConditional() {
  if (branchCount_ >= 1) {
    expressions_.push_back({pendingStartLine_, std::max(pendingStartLine_, pendingEndLine_), branchCount_});
  }
  branchCount_ = 0;
  pendingStartLine_ = 0;
  pendingEndLine_ = 0;
}

void NestedLogicRecorder::enterNesting(int first_line, int last_line) {
  ++currentDepth_;
  blocks_.emplace_back(currentDepth_, first_line, last_line);
  maxDepth_ = std::max(maxDepth_, currentDepth_);
  conditionalRecorder_.startConditional(first_line);
}

void NestedLogicRecorder::enterNesting(const antlr4::Token* first, const antlr4::Token* last) {
  enterNesting(line_of(first), line_of(last, line_of(first)));
}

void NestedLogicRecorder::exitNesting() {
  --currentDepth_;
  conditionalRecorder_.endConditional();
}

void NestedLogicRecorder::startFurtherCondition(const antlr4::Token* first) {
  if (first != nullptr) conditionalRecorder_.startFurtherCondition(static_cast<int>(first->getLine()));
}

void NestedLogicRecorder::countConditionalOperator(const antlr4::Token* op) {
  if (op != nullptr) countConditionalOperator(static_cast<int>(op->getLine()));
}

}  // namespace hotspots_lumora::languages::nestedcomplexity
