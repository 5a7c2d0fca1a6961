#!/usr/bin/env node
// Lists the functions of JavaScript, TypeScript and Vue files as TypeScript's own parser reads
// them, mapped to what the function scan reports, to count how many of them it finds: one line
// a function, FILE<TAB>LINE<TAB>NAME<TAB>KIND.
//
// The scan reports, outside any other function: function declarations with a body; named
// function values (a variable's, a property's, an assignment's, a class field's): function
// expressions, and arrow functions whose body is braced, bracketed, parenthesised, a further
// arrow or `new X(...)` (an arrow whose body is any other expression is part of the code that
// holds it); the members with a body of classes and object literals (methods, constructors,
// accessors); and test calls with a quoted name and an arrow function (`it`, `test`,
// `describe`) or a function expression (`it` alone). A top-level function whose direct inner
// functions cover at least 25 lines and a fifth of its own is a factory: those inner functions
// are reported too. Anonymous callbacks and other inner functions are part of their function.
// A .vue file is read for its script blocks. One function a start line, its first token's.
//
// The parser is the typescript package's lib/typescript.js (npm's, or the node-typescript
// sources' lib/):
//
//   node bench/ecmascript_functions.js TYPESCRIPT_JS FOLDER > functions.tsv
//   node bench/ecmascript_functions.js TYPESCRIPT_JS FOLDER RESULTS   (against folder_review_bench RESULTS)
//
// EXTENSIONS (a regular expression, default \.(js|mjs|cjs|ts|vue)$) picks the files, as the
// folder_review_bench run being compared did.
'use strict';
const fs = require('fs');
const path = require('path');
const { sources, report, run } = require('./function_share');

const [tsLib, folder, results] = process.argv.slice(2);
if (!tsLib || !folder) {
  process.stderr.write('usage: ecmascript_functions.js TYPESCRIPT_JS FOLDER [RESULTS]\n');
  process.exit(2);
}
const ts = require(path.resolve(tsLib));

const TESTS = new Set(['it', 'test', 'describe']);
const isFunction = (n) => ts.isFunctionDeclaration(n) || ts.isFunctionExpression(n) || ts.isArrowFunction(n) ||
  ts.isMethodDeclaration(n) || ts.isConstructorDeclaration(n) || ts.isGetAccessorDeclaration(n) ||
  ts.isSetAccessorDeclaration(n);
const arrowBody = (b) => ts.isBlock(b) || ts.isParenthesizedExpression(b) || ts.isArrayLiteralExpression(b) ||
  ts.isArrowFunction(b) || ts.isNewExpression(b);
// A function value the scan reports, or null.
const value = (n) => n && n.body && (ts.isFunctionExpression(n) || (ts.isArrowFunction(n) && arrowBody(n.body))) ? n : null;
const isTestCall = (n) => n && ts.isCallExpression(n) && ts.isIdentifier(n.expression) && TESTS.has(n.expression.text);

// The text the parser reads: a .vue file's script blocks, every other line blank so that lines
// keep their numbers; and whether it is TypeScript.
function scriptOf(file) {
  const text = fs.readFileSync(file, 'utf8');
  let typescript = /\.tsx?$/.test(file);
  if (!file.endsWith('.vue')) return { text, typescript };
  const blank = (t) => t.replace(/[^\n]/g, ' ');
  let out = '';
  let at = 0;
  const blocks = /(<script\b[^>]*>)([\s\S]*?)(<\/script>)/g;
  for (let m; (m = blocks.exec(text));) {
    if (/lang=["']ts["']/.test(m[1])) typescript = true;
    out += blank(text.slice(at, m.index + m[1].length)) + m[2];
    at = m.index + m[1].length + m[2].length;
  }
  return { text: out + blank(text.slice(at)), typescript };
}

function functions(file) {
  const { text, typescript } = scriptOf(file);
  const sf = ts.createSourceFile(file, text, ts.ScriptTarget.Latest, true, typescript ? ts.ScriptKind.TS : ts.ScriptKind.JS);
  const line = (n) => sf.getLineAndCharacterOfPosition(n.getStart(sf)).line + 1;
  const lines = (n) => sf.getLineAndCharacterOfPosition(n.end).line + 1 - line(n) + 1;
  const found = new Map();
  const add = (n, name, kind) => { if (!found.has(line(n))) found.set(line(n), [line(n), name, kind]); };
  // The function a node names, with its name, or null.
  const named = (n) => {
    if ((ts.isFunctionDeclaration(n) || ts.isMethodDeclaration(n) || ts.isConstructorDeclaration(n) ||
         ts.isGetAccessorDeclaration(n) || ts.isSetAccessorDeclaration(n)) && n.body) {
      return [n.name ? n.name.getText(sf) : ts.isConstructorDeclaration(n) ? 'constructor' : 'default',
              ts.isFunctionDeclaration(n) ? 'declaration' : 'member'];
    }
    if ((ts.isVariableDeclaration(n) || ts.isPropertyAssignment(n) || ts.isPropertyDeclaration(n)) && value(n.initializer)) {
      return [n.name.getText(sf), 'value'];
    }
    if (ts.isBinaryExpression(n) && n.operatorToken.kind === ts.SyntaxKind.EqualsToken && value(n.right)) {
      return [n.left.getText(sf), 'assignment'];
    }
    if (isTestCall(n) && n.arguments.length >= 2 && ts.isStringLiteralLike(n.arguments[0]) && value(n.arguments[1]) &&
        (ts.isArrowFunction(n.arguments[1]) || n.expression.text === 'it')) {
      return [n.arguments[0].text, 'test'];
    }
    return null;
  };
  // Outside functions; a test's function holds tests of its own.
  (function visit(n, inside) {
    const fn = inside ? null : named(n);
    if (fn) add(n, ...fn);
    const opens = isFunction(n) && !isTestCall(n.parent);
    ts.forEachChild(n, (c) => visit(c, inside || opens));
  })(sf, false);
  // A factory's direct inner functions: declarations and named function values.
  const innerOf = (fn) => {
    const out = [];
    (function walk(n) {
      if (isFunction(n)) {
        if (ts.isFunctionDeclaration(n) && n.body) out.push([n, n.name ? n.name.text : 'default']);
        else if (value(n) && n.parent && (ts.isVariableDeclaration(n.parent) || ts.isPropertyAssignment(n.parent))) out.push([n.parent, n.parent.name.getText(sf)]);
        else if (value(n) && n.parent && ts.isBinaryExpression(n.parent)) out.push([n.parent, n.parent.left.getText(sf)]);
        else if (ts.isMethodDeclaration(n) && n.body) out.push([n, n.name.getText(sf)]);
        return;
      }
      ts.forEachChild(n, walk);
    })(fn.body);
    return out;
  };
  (function factories(n, inside) {
    const candidate = ts.isFunctionDeclaration(n) || ts.isFunctionExpression(n) || ts.isArrowFunction(n);
    if (candidate && !inside && n.body) {
      const units = innerOf(n);
      const nested = units.reduce((total, [u]) => total + lines(u), 0);
      if (nested >= 25 && nested / lines(n) >= 0.2) for (const [u, name] of units) add(u, name, 'factory unit');
    }
    ts.forEachChild(n, (c) => factories(c, inside || isFunction(n)));
  })(sf, false);
  return [...found.values()];
}

run(async () => {
  const wanted = new RegExp(process.env.EXTENSIONS || '\\.(js|mjs|cjs|ts|vue)$');
  const found = new Map();  // file -> [[line, name, kind]]
  for (const file of sources(path.resolve(folder), wanted).sort()) found.set(file, functions(file));
  report(found, results);
});
