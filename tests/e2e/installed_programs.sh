#!/usr/bin/env bash
# Installs the two programs into a fresh prefix, stripped as a user would install them, and runs
# each from a folder that has nothing of the build tree in it.
set -euo pipefail
build_dir=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build_dir" --prefix "$prefix" --strip >/dev/null
for program in vx-ide vx; do
  [ -x "$prefix/bin/$program" ] || { echo "$program was not installed in $prefix/bin"; exit 1; }
done
cd /
"$prefix/bin/vx-ide" version | grep -q . || { echo "vx-ide version printed nothing"; exit 1; }
"$prefix/bin/vx" version | grep -q . || { echo "vx version printed nothing"; exit 1; }
review=$(printf 'class A {\n  int f(int a) { if (a > 1) { return 1; } return 0; }\n}\n' |
  "$prefix/bin/vx-ide" review --file-name src/A.java)
case $review in
  *'"raw-score"'*) ;;
  *) echo "the installed vx-ide gave no review: $review"; exit 1 ;;
esac
echo "installed programs run from /"
