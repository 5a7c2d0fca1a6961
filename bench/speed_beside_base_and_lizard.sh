#!/bin/bash
# Speed of two builds side by side in one run, with lizard as the yardstick: for each folder,
# lizard -t 1 and -t 8, then server_bench with one and eight workers for the base build and
# the new one (each in a process of its own, a warm server), then cold rounds of a fresh
# `vx-ide server 1` and `server 8` of both builds taking turns (bench/server_round.py: wall
# time and the CPU of all the server's processes from the request to the last answer, the
# speed-up, the CPU of eight workers over one's, and eight workers beside lizard -t 8); last,
# the one-shots `vx-ide review FILE`, `vx-ide version` and a server's start (`vx-ide server` with
# its input closed: it announces itself and ends) in fresh processes of both builds, alternating,
# as medians of RUNS runs each (41 unless set); with INSTRUCTIONS=1, also each one's instruction
# count under callgrind (one pass, the process itself without its children, the loader's work
# included).
# Figures on a shared machine are noisy: read the ratios of one run, not the times alone.
#
#   bench/speed_beside_base_and_lizard.sh BASE_BUILD NEW_BUILD FILE [FOLDER...]
#
# BASE_BUILD and NEW_BUILD are build folders holding vx-ide (and bench/server_bench for folders). Each
# FOLDER is copied (its files of every language the review reads: the extensions in
# SOURCE_EXTENSIONS below) into a scratch git repository, because server_bench appends to every
# file between its rounds; each build starts from the files as committed. LIZARD names lizard.py
# (default: ../shared/peers/lizard/lizard.py beside the repository).
set -euo pipefail

if [ $# -lt 3 ]; then
  sed -n '2,13p' "$0" >&2
  exit 2
fi
base=$(realpath "$1")
new=$(realpath "$2")
file=$(realpath "$3")
shift 3
here=$(cd "$(dirname "$0")/.." && pwd)
lizard=${LIZARD:-$here/../shared/peers/lizard/lizard.py}
# Without it every lizard time would be that of a failed start, read as a figure.
if [ ! -f "$lizard" ]; then
  echo "no lizard.py at $lizard (from a worktree elsewhere, set LIZARD)" >&2
  exit 2
fi
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/home"

seconds() {
  local s e
  s=$(date +%s.%N)
  "$@" > /dev/null 2>&1 || true
  e=$(date +%s.%N)
  echo "$e - $s" | bc
}

SOURCE_EXTENSIONS="java js mjs cjs jsx ts tsx vue py cs vb cls trigger go rs swift php rb pl pm erl hrl ex exs clj cljc cljs
  kt kts scala groovy dart tcl ps1 psm1 brs bs tf c h cc cpp cxx hpp hh m mm"
name_tests=()
for ext in $SOURCE_EXTENSIONS; do
  [ ${#name_tests[@]} -eq 0 ] || name_tests+=(-o)
  name_tests+=(-name "*.$ext")
done

for folder in "$@"; do
  copy="$scratch/$(basename "$folder")"
  mkdir -p "$copy"
  (cd "$folder" && find . -type f \( "${name_tests[@]}" \) -print0 | tar --null -cf - -T -) | tar -xf - -C "$copy"
  git -C "$copy" init -q -b main
  git -C "$copy" add .
  git -C "$copy" -c user.name=bench -c user.email=bench@example.invalid commit -q -m corpus
  echo "== $folder: $(git -C "$copy" ls-files | wc -l) files"
  # lizard can hang: bounded. Over a folder of files it reads none of, -t8 never ends (its
  # workers wait for files that never come), so it runs only where -t1 read some code.
  t8=
  start=$(date +%s.%N)
  timeout 1800 python3 "$lizard" -t 1 "$copy" > "$scratch/lizard.out" 2>&1 || true
  t1=$(echo "$(date +%s.%N) - $start" | bc)
  echo "lizard -t1: $t1 s"
  read_lines=$(awk '/^Total nloc/ { getline; getline; print $1 }' "$scratch/lizard.out")
  if [ "${read_lines:-0}" -gt 0 ] 2>/dev/null; then
    # -t8 also hangs now and then over folders it reads (its workers stop at 0 % CPU): eight
    # workers never need three times one worker's time, so a run past that is a hang, no figure.
    bound=$(echo "$t1 * 3 + 30" | bc | cut -d. -f1)
    start=$(date +%s.%N)
    if timeout "$bound" python3 "$lizard" -t 8 "$copy" > /dev/null 2>&1 || [ $? -ne 124 ]; then
      t8=$(echo "$(date +%s.%N) - $start" | bc)
      echo "lizard -t8: $t8 s"
    else
      echo "lizard -t8: hung (stopped after $bound s; no figure)"
    fi
  else
    echo "lizard -t8: skipped (lizard -t1 read no code in this folder; -t8 hangs over such a folder)"
  fi
  # Each worker count in a process of its own, as an editor starts one server: the server's
  # cache lives as long as its process, and a second server in the same process would start
  # from the first one's entries without its record of which file used which.
  for workers in 1 8; do
    for build in base:"$base" new:"$new"; do
      git -C "$copy" checkout -q -- .
      VX_BENCH_SERVER_CORPUS="$copy" "${build#*:}/bench/server_bench" --benchmark_filter="workers:$workers/" 2>/dev/null |
        grep '^BM_' | sed "s/^/${build%%:*} /"
    done
  done
  git -C "$copy" checkout -q -- .
  echo "cold server rounds (fresh process each, builds taking turns):"
  VELTARION_HOME="$scratch/home" python3 "$here/bench/server_round.py" "$copy" --build base="$base/vx-ide" \
    --build new="$new/vx-ide" --workers 1 8 --runs "${ROUNDS:-3}" ${t8:+--lizard "$t8"}
done

echo "== one-shot start of both builds (fresh processes, base and new alternating)"
export VELTARION_HOME="$scratch/home"
mkdir -p "$VELTARION_HOME"
# Medians of many alternating runs: a one-shot lasts some milliseconds, so one slow start on a
# shared machine would move a mean; wall time beside the CPU time (user + system) of the process.
python3 - "$base/vx-ide" "$new/vx-ide" "$file" "$lizard" <<'PY'
import os, resource, statistics, subprocess, sys, time
base, new, file, lizard = sys.argv[1:5]
lizard_wall = []
for _ in range(5):
    start = time.perf_counter()
    subprocess.run([sys.executable, lizard, file], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    lizard_wall.append(time.perf_counter() - start)
print(f"lizard one-shot of the file: median {statistics.median(lizard_wall) * 1000:.1f} ms wall (5 runs)")
commands = {"review": ["review", file], "version": ["version"], "server start": ["server"]}
runs = int(os.environ.get("RUNS", "41"))
for name, words in commands.items():
    wall = {"base": [], "new": []}
    cpu = {"base": [], "new": []}
    outputs = {}
    for _ in range(runs):
        for label, exe in (("base", base), ("new", new)):
            before = resource.getrusage(resource.RUSAGE_CHILDREN)
            start = time.perf_counter()
            done = subprocess.run([exe] + words, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                  stderr=subprocess.DEVNULL)
            wall[label].append(time.perf_counter() - start)
            after = resource.getrusage(resource.RUSAGE_CHILDREN)
            cpu[label].append(after.ru_utime - before.ru_utime + after.ru_stime - before.ru_stime)
            outputs.setdefault(label, done.stdout)
    for label in ("base", "new"):
        print(f"{label} {name}: median {statistics.median(wall[label]) * 1000:.1f} ms wall, "
              f"{statistics.median(cpu[label]) * 1000:.1f} ms CPU ({runs} runs)")
    ratio = statistics.median(wall["new"]) / statistics.median(wall["base"])
    # The version line names the commit, so only the review must be the same byte for byte.
    same = "" if name != "review" else ("; same output" if outputs["base"] == outputs["new"] else "; OUTPUT DIFFERS")
    print(f"new/base {name}: {ratio:.2f}x wall{same}")
PY

if [ "${INSTRUCTIONS:-0}" = 1 ]; then
  echo "== instructions of the one-shots (callgrind, one pass each, without child processes)"
  counts=$(mktemp -d)
  for words in "review $file" "version" "server"; do
    for build in base:"$base" new:"$new"; do
      # shellcheck disable=SC2086
      refs=$(valgrind --tool=callgrind --trace-children=no --callgrind-out-file="$counts/out" \
        "${build#*:}/vx-ide" $words < /dev/null 2>&1 >/dev/null | sed -n 's/.*I *refs: *//p')
      echo "${build%%:*} ${words%% *}: $refs instructions"
    done
  done
  rm -rf "$counts"
fi
