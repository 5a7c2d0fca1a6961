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
# The sign-in's loopback listener is a module the installed program finds from its own folder: a
# refused callback, as a browser would send it, reaches the sign-in through it.
export VELTARION_HOME="$prefix/home" VX_DISABLE_VERSION_CHECK=1
mkdir -p "$VELTARION_HOME"
login_out="$prefix/login.out"
"$prefix/bin/vx" auth login --no-browser --port 19950 > "$login_out" 2>&1 &
login=$!
port=
for _ in $(seq 100); do
  port=$(sed -n 's/.*redirect_uri=http%3A%2F%2F127\.0\.0\.1%3A\([0-9]*\)%2Fcallback.*/\1/p' "$login_out")
  [ -n "$port" ] && grep -q "Waiting for authorization" "$login_out" && break
  kill -0 "$login" 2>/dev/null || break
  sleep 0.1
done
if [ -z "$port" ]; then
  kill "$login" 2>/dev/null || true
  echo "the installed vx started no sign-in listener: $(cat "$login_out")"
  exit 1
fi
exec 3<>"/dev/tcp/127.0.0.1/$port"
printf 'GET /callback?error=access_denied HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n' >&3
page=$(cat <&3)
exec 3<&-
wait "$login" || true
case $page in
  'HTTP/1.1 '*) ;;
  *) echo "the installed vx's sign-in listener gave no page: $page"; exit 1 ;;
esac
grep -q "Authorization failed: access_denied" "$login_out" ||
  { echo "the installed vx's sign-in did not get the callback: $(cat "$login_out")"; exit 1; }
echo "installed programs run from /"
