#!/usr/bin/env bash
# Cold server rounds over samples of real folders, two builds and two worker counts side by side,
# with lizard's time for the same sample and the largest count beside them.
#
#   bench/server_rounds_beside_lizard.sh OUT BASE_VX_IDE NEW_VX_IDE NAME=DIR:EXT [NAME=DIR:EXT ...]
#
# For each NAME it copies FILES (default 120) files of DIR whose name ends in .EXT, spread evenly
# over the folder's sorted list (none over 400 KB), into OUT/NAME as a git repository with one
# commit, times `lizard -t WORKERS` there once (under `timeout`: it can hang), then runs
# bench/server_round.py over it with both builds, RUNS rounds each (default 3), 1 and WORKERS
# (default 8) workers; the answers of each build and count go to OUT/answers/NAME, and the script
# says whether every build and count gave the same set. LIZARD names lizard.py; SETTLE (seconds,
# default 0) waits that long between the server's first answer and each round's batch;
# PREDICTION_STATE (kept, fresh or saved; default kept) is the prediction state each round's
# server starts from (bench/server_round.py --prediction-state).
# Beside each folder's rounds it gives what WORKERS analyses at once cost this machine with no
# server between them (bench/parallel_cost.py: the folder review bench over the same sample, one
# copy alone against WORKERS copies at once), the part of the processor time of WORKERS workers
# over one worker's that is the machine's; FOLDER_BENCH names that bench (default: the one beside
# NEW_VX_IDE in its build folder; none found: the line is left out).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
out=$1 base=$2 new=$3
shift 3
files=${FILES:-120} runs=${RUNS:-3} workers=${WORKERS:-8} settle=${SETTLE:-0}
prediction_state=${PREDICTION_STATE:-kept}
lizard=${LIZARD:-}
folder_bench=${FOLDER_BENCH:-$(dirname "$new")/bench/folder_review_bench}
if [ -z "$lizard" ]; then
  for d in "$here/../../shared" "$here/../../../shared"; do
    [ -f "$d/peers/lizard/lizard.py" ] && lizard=$d/peers/lizard/lizard.py && break
  done
fi
mkdir -p "$out"
for folder in "$@"; do
  name=${folder%%=*} rest=${folder#*=}
  dir=${rest%:*} ext=${rest##*:}
  repo=$out/$name
  rm -rf "$repo"
  mkdir -p "$repo"
  mapfile -t all < <(cd "$dir" && find . -name "*.$ext" -type f -size -400k | LC_ALL=C sort)
  total=${#all[@]}
  take=$((files < total ? files : total))
  for ((i = 0; i < take; i++)); do
    f=${all[$((i * total / take))]}
    mkdir -p "$repo/$(dirname "$f")"
    cp "$dir/$f" "$repo/$f"
  done
  git -C "$repo" init -q -b main
  git -C "$repo" add -A
  git -C "$repo" -c user.email=bench@localhost -c user.name=bench commit -qm sample
  lines=$(cd "$repo" && git ls-files -z | xargs -0 cat | wc -l)
  start=$(date +%s.%N)
  # lizard's exit status is the number of functions it warns about, so only a timeout or a run
  # that printed no totals is a failure.
  status=0
  timeout 300 python3 "$lizard" -t "$workers" "$repo" >"$out/lizard-$name.txt" 2>&1 || status=$?
  if [ "$status" = 124 ] || ! grep -q '^Total nloc' "$out/lizard-$name.txt"; then
    echo "$name: lizard failed or timed out" >&2
  fi
  seconds=$(echo "$(date +%s.%N) - $start" | bc)
  echo "$name: $take files, $lines lines; lizard -t$workers ${seconds} s"
  python3 "$here/server_round.py" "$repo" --build base="$base" --build new="$new" --workers 1 "$workers" \
    --runs "$runs" --lizard "$seconds" --answers "$out/answers/$name" --settle "$settle" \
    --prediction-state "$prediction_state" | sed "s/^/$name /"
  if [ -x "$folder_bench" ]; then
    python3 "$here/parallel_cost.py" "$folder_bench" "$repo" "$ext" --copies "$workers" --runs "$runs" | sed "s/^/$name machine: /"
  fi
  # The same set from both builds too.
  if cmp -s "$out/answers/$name/base-$workers.jsonl" "$out/answers/$name/new-$workers.jsonl"; then
    echo "$name: base and new answers are the same set"
  else
    echo "$name: base and new answers DIFFER"
  fi
done
