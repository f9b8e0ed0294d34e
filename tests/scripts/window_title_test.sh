#!/usr/bin/env bash
# The main window's title on a real X display is exactly the program's own
# ("Orvanta - sin nombre (guardado)"), with nothing of the platform's added.
# Usage: window_title_test.sh ORVANTA_SHOT   (exit 77: no X tools, skipped)
set -u
shot=$1
for t in xvfb-run xwininfo; do
  command -v "$t" >/dev/null || { echo "SKIP: $t is not installed"; exit 77; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat > "$work/probe.sh" <<PROBE
#!/usr/bin/env bash
QT_QPA_PLATFORM=xcb "$shot" "$work/main.png" &
pid=\$!
# Read while the window is up; a loaded machine may take seconds to map it.
for i in \$(seq 1 150); do
  sleep 0.1
  xwininfo -root -tree > "$work/tree.txt" 2>/dev/null
  grep -q '"Orvanta - ' "$work/tree.txt" && break
  kill -0 \$pid 2>/dev/null || break
done
wait \$pid
PROBE
chmod +x "$work/probe.sh"
xvfb-run -a -s "-screen 0 1100x760x24" "$work/probe.sh" >/dev/null 2>&1
titles=$(grep -o '"Orvanta - [^"]*"' "$work/tree.txt")
if [ "$titles" != '"Orvanta - sin nombre (guardado)"' ]; then
  echo "FAIL: window titles: ${titles:-none}"
  exit 1
fi
echo "title: $titles"
