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
//
// Languages tree-sitter has no grammar for here are read by their own parser, through a
// listing its script writes (one line a definition: FILE, LINE, NAME, KIND, PARAMETERS):
//
//   node bench/argument_counts.js --listing LISTING FOLDER dump.tsv
//
// bench/tcl_procedures.tcl, perl_subs.pl (PPI) and ruby_methods.rb (Ripper) write such
// listings; erlang_functions.escript, elixir_functions.exs and clojure_functions.clj write the
// fifth column with --parameters. Each counts what the argument rules count (Perl's distinct
// unpacked variables, Ruby's nested definitions folded into the method around them).
'use strict';
const fs = require('fs');
const path = require('path');
const { sources, treeSitter, run } = require('./function_share');

const named = (n) => n.namedChildren.filter((c) => !/comment/.test(c.type));

// The parameters of the list node `list` (a formal_parameters or parameter_list node) that
// are not `skip`ped.
const listed = (list, skip = () => false) => (list ? named(list).filter((c) => !skip(c)).length : 0);

// The nodes of type `type` below `n` (n itself left out), not entering nodes `stop` accepts.
function below(n, type, stop = () => false, out = []) {
  for (const c of n.namedChildren) {
    if (c.type === type) out.push(c);
    if (!stop(c)) below(c, type, stop, out);
  }
  return out;
}

// A C-family declarator's parameter list: the function_declarator nearest the name.
// (through pointer and reference declarators, which name no field).
function cDeclarator(n) {
  let d = n.childForFieldName('declarator');
  while (d && d.type !== 'function_declarator') d = d.childForFieldName('declarator') || d.namedChildren[0];
  return d;
}

// C, C++ and Objective-C count each declared parameter, '...' too; '(void)' declares none. A
// test macro's words (TEST(suite, name) { ... }) are no parameters.
const cParameters = (n) => {
  const d = cDeclarator(n);
  const list = d && d.childForFieldName('parameters');
  if (!list) return 0;
  const ps = named(list);
  if (ps.length === 1 && ps[0].text.trim() === 'void') return 0;
  const name = d.childForFieldName('declarator');
  if (name && /^[A-Z][A-Z0-9_]*$/.test(name.text) &&
      ps.every((p) => p.type === 'parameter_declaration' && !p.childForFieldName('declarator'))) return 0;
  return ps.length + list.children.filter((c) => c.type === '...').length;
};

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
    // The receiver counts ("implicit_self"); an attribute is part of the parameter after it.
    parameters: (n) => listed(n.childForFieldName('parameters'), (c) => c.type === 'attribute_item'),
  },
  c_sharp: {
    files: /\.cs$/,
    definitions: new Set(['method_declaration', 'constructor_declaration', 'destructor_declaration',
      'local_function_statement', 'operator_declaration', 'conversion_operator_declaration']),
    // This grammar writes 'params T[] xs' as a bare type and name inside the list, no
    // parameter node: the 'params' keyword stands for it.
    parameters: (n) => {
      const list = n.childForFieldName('parameters');
      return list ? list.children.filter((c) => c.type === 'parameter' || c.type === 'params').length : 0;
    },
  },
  java: {
    files: /\.java$/,
    definitions: new Set(['method_declaration', 'constructor_declaration']),
    parameters: (n) => listed(n.childForFieldName('parameters'), (c) => c.type === 'receiver_parameter'),
  },
  python: {
    files: /\.py$/,
    definitions: new Set(['function_definition']),
    // A parameter named self or cls is the receiver wherever it stands (a defaulted 'cls=None'
    // too), and the bare '*' and '/' markers are no arguments.
    parameters: (n) => listed(n.childForFieldName('parameters'), (c) => {
      if (c.type === 'keyword_separator' || c.type === 'positional_separator') return true;
      const name = c.type === 'identifier' ? c : (c.childForFieldName('name') || c.namedChildren[0]);
      return name && name.type === 'identifier' && (name.text === 'self' || name.text === 'cls');
    }),
  },
  kotlin: {
    files: /\.kts?$/,
    definitions: new Set(['function_declaration', 'secondary_constructor']),
    body: (n) => n.namedChildren.find((c) => c.type === 'function_body' || c.type === 'statements' ||
                                          c.type === 'block'),
    name: (n) => n.namedChildren.find((c) => c.type === 'simple_identifier'),
    // Named parameters of a function type count after the parameter that holds them.
    parameters: (n) => {
      const list = n.namedChildren.find((c) => c.type === 'function_value_parameters');
      return list ? below(list, 'parameter', (c) => c.type === 'lambda_literal' ||
                                               c.type === 'annotated_lambda').length : 0;
    },
  },
  php: {
    files: /\.php$/,
    definitions: new Set(['function_definition', 'method_declaration', 'anonymous_function_creation_expression',
      'arrow_function']),
    parameters: (n) => listed(n.childForFieldName('parameters')),
  },
  scala: {
    files: /\.scala$/,
    definitions: new Set(['function_definition']),
    // Every parameter list of the declaration counts, implicit ones included.
    parameters: (n) => n.children.filter((c) => c.type === 'parameters')
      .reduce((sum, list) => sum + list.namedChildren.filter((c) => c.type === 'parameter').length, 0),
  },
  c: { files: /\.c$/, definitions: new Set(['function_definition']), name: cDeclarator, parameters: cParameters },
  cpp: {
    files: /\.(cc|cpp|cxx|hpp|hh|hxx|h)$/,
    definitions: new Set(['function_definition']),
    name: cDeclarator,
    parameters: cParameters,
  },
  objc: {
    files: /\.(m|mm)$/,
    definitions: new Set(['function_definition', 'method_definition']),
    name: (n) => (n.type === 'method_definition' ? n.namedChildren.find((c) => c.type === 'identifier') : cDeclarator(n)),
    body: (n) => n.childForFieldName('body') || n.namedChildren.find((c) => c.type === 'compound_statement'),
    // A method counts the typed parts of its selector.
    parameters: (n) => (n.type === 'method_definition'
      ? n.namedChildren.filter((c) => c.type === 'method_parameter').length : cParameters(n)),
  },
};
LANGUAGES.tsx = { ...LANGUAGES.typescript, files: /\.tsx$/ };
LANGUAGES.javascript = { ...LANGUAGES.typescript, files: /\.(js|mjs|jsx)$/ };

// The lines a definition may be said to start on: its first token's, and its keyword's or name's.
// Attributes, annotations and modifiers before the name may stand on lines of their own: each
// of their lines is one too.
function startLines(row, n) {
  const lines = [n.startPosition.row + 1];
  const name = row.name ? row.name(n) : n.childForFieldName('name');
  if (name) {
    for (const c of n.children) {
      if (c.startIndex >= name.startIndex) break;
      lines.push(c.startPosition.row + 1, c.endPosition.row + 1);
    }
    lines.push(name.startPosition.row + 1);
  }
  const keyword = n.children.find((c) => !c.isNamed() && /^(func|init|fn|def|function|fun|constructor)$/.test(c.type));
  if (keyword) lines.push(keyword.startPosition.row + 1);
  return lines;
}

// file -> line -> [parameters, kind], from tree-sitter's reading of the folder.
async function parsed(dir, language, row, folder) {
  const TS = treeSitter(dir);
  await TS.init();
  const wasm = require.resolve(`tree-sitter-wasms/out/tree-sitter-${language}.wasm`, { paths: [path.resolve(dir)] });
  const parser = new TS();
  parser.setLanguage(await TS.Language.load(wasm));
  const hasBody = row.body || ((n) => n.childForFieldName('body'));
  const counts = new Map();
  for (const file of sources(folder, row.files)) {
    const byLine = new Map();
    let tree;
    try {
      tree = parser.parse(fs.readFileSync(file, 'utf8'));
    } catch (e) {  // a grammar whose scanner fails on a file: the file is left out, and named
      process.stderr.write(`${file}: not parsed (${e.message})\n`);
      continue;
    }
    const stack = [tree.rootNode];
    while (stack.length) {
      const n = stack.pop();
      stack.push(...n.namedChildren);
      if (!row.definitions.has(n.type) || !hasBody(n)) continue;
      for (const line of startLines(row, n)) if (!byLine.has(line)) byLine.set(line, [row.parameters(n), n.type]);
    }
    tree.delete();
    counts.set(path.resolve(file), byLine);
  }
  return counts;
}

// The same from a listing another parser wrote (FILE, LINE, NAME, KIND, PARAMETERS).
function listed_definitions(listing) {
  const counts = new Map();
  for (const line of fs.readFileSync(listing, 'utf8').split('\n')) {
    const [file, at, , kind, parameters] = line.split('\t');
    if (parameters === undefined || parameters === '') continue;
    const key = path.resolve(file);
    if (!counts.has(key)) counts.set(key, new Map());
    const byLine = counts.get(key);
    if (!byLine.has(Number(at))) byLine.set(Number(at), [Number(parameters), kind]);
  }
  return counts;
}

run(async () => {
  const [dir, language, folder, dump] = process.argv.slice(2);
  const row = LANGUAGES[language];
  if (!dir || !(row || dir === '--listing') || !folder || !dump) {
    process.stderr.write(`usage: argument_counts.js PARSER_DIR (${Object.keys(LANGUAGES).join('|')}) FOLDER DUMP\n` +
                         '       argument_counts.js --listing LISTING FOLDER DUMP\n');
    process.exit(2);
  }
  const counts = dir === '--listing' ? listed_definitions(language) : await parsed(dir, language, row, folder);
  // With ARGUMENT_COUNTS_UNMATCHED set, the functions at no definition are named too.
  const nameUnmatched = Boolean(process.env.ARGUMENT_COUNTS_UNMATCHED);
  let same = 0, unmatched = 0;
  const differ = [];
  for (const line of fs.readFileSync(dump, 'utf8').split('\n')) {
    if (!line.startsWith('args\t')) continue;
    const [, file, name, lines, measured] = line.split('\t');
    const start = Number(lines.split('-')[0]);
    const args = Number(measured.split('/')[0]);
    const byLine = counts.get(path.resolve(file));
    if (!byLine) continue;  // a file of another language, or one the parser did not read
    const real = byLine.get(start);
    if (!real) {
      ++unmatched;
      if (nameUnmatched) console.log(`unmatched\t${file}\t${start}\t${name}\t${args}`);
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
