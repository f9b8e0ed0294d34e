#!/usr/bin/env bash
# "./build.sh run" without a display: a failing build must show its own
# errors and fail, not blame a missing tool. Runs a copy of build.sh against
# stand-ins for cmake and dpkg-query, so nothing is built or installed.
set -u
src=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$src/build.sh" "$work/build.sh"
mkdir "$work/bin"
cat > "$work/bin/dpkg-query" <<'STUB'
#!/bin/sh
echo "install ok installed"
STUB
cat > "$work/bin/cmake" <<'STUB'
#!/bin/sh
if [ "$1" = "--build" ]; then
  echo "main.cpp:12:3: error: 'Frobnicate' was not declared in this scope" >&2
  exit 1
fi
mkdir -p build && touch build/build.ninja
STUB
chmod +x "$work/bin/"*
out=$(cd "$work" && env -u DISPLAY -u WAYLAND_DISPLAY PATH="$work/bin:$PATH" \
  bash ./build.sh run 2>&1)
code=$?
fail=0
if [ "$code" -eq 0 ]; then echo "FAIL: exit code 0 after a failed build"; fail=1; fi
case "$out" in
  *"error: 'Frobnicate' was not declared"*) ;;
  *) echo "FAIL: the build's error is not shown"; fail=1 ;;
esac
case "$out" in
  *"not part of this build"*) echo "FAIL: blames a missing tool"; fail=1 ;;
esac
[ "$fail" -eq 0 ] || { echo "--- output:"; echo "$out"; exit 1; }
echo "build.sh run shows the build's errors"
