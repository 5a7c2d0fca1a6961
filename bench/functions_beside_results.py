"""Compares the functions a language's own parser lists (FILE<TAB>LINE<TAB>NAME<TAB>KIND, as
bench/tcl_procedures.tcl, clojure_functions.clj and elixir_functions.exs print them) with those
folder_review_bench wrote to its RESULTS file, by start line: every function the scan missed,
every start line the scan reports in a file of the parser's extensions that the parser has
none at, and the share found, overall and
by kind.

    python3 bench/functions_beside_results.py FUNCTIONS.tsv RESULTS.jsonl [UNREADABLE]

UNREADABLE, the parser's standard error, names the files it rejected ("unreadable: FILE: why"):
they are no valid code (a template's placeholders, a test's broken sample) and are left out.
"""

import collections
import json
import os
import sys


def main(listed_path, results_path, unreadable_path=None):
    unreadable = set()
    if unreadable_path:
        with open(unreadable_path, encoding="utf-8") as errors:
            for line in errors:
                if line.startswith("unreadable: "):
                    unreadable.add(os.path.realpath(line[len("unreadable: "):].split(": ")[0]))
    scanned = {}
    names = {}
    with open(results_path, encoding="utf-8") as results:
        for line in results:
            if not line.strip():
                continue
            r = json.loads(line)
            path = os.path.realpath(r["file"])
            scanned[path] = {f["start-line"] for f in r.get("functions", [])}
            names[path] = {f["start-line"]: f["name"] for f in r.get("functions", [])}
    listed = collections.defaultdict(list)
    with open(listed_path, encoding="utf-8") as tsv:
        for line in tsv:
            parts = line.rstrip("\n").split("\t")
            if len(parts) == 4:
                listed[os.path.realpath(parts[0])].append((int(parts[1]), parts[2], parts[3]))
    total = collections.Counter()
    found = collections.Counter()
    for path, fns in sorted(listed.items()):
        lines = scanned.get(path, set())
        for line, name, kind in fns:
            total[kind] += 1
            if line in lines:
                found[kind] += 1
            else:
                print(f"missed\t{path}\t{line}\t{name}\t{kind}")
    # Only files of the parser's language: a folder may hold others (Erlang beside Elixir).
    extensions = {os.path.splitext(path)[1] for path in listed}
    for path, lines in sorted(scanned.items()):
        if os.path.splitext(path)[1] not in extensions or path in unreadable:
            continue
        real = {line for line, _, _ in listed.get(path, [])}
        for line in sorted(lines - real):
            print(f"extra\t{path}\t{line}\t{names[path][line]}")
    for kind in sorted(total):
        print(f"{kind}: {found[kind]} of {total[kind]}")
    all_found, all_total = sum(found.values()), sum(total.values())
    print(f"{all_found} of {all_total} functions found ({100 * all_found / max(1, all_total):.2f} %)")


if __name__ == "__main__":
    if len(sys.argv) not in (3, 4):
        sys.exit(__doc__)
    main(*sys.argv[1:])
