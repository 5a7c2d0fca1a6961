#!/usr/bin/env python3
"""The per-language speed table: for each row of a rows file (a language, the extension of its
files, a folder), in one run and for every build given, beside the Java rows of the same run:

- cost per line with one worker: bench/server_bench's one-worker row (a warm `vx-ide` server,
  without the prediction state servers keep between runs, reviewing every file of a sample of the
  folder, request to the last review) over a git copy
  of SAMPLE files of the folder (120 by default, spread evenly over its sorted paths), its ratio
  to the reference Java row's, and to `lizard -t 1` over the same copy where lizard reads the
  language;
- the worst file on a single cold pass: bench/folder_review_bench over every file of the
  folder, one pass (so each file's time is its first), then the slowest file and the outliers
  by line and by byte again, each alone in a fresh process (the folder's first file pays the
  prediction caches' warm-up, as a user's first file does): time, ratio to the folder's median
  cost per line, and whether under 50 ms;
- the share of files that needed the full-context pass;
- for minified files (a few very long lines) the cost per byte against the folder's median;
- whether the builds wrote the same results over the folder (the bench's RESULTS files);
- with --instructions, the instructions per line of one cold pass of bench/folder_review_bench
  over the same sample (valgrind's callgrind, whole process), and their ratio to the Java row's
  of the same build: the measure a loaded machine does not move, where the round's wall time
  swings with the load. These runs go side by side, JOBS at a time, once every row has run.

    bench/language_table.py [--rows FILE] [--only LANG,...] [--sample N] [--fresh K]
                            [--instructions] [--jobs JOBS] [--pairs K] [--scratch DIR]
                            LABEL=BUILD [LABEL=BUILD...]

Each BUILD is a folder holding bench/server_bench and bench/folder_review_bench (a build folder,
or a folder of installed base binaries). LIZARD names lizard.py (default: ../shared/peers/lizard/
lizard.py beside the repository); VX_CORPORA the root of relative folders (default /work/corpora).
Figures on a shared machine are noisy: read the ratios of one run.
"""
import argparse
import concurrent.futures
import json
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(HERE)
MINIFIED_BYTES_PER_LINE = 300


def read_rows(path):
    rows = []
    with open(path) as f:
        for line in f:
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            language, extension, folder = line.split(None, 2)
            rows.append((language, extension.lstrip("."), folder))
    return rows


def resolve_folder(folder, scratch, index):
    if folder.startswith("gen:"):
        words = folder[4:].split()
        out = os.path.join(scratch, f"generated-{index}")
        os.makedirs(out, exist_ok=True)
        args = [out if w == "{}" else w for w in words[1:]]
        subprocess.run([sys.executable, os.path.join(HERE, words[0])] + args, check=True, stdout=subprocess.DEVNULL)
        return out, folder
    root = os.environ.get("VX_CORPORA", "/work/corpora")
    path = folder if os.path.isabs(folder) else os.path.join(root, folder)
    return path, folder


def files_of(folder, extension):
    found = []
    for dirpath, dirnames, filenames in os.walk(folder):
        dirnames[:] = sorted(d for d in dirnames if d != ".git")
        for name in filenames:
            if name.endswith("." + extension):
                path = os.path.join(dirpath, name)
                if os.path.isfile(path):
                    found.append(path)
    return sorted(found)


def line_count(path):
    with open(path, "rb") as f:
        data = f.read()
    return data.count(b"\n") + 1, len(data)


def sample_copy(files, folder, sample, into):
    if len(files) > sample:
        step = len(files) / sample
        files = [files[int(i * step)] for i in range(sample)]
    os.makedirs(into)
    lines = 0
    for path in files:
        rel = os.path.relpath(path, folder)
        os.makedirs(os.path.dirname(os.path.join(into, rel)), exist_ok=True)
        shutil.copyfile(path, os.path.join(into, rel))
        lines += line_count(path)[0]
    git = ["git", "-C", into, "-c", "user.name=bench", "-c", "user.email=bench@example.invalid"]
    subprocess.run(["git", "init", "-q", "-b", "main", into], check=True)
    subprocess.run(git + ["add", "."], check=True)
    subprocess.run(git + ["commit", "-q", "-m", "corpus"], check=True)
    return len(files), lines


def lizard_seconds(lizard, folder):
    start = time.perf_counter()
    try:
        done = subprocess.run([sys.executable, lizard, "-t", "1", folder], stdout=subprocess.PIPE,
                              stderr=subprocess.DEVNULL, timeout=1800, text=True, errors="replace")
    except subprocess.TimeoutExpired:
        return None
    seconds = time.perf_counter() - start
    lines = done.stdout.splitlines()
    for i, line in enumerate(lines):
        if line.startswith("Total nloc") and i + 2 < len(lines):
            words = lines[i + 2].split()
            if words and words[0].isdigit() and int(words[0]) > 0:
                return seconds
    return None  # lizard reads none of it


def server_ns_per_line(build, copy, scratch):
    subprocess.run(["git", "-C", copy, "checkout", "-q", "--", "."], check=True)
    out = os.path.join(scratch, "server.json")
    # Without the prediction state a server keeps between runs: every row's round starts as a
    # first start does, not from the state an earlier row's round (or the user's editor) left.
    env = dict(os.environ, VX_BENCH_SERVER_CORPUS=copy, VX_PREDICTION_SNAPSHOTS="0")
    subprocess.run([os.path.join(build, "bench", "server_bench"), "--benchmark_filter=BM_ReviewFilesThroughServer/workers:1/",
                    f"--benchmark_out={out}", "--benchmark_out_format=json"], env=env,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    subprocess.run(["git", "-C", copy, "checkout", "-q", "--", "."], check=True)
    try:
        with open(out) as f:
            rows = json.load(f)["benchmarks"]
    except (OSError, ValueError, KeyError):
        return None, None
    for row in rows:
        if row.get("lines/s"):
            return 1e9 / row["lines/s"], row["real_time"] / 1e3
    return None, None


def paired_rounds(build, copy, java_copy, pairs, scratch):
    """The row's one-worker cost per line and round time (medians of `pairs` rounds) and, where
    the reference Java sample is known, the median ratio of each round to a Java round taken
    right before it with the same build."""
    rounds, ratios = [], []
    for _ in range(max(1, pairs)):
        java_ns = server_ns_per_line(build, java_copy, scratch)[0] if java_copy else None
        ns_line, round_s = server_ns_per_line(build, copy, scratch)
        if ns_line is None:
            continue
        rounds.append((ns_line, round_s))
        if java_ns:
            ratios.append(ns_line / java_ns)
    if not rounds:
        return None, None, None
    return (statistics.median(r[0] for r in rounds), statistics.median(r[1] for r in rounds),
            statistics.median(ratios) if ratios else None)


PASS = re.compile(r"^pass 1: files (\d+), lines (\d+), .* files with any full-context parse (\d+)")
SLOWEST = re.compile(r"^  slowest: (.*) \((\d+) lines, (\d+) bytes\) ([\d.]+) ms")
MEDIAN = re.compile(r"^  median (\d+) ns/line")
PER_BYTE = re.compile(r"^fastest of the passes: median ([\d.]+) ns/byte, worst (.*) ([\d.]+) ns/byte \(([\d.]+)x")
OVER_LINE = re.compile(r"^  over 10x median: (.*) \((\d+) lines\) (\d+) ns/line, ([\d.]+) ms")
OVER_BYTE = re.compile(r"^  over 10x median per byte: (.*) \((\d+) bytes\) ([\d.]+) ns/byte, ([\d.]+) ms")


def cold_pass(build, folder, extension, results):
    done = subprocess.run([os.path.join(build, "bench", "folder_review_bench"), folder, "." + extension, "1", results],
                          stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, errors="replace")
    got = {"over_line": [], "over_byte": [], "full": []}
    for line in done.stdout.splitlines():
        if m := PASS.match(line):
            got["files"], got["lines"], got["full_files"] = int(m[1]), int(m[2]), int(m[3])
        elif m := SLOWEST.match(line):
            got["slowest"] = (m[1], float(m[4]))
        elif m := MEDIAN.match(line):
            got["median_line"] = float(m[1])
        elif m := PER_BYTE.match(line):
            got["median_byte"] = float(m[1])
            got["worst_byte"] = (m[2], float(m[3]))
        elif m := OVER_LINE.match(line):
            got["over_line"].append((m[1], float(m[4])))
        elif m := OVER_BYTE.match(line):
            got["over_byte"].append((m[1], float(m[4])))
    got["full"] = [line[len("full-context: "):] for line in done.stderr.splitlines() if line.startswith("full-context: ")]
    return got


COLLECTED = re.compile(r"==\d+== Collected : (\d+)")


def instructions(build, folder, extension):
    """The instructions of one cold pass over the folder, the whole process, or None."""
    done = subprocess.run(["valgrind", "--tool=callgrind", "--callgrind-out-file=/dev/null",
                           os.path.join(build, "bench", "folder_review_bench"), folder, "." + extension, "1"],
                          stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True, errors="replace")
    for line in done.stderr.splitlines():
        if m := COLLECTED.search(line):
            return int(m[1])
    return None


def fresh_ms(build, path, extension, scratch):
    """The file's review alone in a fresh process: a folder holding only a link to it."""
    alone = tempfile.mkdtemp(dir=scratch)
    try:
        os.symlink(os.path.abspath(path), os.path.join(alone, os.path.basename(path)))
        done = subprocess.run([os.path.join(build, "bench", "folder_review_bench"), alone, "." + extension, "1"],
                              stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True, errors="replace")
        for line in done.stdout.splitlines():
            if m := SLOWEST.match(line):
                return float(m[4])
        return None
    finally:
        shutil.rmtree(alone)


def worst_files(build, cold, extension, scratch, fresh):
    """The slowest file and the outliers, each again in a fresh process: (path, ms, x median/line)."""
    picks = []
    if "slowest" in cold:
        picks.append(cold["slowest"][0])
    for path, _ in sorted(cold["over_line"], key=lambda p: -p[1])[:fresh]:
        picks.append(path)
    out = []
    for path in dict.fromkeys(picks):
        ms = fresh_ms(build, path, extension, scratch)
        if ms is None:
            continue
        lines, _ = line_count(path)
        ratio = ms * 1e6 / (lines * cold["median_line"]) if cold.get("median_line") else 0
        out.append((path, ms, ratio))
    return out


def minified_worst(build, cold, files, extension, scratch, fresh):
    """The minified files' worst cost per byte against the folder's median, fresh processes."""
    minified = []
    for path in files:
        lines, size = line_count(path)
        if size > 2000 and size / lines > MINIFIED_BYTES_PER_LINE:
            minified.append((path, size))
    if not minified or not cold.get("median_byte"):
        return len(minified), None
    # The heaviest by the single pass first: those over 10x per byte, else the largest.
    listed = {p for p, _ in cold["over_byte"]}
    ranked = sorted(minified, key=lambda m: (m[0] not in listed, -m[1]))[:fresh]
    worst = None
    for path, size in ranked:
        ms = fresh_ms(build, path, extension, scratch)
        if ms is None:
            continue
        ratio = ms * 1e6 / size / cold["median_byte"]
        if worst is None or ratio > worst[2]:
            worst = (path, ms, ratio)
    return len(minified), worst


def short(path, folder):
    rel = os.path.relpath(path, folder)
    return rel if len(rel) < 60 else "..." + rel[-57:]


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--rows", default=os.path.join(HERE, "language_table.rows"))
    parser.add_argument("--only", default="", help="languages to run (comma-separated); the Java rows always run")
    parser.add_argument("--sample", type=int, default=120)
    parser.add_argument("--fresh", type=int, default=3, help="outliers of each kind run again in fresh processes")
    parser.add_argument("--instructions", action="store_true",
                        help="count each sample's instructions per line too (valgrind)")
    parser.add_argument("--jobs", type=int, default=4, help="instruction counts run side by side")
    parser.add_argument("--pairs", type=int, default=1,
                        help="rounds of each row, each beside a round of the reference Java sample")
    parser.add_argument("--scratch", default=None)
    parser.add_argument("builds", nargs="+", metavar="LABEL=BUILD")
    args = parser.parse_args()
    if args.instructions and shutil.which("valgrind") is None:
        parser.error("--instructions counts with valgrind, which is not installed (apt-get install valgrind)")
    builds = []
    for given in args.builds:
        label, _, build = given.partition("=")
        builds.append((label, os.path.abspath(build)))
    lizard = os.environ.get("LIZARD", os.path.join(REPO, "..", "..", "shared", "peers", "lizard", "lizard.py"))
    if not os.path.isfile(lizard):
        lizard = "/work/shared/peers/lizard/lizard.py"
    only = {w for w in args.only.split(",") if w}
    rows = [r for r in read_rows(args.rows) if not only or r[0] in only or r[0] == "java"]
    scratch = tempfile.mkdtemp(prefix="language-table-", dir=args.scratch)
    java = {}
    java_copy = None  # the reference Java row's sample, kept for the rounds beside the others
    table = []
    counted = []  # (row, build, sample copy, extension, lines) whose instructions are counted at the end
    try:
        for index, (language, extension, given) in enumerate(rows):
            folder, name = resolve_folder(given, scratch, index)
            files = files_of(folder, extension)
            if not files:
                print(f"== {language} {name}: no .{extension} files", flush=True)
                continue
            copy = os.path.join(scratch, f"sample-{index}")
            sampled, sampled_lines = sample_copy(files, folder, args.sample, copy)
            lizard_s = lizard_seconds(lizard, copy)
            print(f"== {language} {name}: {len(files)} files; sample {sampled} files, {sampled_lines} lines; "
                  f"lizard -t1 {'%.2f s' % lizard_s if lizard_s else 'reads none'}", flush=True)
            results = {}
            for label, build in builds:
                ns_line, round_s, pair_ratio = paired_rounds(build, copy, java_copy, args.pairs, scratch)
                results_file = os.path.join(scratch, f"results-{index}-{label}.jsonl")
                cold = cold_pass(build, folder, extension, results_file)
                worst = worst_files(build, cold, extension, scratch, args.fresh)
                minified_count, minified = minified_worst(build, cold, files, extension, scratch, args.fresh)
                if language == "java" and label not in java and ns_line:
                    java[label] = ns_line
                if pair_ratio is None and ns_line and label in java:
                    pair_ratio = ns_line / java[label]
                row = {"language": language, "folder": name, "build": label, "ns_line": ns_line, "round_s": round_s,
                       "lizard": round_s / lizard_s if round_s and lizard_s else None,
                       "x_java": pair_ratio,
                       "cold": cold, "worst": worst, "minified_count": minified_count, "minified": minified,
                       "results_file": results_file}
                results[label] = row
                table.append(row)
                if args.instructions:
                    counted.append((row, build, copy, extension, sampled_lines))
                print(f"  {label}: {ns_line or 0:.0f} ns/line one worker, round {round_s or 0:.2f} s; cold pass "
                      f"{cold.get('files', 0)} files, median {cold.get('median_line', 0):.0f} ns/line, "
                      f"{cold.get('median_byte', 0):.1f} ns/byte, full-context {cold.get('full_files', 0)}", flush=True)
                for path, ms, ratio in worst:
                    print(f"    fresh: {short(path, folder)} {ms:.1f} ms, {ratio:.1f}x median/line", flush=True)
                if minified:
                    print(f"    minified ({minified_count}): worst {short(minified[0], folder)} {minified[1]:.1f} ms, "
                          f"{minified[2]:.1f}x median/byte", flush=True)
                for path in cold["full"][:5]:
                    print(f"    full-context: {short(path, folder)}", flush=True)
            first = builds[0][0]
            for label, _ in builds[1:]:
                same = open(results[first]["results_file"], "rb").read() == open(results[label]["results_file"], "rb").read()
                results[label]["same"] = same
                print(f"  results {first} vs {label}: {'same' if same else 'DIFFER'}", flush=True)
            if java_copy is None and language == "java" and java:
                java_copy = copy
            elif not args.instructions:
                shutil.rmtree(copy)
        if counted:
            count_instructions(counted, args.jobs)
    finally:
        print_table(table)
        shutil.rmtree(scratch, ignore_errors=True)


def count_instructions(counted, jobs):
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, jobs)) as pool:
        counts = list(pool.map(lambda c: instructions(c[1], c[2], c[3]), counted))
    java = {}
    for (row, _, _, _, lines), count in zip(counted, counts):
        row["instr_line"] = count / lines if count and lines else None
        if row["language"] == "java" and row["build"] not in java and row["instr_line"]:
            java[row["build"]] = row["instr_line"]
    for row, _, _, _, _ in counted:
        reference = java.get(row["build"])
        row["x_java_instr"] = row["instr_line"] / reference if row["instr_line"] and reference else None
        print(f"  {row['language']} {row['folder']} {row['build']}: "
              f"{row['instr_line'] or 0:.0f} instructions/line, {row['x_java_instr'] or 0:.2f}x Java", flush=True)


def print_table(table):
    print()
    print("| language | folder | build | ns/line (1 worker) | x Java | x Java, instructions | x lizard -t1 | "
          "worst cold (fresh) | x median/line | over 10x and >= 50 ms | full-context | minified x median/byte | results |")
    print("|---|---|---|---|---|---|---|---|---|---|---|---|---|")
    for r in table:
        cold = r["cold"]
        worst = max(r["worst"], key=lambda w: w[1]) if r["worst"] else None
        bad = [w for w in r["worst"] if w[2] > 10 and w[1] >= 50]
        files = cold.get("files", 0)
        full = cold.get("full_files", 0)
        cells = [
            r["language"], r["folder"], r["build"],
            f"{r['ns_line']:.0f}" if r["ns_line"] else "-",
            f"{r['x_java']:.2f}" if r["x_java"] else "-",
            f"{r['x_java_instr']:.2f}" if r.get("x_java_instr") else "-",
            f"{r['lizard']:.2f}" if r["lizard"] else "(none)",
            f"{worst[1]:.0f} ms{' (<50)' if worst[1] < 50 else ''}" if worst else "-",
            f"{worst[2]:.1f}" if worst else "-",
            f"{len(bad)}" + (f" (max {max(w[2] for w in bad):.0f}x)" if bad else ""),
            f"{full}/{files} ({100 * full / files:.1f} %)" if files else "-",
            f"{r['minified'][2]:.1f} ({r['minified_count']})" if r["minified"] else "-",
            {True: "same", False: "DIFFER"}.get(r.get("same"), ""),
        ]
        print("| " + " | ".join(cells) + " |")


if __name__ == "__main__":
    main()
