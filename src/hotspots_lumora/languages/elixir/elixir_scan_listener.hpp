#pragma once

// The one walk of the function scan's tree that gives both of its readings: the scan's records
// and the file's cohesion. The cohesion reading's functions are the def and defp clauses the
// scan records, as each stood when it was made (a template found inside one later is the
// scan's alone), so the cohesion side copies the record the scan has just made at the same
// definition instead of composing it again from the tree: that composing walks every token of
// the body for its text, a second time for every definition of every file.

#include <cstddef>

#include "ElixirParser.h"
#include "hotspots_lumora/languages/elixir/elixir_cohesion_properties_listener.hpp"
#include "hotspots_lumora/languages/elixir/elixir_function_listener.hpp"
#include "hotspots_lumora/languages/scans/shared_tree.hpp"

namespace hotspots_lumora::languages {

// The scan's listener, telling which definition its latest record was made at.
class ElixirScanFunctions : public ElixirFunctionListener {
 public:
  void enterFunction(Parser::FunctionContext* ctx) override {
    const std::size_t before = getFunctions().size();
    ElixirFunctionListener::enterFunction(ctx);
    if (getFunctions().size() > before) latest_ = ctx;
  }

  // The record made at `ctx` when it is the latest one made, else nothing.
  const FunctionDefinition* made_at(const Parser::FunctionContext* ctx) {
    return latest_ == ctx && latest_ != nullptr ? &getFunctions().back() : nullptr;
  }

 private:
  const Parser::FunctionContext* latest_ = nullptr;
};

// The cohesion listener beside that scan: a definition the scan has just recorded is copied
// from it; any other it reads as the cohesion listener alone does.
class ElixirScanCohesion : public cohesion::ElixirCohesionPropertiesListener {
 public:
  void follow(ElixirScanFunctions& scan) { scan_ = &scan; }

  void enterFunction(Parser::FunctionContext* ctx) override {
    if (const FunctionDefinition* made = scan_ != nullptr ? scan_->made_at(ctx) : nullptr) {
      getFunctions().push_back(*made);
      return;
    }
    ElixirCohesionPropertiesListener::enterFunction(ctx);
  }

 private:
  ElixirScanFunctions* scan_ = nullptr;
};

// Both walked as PairedListener walks them: the scan enters each node first.
class ElixirScanListener : public PairedListener<ElixirScanFunctions, ElixirScanCohesion> {
 public:
  ElixirScanListener() { second().follow(first()); }
  // The cohesion side points into this object.
  ElixirScanListener(const ElixirScanListener&) = delete;
  ElixirScanListener& operator=(const ElixirScanListener&) = delete;
};

}  // namespace hotspots_lumora::languages
