#!/bin/bash
# A warm edit over real files of about a thousand lines, for two builds side by side: for each
# Java file of FOLDER whose line count lies in [MIN_LINES, MAX_LINES], editor_review_bench's
# BM_WarmReviewAfterEdit and BM_WarmReviewUnchanged run with that file as the edited one (a
# one-line edit per round, then the delta against the first version), base and new alternated.
# Each file's line is its round medians; the last lines give the median and the largest of
# those medians over the files, for each build. The bench's own generated file (many near-copies
# of one method) is the worst case for the copy comparison; real files show what an editor meets.
#
#   bench/warm_edit_real_files.sh BASE_BUILD NEW_BUILD FOLDER...
#
# BASE_BUILD and NEW_BUILD are build folders holding bench/editor_review_bench.
# MIN_LINES and MAX_LINES (default 900 and 1100) choose the files.
set -euo pipefail

if [ $# -lt 3 ]; then
  sed -n '2,13p' "$0" >&2
  exit 2
fi
base=$(realpath "$1")
new=$(realpath "$2")
shift 2
min_lines=${MIN_LINES:-900}
max_lines=${MAX_LINES:-1100}
for build in "$base" "$new"; do
  if [ ! -x "$build/bench/editor_review_bench" ]; then
    echo "no bench/editor_review_bench in $build" >&2
    exit 2
  fi
done

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# One build over one file: "edit-ms unchanged-ms" (the medians the bench reports).
medians() {
  VX_BENCH_EDIT_FILE="$2" "$1/bench/editor_review_bench" \
    --benchmark_filter='BM_WarmReview(AfterEdit|Unchanged)/' 2>/dev/null |
    awk '/BM_WarmReviewAfterEdit/ { for (i = 1; i <= NF; ++i) if ($i ~ /^median-ms=/) { sub(/^median-ms=/, "", $i); e = $i } }
         /BM_WarmReviewUnchanged/ { for (i = 1; i <= NF; ++i) if ($i ~ /^median-ms=/) { sub(/^median-ms=/, "", $i); u = $i } }
         END { if (e == "" || u == "") exit 1; print e, u }'
}

for folder in "$@"; do
  find "$folder" -type f -name '*.java' -print0 | xargs -0 -r wc -l |
    awk -v lo="$min_lines" -v hi="$max_lines" '$2 != "total" && $1 >= lo && $1 <= hi { print $2 }'
done | sort > "$scratch/files"
count=$(wc -l < "$scratch/files")
if [ "$count" -eq 0 ]; then
  echo "no Java file of $min_lines-$max_lines lines under the folders given" >&2
  exit 1
fi
echo "== $count files of $min_lines-$max_lines lines"
printf '%-8s %10s %10s %10s %10s  %s\n' lines base-edit new-edit base-same new-same file
while IFS= read -r file; do
  read -r base_edit base_same < <(medians "$base" "$file") || { echo "base failed on $file" >&2; continue; }
  read -r new_edit new_same < <(medians "$new" "$file") || { echo "new failed on $file" >&2; continue; }
  echo "$base_edit $new_edit $base_same $new_same" >> "$scratch/figures"
  printf '%-8s %10s %10s %10s %10s  %s\n' "$(wc -l < "$file")" "$base_edit" "$new_edit" "$base_same" "$new_same" "$file"
done < "$scratch/files"

# Median and largest of each column (ms).
for column in 1 2 3 4; do
  name=$(echo "base-edit new-edit base-unchanged new-unchanged" | cut -d' ' -f"$column")
  cut -d' ' -f"$column" "$scratch/figures" | sort -g |
    awk -v name="$name" '{ v[NR] = $1 } END { printf "%-15s median %.3f ms, largest %.3f ms over %d files\n", name, v[int((NR + 1) / 2)], v[NR], NR }'
done
