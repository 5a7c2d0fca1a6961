#!/usr/bin/env node
// Lists the functions of PowerShell files as a full parser of the language reads them, mapped to
// what the function scan reports, to count how many of them it finds: one line a function,
// FILE<TAB>LINE<TAB>NAME<TAB>KIND.
//
// The scan reports `function NAME` declarations (not `filter` or `workflow`) wherever they
// stand, a function declared in another's body too (`begin { function Helper { } }`), `$name =
// { }` script blocks, `It "name" ... { }` tests and the BeforeEach/AfterEach/BeforeAll/AfterAll
// blocks, these only outside the body of a function, script block or test, and the methods and
// constructors of classes, wherever the class stands. Each starts on its first token's line.
//
// The parser is web-tree-sitter (0.25 or later) with the tree-sitter-powershell grammar's wasm
// build, both installed with npm outside the repository:
//
//   npm install --prefix DIR web-tree-sitter@0.25.10 && (cd DIR && npm pack tree-sitter-powershell@0.26.4 && tar xzf tree-sitter-powershell-0.26.4.tgz)
//   node bench/powershell_functions.js DIR FOLDER > functions.tsv
//   node bench/powershell_functions.js DIR FOLDER RESULTS   (against folder_review_bench RESULTS)
//   node bench/powershell_functions.js --parameters DIR FOLDER > listing.tsv
//
// With --parameters each line has a fifth column, for bench/argument_counts.js --listing: the
// parameters the argument rules count, those in parentheses after a function's name and those
// of a param(...) block at the top of its body (of a script block's body, of a test block's
// body); a param(...) block further in (a nested script block, a loop's block) adds none.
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
  process.stderr.write('usage: powershell_functions.js [--parameters] PARSER_DIR FOLDER [RESULTS]\n');
  process.exit(2);
}
const TS = treeSitter(dir);

// The node of `type` that `node` is, through a chain of single named children.
function only(node, type) {
  for (let n = node; n; n = n.namedChildren.length === 1 ? n.namedChildren[0] : null)
    if (n.type === type) return n;
  return null;
}

// The parameters of a function (its function_statement) or of a block (its
// script_block_expression): those of the parameter declaration after the name and those of
// the param block that opens the body.
function parameters(n) {
  const count = (list) => (list ? list.namedChildren.filter((c) => c.type === 'script_parameter').length : 0);
  const declared = n.namedChildren.find((c) => c.type === 'function_parameter_declaration');
  const block = n.type === 'script_block' ? n : n.namedChildren.find((c) => c.type === 'script_block');
  const param = block && block.namedChildren.find((c) => c.type === 'param_block');
  const list = (p) => p && p.namedChildren.find((c) => c.type === 'parameter_list');
  return count(list(declared)) + count(list(param));
}

function functions(root) {
  const out = [];
  const walk = (n, inBody) => {
    if (n.type === 'class_method_definition') {
      const name = n.namedChildren.find((c) => c.type === 'simple_name');
      const list = n.namedChildren.find((c) => c.type === 'class_method_parameter_list');
      const count = list ? list.namedChildren.filter((c) => c.type === 'class_method_parameter').length : 0;
      out.push([n.startPosition.row + 1, name ? name.text : '', 'method', count]);
      for (const c of n.children) walk(c, true);
      return;
    }
    if (n.type === 'function_statement') {
      const name = n.namedChildren.find((c) => c.type === 'function_name');
      if (n.child(0).text.toLowerCase() === 'function')
        out.push([n.startPosition.row + 1, name ? name.text : '', 'function', parameters(n)]);
      for (const c of n.children) walk(c, true);
      return;
    }
    if (n.type === 'assignment_expression') {
      const operator = n.namedChildren.find((c) => c.type === 'assignement_operator');
      const value = n.childForFieldName('value');
      const variable = n.namedChildren[0] && only(n.namedChildren[0], 'variable');
      if (operator && operator.text === '=' && variable && value && only(value, 'script_block_expression') &&
          /^\$[A-Za-z_][\w:?-]*$/.test(variable.text)) {
        if (!inBody) {
          out.push([n.startPosition.row + 1, variable.text.slice(1), 'script block',
                    parameters(only(value, 'script_block_expression').namedChildren.find((c) => c.type === 'script_block'))]);
        }
        for (const c of n.children) walk(c, inBody || c.id === value.id);
        return;
      }
    }
    if (n.type === 'command') {
      const command = (n.childForFieldName('command_name') || { text: '' }).text.toLowerCase();
      const elements = n.childForFieldName('command_elements');
      const args = elements ? elements.namedChildren.filter((c) => c.type !== 'command_argument_sep') : [];
      const blocks = args.filter((a) => only(a, 'script_block_expression'));
      const name = args.length ? only(args[0], 'string_literal') : null;
      const oneLine = name && name.namedChildren[0] &&
          /^(expandable_string_literal|verbatim_string_(literal|characters))$/.test(name.namedChildren[0].type);
      let body;
      if (command === 'it' && oneLine && blocks.length) body = blocks[blocks.length - 1];
      if (/^(before|after)(each|all)$/.test(command) && args.length && only(args[0], 'script_block_expression'))
        body = args[0];
      if (body && !inBody) {
        const block = only(body, 'script_block_expression').namedChildren.find((c) => c.type === 'script_block');
        out.push([n.startPosition.row + 1, command === 'it' ? name.text : command, 'test', block ? parameters(block) : 0]);
        const into = (c) => (c.id === body.id ? walk(c, true) : c.children.forEach(into));
        n.children.forEach(into);
        return;
      }
    }
    for (const c of n.children) walk(c, inBody);
  };
  walk(root, false);
  return out;
}

run(async () => {
  await TS.Parser.init();
  const language = await TS.Language.load(
      path.join(path.resolve(dir), 'package', 'tree-sitter-powershell.wasm'));
  const parser = new TS.Parser();
  parser.setLanguage(language);
  const found = new Map();  // file -> [[line, name, kind]]
  for (const file of sources(path.resolve(folder), /\.(ps1|psm1)$/i).sort()) {
    const tree = parser.parse(fs.readFileSync(file, 'utf8'));
    if (tree.rootNode.hasError) process.stderr.write(`read with an error: ${file}\n`);
    found.set(file, functions(tree.rootNode));
  }
  if (withParameters) {
    for (const [file, fns] of found) for (const f of fns) console.log(`${file}\t${f.join('\t')}`);
  } else {
    report(found, results);
  }
});
