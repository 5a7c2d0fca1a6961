// The parts the function-share scripts (dart_functions.js, powershell_functions.js) share: the
// source files below a folder, the parser's runtime from its install folder, and the listing
// of the functions a full parser finds, or their comparison with folder_review_bench RESULTS
// by start line.
'use strict';
const fs = require('fs');
const path = require('path');

// The files below `at` whose names `wanted` matches, .git left out.
function sources(at, wanted, out = []) {
  for (const e of fs.readdirSync(at, { withFileTypes: true })) {
    const p = path.join(at, e.name);
    if (e.isDirectory()) {
      if (e.name !== '.git') sources(p, wanted, out);
    } else if (wanted.test(e.name)) {
      out.push(p);
    }
  }
  return out;
}

// web-tree-sitter as installed with npm below `dir`.
function treeSitter(dir) {
  return require(require.resolve('web-tree-sitter', { paths: [path.resolve(dir)] }));
}

// Prints `found` (file -> [[line, name, kind]]): one line a function, or, with `results`, the
// functions the scan missed, the start lines it reports that the parser has none at, and the
// share found.
function report(found, results) {
  if (!results) {
    for (const [file, fns] of found) for (const [line, name, kind] of fns) console.log(`${file}\t${line}\t${name}\t${kind}`);
    return;
  }
  const scanned = new Map();
  for (const line of fs.readFileSync(results, 'utf8').split('\n')) {
    if (!line) continue;
    const r = JSON.parse(line);
    scanned.set(path.resolve(r.file), new Set((r.functions || []).map((f) => f['start-line'])));
  }
  let all = 0, both = 0;
  for (const [file, fns] of found) {
    const lines = scanned.get(file) || new Set();
    for (const [line, name, kind] of fns) {
      ++all;
      if (lines.has(line)) ++both;
      else console.log(`missed\t${file}\t${line}\t${name}\t${kind}`);
    }
    const real = new Set(fns.map((f) => f[0]));
    for (const line of lines) if (!real.has(line)) console.log(`extra\t${file}\t${line}`);
  }
  console.log(`${both} of ${all} functions found (${(100 * both / Math.max(1, all)).toFixed(2)} %)`);
}

// Runs `main` (async), reporting a failure on standard error with exit status 1.
function run(main) {
  main().catch((e) => {
    process.stderr.write(`${e.stack || e}\n`);
    process.exit(1);
  });
}

module.exports = { sources, treeSitter, report, run };
