#!/usr/bin/env node
// Compares the argument count a review gives each function with the parameters a full parser
// of the language reads in its signature, by file and start line: every function whose counts
// differ, the functions the parser has no definition at, and the share that agree.
//
// The counts come from parse_bench's dump (VX_PARSE_BENCH_DUMP, its "args" lines); the parser
// is web-tree-sitter with the grammars of tree-sitter-wasms, installed with npm outside the
// repository:
//
//   npm install --prefix DIR web-tree-sitter@0.20.8 tree-sitter-wasms@0.1.13
//   VX_PARSE_BENCH_DUMP=dump.tsv build/bench/parse_bench FOLDER 1
//   node bench/argument_counts.js DIR LANGUAGE FOLDER dump.tsv
//
// LANGUAGE is one of the rows of LANGUAGES below. A definition is keyed by the line it starts
// on and by the line of its keyword or name, as the scan starts a function at either. Where
// the rules leave a parameter uncounted (a receiver), the row leaves it out too.
'use strict';
const fs = require('fs');
const path = require('path');
const { sources, treeSitter, run } = require('./function_share');

const named = (n) => n.namedChildren.filter((c) => c.type !== 'comment');

// The parameters of the list node `list` (a formal_parameters or parameter_list node) that
// are not `skip`ped.
const listed = (list, skip = () => false) => (list ? named(list).filter((c) => !skip(c)).length : 0);

const LANGUAGES = {
  swift: {
    files: /\.swift$/,
    definitions: new Set(['function_declaration', 'init_declaration']),
    parameters: (n) => n.namedChildren.filter((c) => c.type === 'parameter').length,
  },
  typescript: {
    files: /\.(ts|mts)$/,
    definitions: new Set(['function_declaration', 'generator_function_declaration', 'method_definition',
      'function', 'function_expression', 'arrow_function']),
    // A `this` parameter types the receiver and is no argument.
    parameters: (n) => (n.childForFieldName('parameters')
      ? listed(n.childForFieldName('parameters'), (c) => /^this\b/.test(c.text))
      : (n.childForFieldName('parameter') ? 1 : 0)),
  },
  go: {
    files: /\.go$/,
    definitions: new Set(['function_declaration', 'method_declaration']),
    // 'a, b int' declares two parameters; an unnamed one is one.
    parameters: (n) => named(n.childForFieldName('parameters')).reduce(
      (sum, p) => sum + Math.max(1, p.namedChildren.filter((c) => c.type === 'identifier').length), 0),
  },
  rust: {
    files: /\.rs$/,
    definitions: new Set(['function_item']),
    parameters: (n) => listed(n.childForFieldName('parameters'), (c) => c.type === 'attribute_item'),
  },
  c_sharp: {
    files: /\.cs$/,
    definitions: new Set(['method_declaration', 'constructor_declaration', 'local_function_statement',
      'operator_declaration', 'conversion_operator_declaration']),
    parameters: (n) => listed(n.childForFieldName('parameters')),
  },
  java: {
    files: /\.java$/,
    definitions: new Set(['method_declaration', 'constructor_declaration']),
    parameters: (n) => listed(n.childForFieldName('parameters'), (c) => c.type === 'receiver_parameter'),
  },
  python: {
    files: /\.py$/,
    definitions: new Set(['function_definition']),
    // The receiver (self, cls) and the bare '*' and '/' markers are no arguments.
    parameters: (n) => listed(n.childForFieldName('parameters'), (c) =>
      c.type === 'keyword_separator' || c.type === 'positional_separator' || c.text === 'self' || c.text === 'cls' ||
      /^(self|cls)\s*:/.test(c.text)),
  },
};
LANGUAGES.tsx = { ...LANGUAGES.typescript, files: /\.tsx$/ };
LANGUAGES.javascript = { ...LANGUAGES.typescript, files: /\.(js|mjs|jsx)$/ };

// The lines a definition may be said to start on: its first token's, and its keyword's or name's.
function startLines(n) {
  const lines = [n.startPosition.row + 1];
  const name = n.childForFieldName('name');
  if (name) lines.push(name.startPosition.row + 1);
  const keyword = n.children.find((c) => !c.isNamed() && /^(func|init|fn|def|function)$/.test(c.type));
  if (keyword) lines.push(keyword.startPosition.row + 1);
  return lines;
}

run(async () => {
  const [dir, language, folder, dump] = process.argv.slice(2);
  const row = LANGUAGES[language];
  if (!dir || !row || !folder || !dump) {
    process.stderr.write(`usage: argument_counts.js PARSER_DIR (${Object.keys(LANGUAGES).join('|')}) FOLDER DUMP\n`);
    process.exit(2);
  }
  const TS = treeSitter(dir);
  await TS.init();
  const wasm = require.resolve(`tree-sitter-wasms/out/tree-sitter-${language}.wasm`, { paths: [path.resolve(dir)] });
  const parser = new TS();
  parser.setLanguage(await TS.Language.load(wasm));
  const counts = new Map();  // file -> line -> [parameters, kind]
  for (const file of sources(folder, row.files)) {
    const byLine = new Map();
    const stack = [parser.parse(fs.readFileSync(file, 'utf8')).rootNode];
    while (stack.length) {
      const n = stack.pop();
      stack.push(...n.namedChildren);
      if (!row.definitions.has(n.type) || !n.childForFieldName('body')) continue;
      for (const line of startLines(n)) if (!byLine.has(line)) byLine.set(line, [row.parameters(n), n.type]);
    }
    counts.set(path.resolve(file), byLine);
  }
  let same = 0, unmatched = 0;
  const differ = [];
  for (const line of fs.readFileSync(dump, 'utf8').split('\n')) {
    if (!line.startsWith('args\t')) continue;
    const [, file, name, lines, measured] = line.split('\t');
    const start = Number(lines.split('-')[0]);
    const args = Number(measured.split('/')[0]);
    const byLine = counts.get(path.resolve(file));
    const real = byLine && byLine.get(start);
    if (!real) {
      ++unmatched;
    } else if (real[0] === args) {
      ++same;
    } else {
      differ.push(`differ\t${file}\t${start}\t${name}\t${args}\t${real[0]}\t${real[1]}`);
    }
  }
  for (const d of differ) console.log(d);
  const all = same + differ.length;
  console.log(`${same} of ${all} functions with the parser's parameter count (${(100 * same / Math.max(1, all)).toFixed(2)} %); ` +
              `${unmatched} functions at no definition of the parser`);
});
