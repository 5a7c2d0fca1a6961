#pragma once

// The bookkeeping every nesting counter shares. A counter tells its recorder when a nesting
// construct (if, loop, switch, else and the like) is entered and left and when a logical
// operator of a condition is met; the recorder keeps the current and deepest depth, one block
// per construct in order of entry, and one record per conditional with at least one
// operator. Lines are the 1-based token lines of the parsed text. One recorder serves one
// walk and is never reset.

#include <vector>

#include <antlr4-runtime.h>

namespace hotspots_lumora::languages::nestedcomplexity {

// One block of nested logic.
struct ComplexityBlock {
  int depth = 0;        // at entry; 1 for a construct inside no other
  int linesOfCode = 0;  // last token's line - first token's line + 1, never below 0
  int startLine = 0;    // line of the first token

  ComplexityBlock(int depth_at_entry, int first_line, int last_line)
      : depth(depth_at_entry), linesOfCode(last_line - first_line + 1 < 0 ? 0 : last_line - first_line + 1),
        startLine(first_line) {}
  ComplexityBlock(int depth_at_entry, const antlr4::Token* first, const antlr4::Token* last);
  bool operator==(const ComplexityBlock&) const = default;
};

// One recorded conditional.
struct ComplexConditionalExpression {
  int startLine = 0;  // first line of its construct; 0 when the operators followed an exit
  int endLine = 0;    // line of its last operator, never below startLine
  int numberOfBranches = 0;  // logical operators counted, at least 1
  bool operator==(const ComplexConditionalExpression&) const = default;
};

class ComplexConditionalRecorder {
 public:
  void startConditional(int first_line);
  void endConditional();
  void countOperator(int operator_line);
  // A further condition of the open construct (an else-if line): the operators before it and
  // those after it are two conditionals.
  void startFurtherCondition(int first_line);
  bool isInsideConditional() const { return openConditionals_ >= 1; }
  const std::vector<ComplexConditionalExpression>& complexConditionals() const { return expressions_; }

 private:
  void flushPendingConditional();

  std::vector<ComplexConditionalExpression> expressions_;
  int openConditionals_ = 0;
  int branchCount_ = 0;
  int pendingStartLine_ = 0;
  int pendingEndLine_ = 0;
};

class NestedLogicRecorder {
 public:
  void enterNesting(int first_line, int last_line);
  void enterNesting(const antlr4::Token* first, const antlr4::Token* last);
  void exitNesting();
  void countConditionalOperator(int operator_line) { conditionalRecorder_.countOperator(operator_line); }
  void countConditionalOperator(const antlr4::Token* op);
  void startFurtherCondition(const antlr4::Token* first);
  void startFurtherCondition(int first_line) { conditionalRecorder_.startFurtherCondition(first_line); }
  bool isInsideConditional() const { return conditionalRecorder_.isInsideConditional(); }

  int complexityValue() const { return maxDepth_; }
  const std::vector<ComplexityBlock>& shapes() const { return blocks_; }
  const std::vector<ComplexConditionalExpression>& complexConditionals() const {
    return conditionalRecorder_.complexConditionals();
  }

 private:
  std::vector<ComplexityBlock> blocks_;
  ComplexConditionalRecorder conditionalRecorder_;
  int currentDepth_ = 0;
  int maxDepth_ = 0;
};

// The three results of a counter that records into one recorder: counters derive from it
// beside their grammar's listener and drive `recorder_` from their hooks.
class RecordedNesting {
 public:
  int complexityValue() const { return recorder_.complexityValue(); }
  const std::vector<ComplexityBlock>& shapes() const { return recorder_.shapes(); }
  const std::vector<ComplexConditionalExpression>& complexConditionals() const {
    return recorder_.complexConditionals();
  }

 protected:
  NestedLogicRecorder recorder_;
};

// What every nesting counter answers after its walk, read by the result extraction.
template <class Counter>
concept NestedComplexityResults = requires(const Counter& c) {
  { c.complexityValue() } -> std::convertible_to<int>;
  { c.shapes() } -> std::convertible_to<const std::vector<ComplexityBlock>&>;
  { c.complexConditionals() } -> std::convertible_to<const std::vector<ComplexConditionalExpression>&>;
};

}  // namespace hotspots_lumora::languages::nestedcomplexity
