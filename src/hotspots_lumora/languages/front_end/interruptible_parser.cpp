#include "hotspots_lumora/languages/front_end/interruptible_parser.hpp"

#include <new>
#include <string>

#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/front_end/block_error_node.hpp"
#include "hotspots_lumora/languages/prediction/prediction_cache.hpp"

namespace hotspots_lumora::languages {

NestingTooDeep::NestingTooDeep(std::size_t depth)
    : std::runtime_error("Input nested too deeply to parse (" + std::to_string(depth) + " levels)") {}

namespace {
// Rules entered and not yet left by the parsers of this thread: none while no parse is under
// way, the one moment a grammar's prediction caches may be emptied.
thread_local std::size_t t_open_rules = 0;

void entered() { ++t_open_rules; }
void left() {
  if (t_open_rules > 0) --t_open_rules;
}
}  // namespace

void InterruptibleParser::check_entry() {
  if (veltarion::util::current_token()->test_and_clear()) throw ParserInterrupted();
  if (depth_ >= kMaxRuleDepth) throw NestingTooDeep(depth_);
  // A parse's first rule: its grammar is in use now; its caches may be emptied only while no
  // parse of this thread is under way.
  if (depth_ == 0) {
    // Before the caches are touched: beside another thread's parses, the grammar must be this
    // thread's alone.
    claim_grammar(getATN());
    note_prediction_cache_use(*getInterpreter<antlr4::atn::ParserATNSimulator>(), t_open_rules == 0);
  }
}

bool rules_open_on_this_thread() { return t_open_rules > 0; }

// Rule entry and exit do what the runtime's do, but reach the parent context by a static
// cast: every context a generated parser makes has a rule context for its parent (or none),
// and the runtime's dynamic casts, which compare type names across libraries, were most of
// the cost of a rule: an island grammar enters one or two for every token.
void InterruptibleParser::enterRule(antlr4::ParserRuleContext* localctx, size_t state, size_t /*rule_index*/) {
  check_entry();
  setState(state);
  _ctx = localctx;
  _ctx->start = _input->LT(1);
  if (_buildParseTrees && _ctx->parent != nullptr) static_cast<antlr4::ParserRuleContext*>(_ctx->parent)->addChild(_ctx);
  if (!_parseListeners.empty()) triggerEnterRuleEvent();
  ++depth_;
  entered();
}

void InterruptibleParser::enterRecursionRule(antlr4::ParserRuleContext* localctx, size_t state,
                                             size_t rule_index, int precedence) {
  check_entry();
  antlr4::Parser::enterRecursionRule(localctx, state, rule_index, precedence);
  ++depth_;
  entered();
}

void InterruptibleParser::unrollRecursionContexts(antlr4::ParserRuleContext* parentctx) {
  if (depth_ > 0) {
    --depth_;
    left();
  }
  antlr4::Parser::unrollRecursionContexts(parentctx);
}

void InterruptibleParser::exitRule() {
  if (depth_ > 0) {
    --depth_;
    left();
  }
  // Past the end of input the last token matched is the end itself.
  _ctx->stop = _matchedEOF ? _input->LT(1) : _input->LT(-1);
  if (!_parseListeners.empty()) triggerExitRuleEvent();
  setState(_ctx->invokingState);
  _ctx = static_cast<antlr4::ParserRuleContext*>(_ctx->parent);
}

TerminalNodeBlocks::~TerminalNodeBlocks() {
  using antlr4::tree::TerminalNodeImpl;
  for (std::size_t b = 0; b < blocks_.size(); ++b) {
    const std::size_t n = b + 1 == blocks_.size() ? used_ : kPerBlock;
    auto* nodes = reinterpret_cast<TerminalNodeImpl*>(blocks_[b]->bytes);
    for (std::size_t i = 0; i < n; ++i) nodes[i].TerminalNodeImpl::~TerminalNodeImpl();
  }
}

antlr4::tree::TerminalNodeImpl* TerminalNodeBlocks::make(antlr4::Token* symbol) {
  using antlr4::tree::TerminalNodeImpl;
  if (used_ == kPerBlock) {
    blocks_.push_back(std::unique_ptr<Block>(new Block));  // uninitialised: each node is made in place
    used_ = 0;
  }
  void* place = blocks_.back()->bytes + used_ * sizeof(TerminalNodeImpl);
  ++used_;
  return ::new (place) TerminalNodeImpl(symbol);
}

antlr4::Token* InterruptibleParser::consume() {
  if (!_buildParseTrees || !_parseListeners.empty()) return antlr4::Parser::consume();
  antlr4::Token* token = getCurrentToken();
  if (token->getType() != antlr4::Token::EOF) getInputStream()->consume();
  antlr4::tree::TerminalNode* node = nullptr;
  if (_errHandler->inErrorRecoveryMode(this)) {
    // Tracked, and so freed with the parser, as the runtime's own error nodes are.
    node = getTreeTracker().createInstance<BlockErrorNode>(token);
  } else {
    node = terminals_.make(token);
  }
  _ctx->addChild(node);
  return token;
}

void InterruptibleParser::reset() {
  antlr4::Parser::reset();
  for (std::size_t d = depth_; d > 0; --d) left();
  depth_ = 0;
}

}  // namespace hotspots_lumora::languages
