#!/usr/bin/env node
// Lists the functions of Dart files as a full parser of the language reads them, mapped to what
// the function scan reports, to count how many of them it finds: one line a function,
// FILE<TAB>LINE<TAB>NAME<TAB>KIND.
//
// The scan reports top-level functions with a body, the members with a body of classes, mixins,
// extensions and enums (methods, constructors, factories, getters, setters, operators), and the
// test blocks inside function bodies: `test(NAME, () {...})`, `setUp(() {...})` and
// `tearDown(() {...})` (a block body, no parameters); a top-level function whose body holds a
// test block is represented by its test blocks alone. Local functions and closures are part of
// the body they stand in; top-level getters and setters are none. Each starts on its first
// token's line (after its annotations).
//
// The parser is web-tree-sitter (0.25 or later: the grammar's wasm is of language version 15)
// with the Dart wasm of tree-sitter-wasms, both installed with npm outside the repository:
//
//   npm install --prefix DIR web-tree-sitter@0.25 tree-sitter-wasms@0.1.13
//   node bench/dart_functions.js DIR FOLDER > functions.tsv
//   node bench/dart_functions.js DIR FOLDER RESULTS   (against folder_review_bench RESULTS)
//   node bench/dart_functions.js --parameters DIR FOLDER > listing.tsv
//
// With --parameters each line has a fifth column, for bench/argument_counts.js --listing: the
// parameters the argument rules count in the signature. A parameter counts where it is typed or
// marked (`int x`, `final x`, `var x`, `this.x`, `super.key`, `void Function(int) cb`); an
// untyped one does not, nor does the name of the form `int cb(int x)`, whose own typed
// parameters count instead. A test block has none.
//
// Files the parser reads with an error are named on standard error: its functions there may
// be fewer than the file holds.
'use strict';
const fs = require('fs');
const path = require('path');
const { sources, treeSitter, report, run } = require('./function_share');

const withParameters = process.argv[2] === '--parameters';
const [dir, folder, results] = process.argv.slice(withParameters ? 3 : 2);
if (!dir || !folder) {
  process.stderr.write('usage: dart_functions.js [--parameters] PARSER_DIR FOLDER [RESULTS]\n');
  process.exit(2);
}
const TS = treeSitter(dir);

const MEMBER_BODIES = new Set(['class_body', 'extension_body', 'enum_body', 'mixin_body', 'extension_type_body']);
const TEST_CALLS = new Set(['test', 'scopedTest', 'setUp', 'tearDown']);

// The name a member's signature declares, through the signature kinds of a member.
function memberName(signature) {
  const inner = signature.namedChildren.find((c) => /_signature$/.test(c.type)) || signature;
  if (inner.type === 'operator_signature') {
    const op = inner.namedChildren.find((c) => /operator/.test(c.type) && c.type !== 'operator');
    return op ? op.text : 'operator';
  }
  const name = inner.namedChildren.find((c) => c.type === 'identifier');
  return name ? name.text : inner.type;
}

// The parameters of the list `list` the argument rules count, nested lists of the form
// `int cb(int x)` and typed parameters of function types included.
function counted(list) {
  let n = 0;
  for (const p of list.namedChildren) {
    if (p.type === 'optional_formal_parameters') {
      n += counted(p);
    } else if (p.type === 'formal_parameter') {
      const kids = p.namedChildren;
      const nested = kids.find((c) => c.type === 'formal_parameter_list');
      if (nested) n += counted(nested);
      else if (kids.length > 1 || (kids[0] && kids[0].type !== 'identifier')) n += 1;
      for (const f of kids.filter((c) => c.type === 'function_type')) {
        n += f.descendantsOfType('typed_identifier').length;
      }
    }
  }
  return n;
}

function parameterCount(signature) {
  const lists = [signature, ...signature.namedChildren.filter((c) => /_signature$/.test(c.type))];
  for (const s of lists) {
    const list = s.namedChildren.find((c) => c.type === 'formal_parameter_list');
    if (list) return counted(list);
  }
  return 0;
}

// The test block a call statement is, as [name, body] (its closure's block), or null: the
// call's name, then its arguments, the last closure with no parameters and a block body.
function testBlock(statement) {
  const kids = statement.namedChildren;
  if (kids.length < 2 || kids[0].type !== 'identifier' || !TEST_CALLS.has(kids[0].text)) return null;
  const args = kids[1].type === 'selector' && kids[1].namedChildren[0] && kids[1].namedChildren[0].type === 'argument_part'
    ? kids[1].namedChildren[0].namedChildren.find((c) => c.type === 'arguments') : null;
  if (!args) return null;
  const list = args.namedChildren.filter((c) => c.type === 'argument' || c.type === 'named_argument');
  const call = kids[0].text;
  const closureAt = call === 'setUp' || call === 'tearDown' ? 0 : 1;
  const closure = list[closureAt] && list[closureAt].namedChildren.find((c) => c.type === 'function_expression');
  if (!closure) return null;
  const params = closure.namedChildren.find((c) => c.type === 'formal_parameter_list');
  const body = closure.namedChildren.find((c) => c.type === 'function_expression_body');
  if (!params || params.namedChildren.length > 0 || !body || !body.namedChildren.some((c) => c.type === 'block')) return null;
  const name = closureAt === 0 ? call : list[0].text;
  return [name, body];
}

// The test blocks inside a function body, nested ones too.
function tests(body, out) {
  const walk = (n) => {
    if (n.type === 'expression_statement') {
      const t = testBlock(n);
      if (t) out.push([n.startPosition.row + 1, t[0], 'test', 0]);
    }
    for (const c of n.children) walk(c);
  };
  walk(body);
  return out;
}

function functions(root) {
  const out = [];
  const pairs = (parent, isMember) => {
    const kids = parent.namedChildren;
    for (let i = 0; i + 1 < kids.length; ++i) {
      const sig = kids[i];
      const body = kids[i + 1];
      if (body.type !== 'function_body') continue;
      if (isMember && sig.type === 'method_signature') {
        out.push([sig.startPosition.row + 1, memberName(sig), 'member', parameterCount(sig)]);
        tests(body, out);
      } else if (!isMember && sig.type === 'function_signature') {
        const inner = tests(body, []);
        if (inner.length) out.push(...inner);
        else out.push([sig.startPosition.row + 1, memberName(sig), 'function', parameterCount(sig)]);
      }
    }
  };
  const walk = (n) => {
    if (MEMBER_BODIES.has(n.type)) pairs(n, true);
    for (const c of n.namedChildren) {
      if (c.type === 'function_body') continue;
      walk(c);
    }
  };
  pairs(root, false);
  walk(root);
  return out;
}

run(async () => {
  await TS.Parser.init();
  const language = await TS.Language.load(
      path.join(path.resolve(dir), 'node_modules', 'tree-sitter-wasms', 'out', 'tree-sitter-dart.wasm'));
  const parser = new TS.Parser();
  parser.setLanguage(language);
  const found = new Map();  // file -> [[line, name, kind]]
  for (const file of sources(path.resolve(folder), /\.dart$/).sort()) {
    const tree = parser.parse(fs.readFileSync(file, 'utf8'));
    if (tree.rootNode.hasError) process.stderr.write(`read with an error: ${file}\n`);
    found.set(file, functions(tree.rootNode));
  }
  if (withParameters) {
    for (const [file, fns] of found) for (const f of fns) console.log(f.join('\t').replace(/^/, `${file}\t`));
  } else {
    report(found, results);
  }
});
