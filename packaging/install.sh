#!/usr/bin/env bash
# Install, uninstall, package and check, for build.sh (which builds first).
#   install.sh install BUILD PREFIX     cmake --install, then the desktop's caches
#   install.sh uninstall BUILD PREFIX   removes what that install put under PREFIX
#   install.sh package BUILD            the .deb (CPack), checked by lintian
#   install.sh check BUILD              install into a temporary prefix, validate,
#                                       start the installed program, uninstall, package
# An install keeps a record in BUILD/install-record: the files cmake
# installed and every file or folder the install made (caches included), so
# that uninstalling leaves the prefix as it found it.
set -euo pipefail
mode=$1 build=$(realpath "$2")
record=$build/install-record

note() { echo "orvanta: $*"; }

refresh_caches() {  # prefix
  local share=$1/share
  if [ -d "$share/mime/packages" ] && command -v update-mime-database >/dev/null; then
    update-mime-database "$share/mime"
  fi
  if [ -d "$share/applications" ] && command -v update-desktop-database >/dev/null; then
    update-desktop-database -q "$share/applications"
  fi
  if [ -f "$share/icons/hicolor/index.theme" ] && command -v gtk-update-icon-cache >/dev/null; then
    gtk-update-icon-cache -q -t -f "$share/icons/hicolor" || true
  fi
}

listing() {  # prefix -> every path under it, sorted
  if [ -d "$1" ]; then find "$1" -mindepth 1 | LC_ALL=C sort; fi
}

do_install() {  # prefix
  local prefix
  prefix=$(realpath -m "$1")
  mkdir -p "$record"
  listing "$prefix" > "$record/before"
  cmake --install "$build" --prefix "$prefix"
  refresh_caches "$prefix"
  listing "$prefix" > "$record/after"
  LC_ALL=C comm -13 "$record/before" "$record/after" > "$record/created"
  cp "$build/install_manifest.txt" "$record/manifest"
  echo "$prefix" > "$record/prefix"
  rm -f "$record/before" "$record/after"
  note "installed under $prefix (./build.sh uninstall $prefix removes it)"
}

made_by_install() { grep -Fxq -- "$1" "$record/created"; }

# A cache the install made goes when nothing it lists is left; otherwise
# (another program's entries, or a cache that was there before) it is rebuilt.
settle_cache() {  # cache-file inputs-dir input-glob rebuild-command...
  local cache=$1 dir=$2 glob=$3
  shift 3
  [ -e "$cache" ] || return 0
  if made_by_install "$cache" && ! compgen -G "$dir/$glob" >/dev/null; then
    grep -F -- "$(dirname "$cache")/" "$record/created" | LC_ALL=C sort -r |
      while IFS= read -r p; do [ -d "$p" ] || rm -f -- "$p"; done
  elif command -v "$1" >/dev/null; then
    "$@" || true
  fi
}

do_uninstall() {  # prefix
  local prefix
  prefix=$(realpath -m "$1")
  if [ ! -f "$record/prefix" ] || [ "$(cat "$record/prefix")" != "$prefix" ]; then
    echo "orvanta: no install under $prefix is recorded in $build" >&2
    exit 1
  fi
  # (cmake's manifest has no line break after its last line)
  while IFS= read -r f || [ -n "$f" ]; do rm -f -- "$f"; done < "$record/manifest"
  local share=$prefix/share
  settle_cache "$share/mime/mime.cache" "$share/mime/packages" "*.xml" \
    update-mime-database "$share/mime"
  settle_cache "$share/applications/mimeinfo.cache" "$share/applications" "*.desktop" \
    update-desktop-database -q "$share/applications"
  settle_cache "$share/icons/hicolor/icon-theme.cache" "$share/icons/hicolor" "index.theme" \
    gtk-update-icon-cache -q -t -f "$share/icons/hicolor"
  # The folders the install made, deepest first, when nothing else is in them.
  LC_ALL=C sort -r "$record/created" | while IFS= read -r d; do
    [ -d "$d" ] && rmdir --ignore-fail-on-non-empty -- "$d"
  done
  rm -rf "$record"
  note "removed from $prefix"
}

do_package() {
  rm -rf "$build/package"
  (cd "$build" && cpack -G DEB >/dev/null)
  local deb
  deb=$(ls "$build"/package/orvanta_*.deb)
  note "package $deb"
  dpkg-deb --field "$deb" Package Version Depends Recommends
  lintian --fail-on error --tag-display-limit 0 "$deb"
  note "lintian: no errors"
}

# The installed program, started on a problem file: offscreen it must still
# be running after some seconds; on a virtual X display its window must
# show the file's name in the title.
check_start() {  # prefix work
  local prefix=$1 work=$2 rc=0
  local problem="$work/Problema de prueba.qzg"
  cp "$(ls "$prefix"/share/orvanta/examples/*.qzg | head -n 1)" "$problem"
  mkdir -p "$work/home"
  HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share" \
    QT_QPA_PLATFORM=offscreen timeout 8 "$prefix/bin/orvanta" "$problem" \
    >"$work/start.log" 2>&1 || rc=$?
  if [ "$rc" -ne 124 ]; then
    cat "$work/start.log"
    echo "orvanta: the installed program ended (code $rc) instead of running" >&2
    return 1
  fi
  note "installed program runs offscreen on a problem file"
  command -v xvfb-run >/dev/null && command -v xwininfo >/dev/null || return 0
  cat > "$work/probe.sh" <<PROBE
#!/usr/bin/env bash
HOME="$work/home" QT_QPA_PLATFORM=xcb "$prefix/bin/orvanta" "$problem" &
pid=\$!
for i in \$(seq 1 200); do
  sleep 0.1
  xwininfo -root -tree > "$work/tree.txt" 2>/dev/null
  grep -q '"Orvanta - Problema de prueba' "$work/tree.txt" && break
done
kill \$pid
PROBE
  chmod +x "$work/probe.sh"
  xvfb-run -a -s "-screen 0 1100x760x24" "$work/probe.sh" >/dev/null 2>&1 || true
  if ! grep -q '"Orvanta - Problema de prueba' "$work/tree.txt"; then
    grep -o '"Orvanta[^"]*"' "$work/tree.txt" || true
    echo "orvanta: the installed program did not show the problem file" >&2
    return 1
  fi
  note "installed program opened the problem file: $(grep -o '"Orvanta - [^"]*"' "$work/tree.txt" | head -n 1)"
}

check_completion() {  # prefix
  local out
  out=$(PATH="$1/bin:$PATH" bash -c '
    source "$0"
    COMP_WORDS=(orvanta-cli co); COMP_CWORD=1; _orvanta_cli; echo "${COMPREPLY[*]}"
    COMP_WORDS=(orvanta-cli compute --format ""); COMP_CWORD=3; _orvanta_cli; echo "${COMPREPLY[*]}"
  ' "$1/share/bash-completion/completions/orvanta-cli")
  if [ "$out" != $'compute convert\njson csv' ]; then
    echo "orvanta: bash completion gave: $out" >&2
    return 1
  fi
  note "bash completion completes commands and option values"
}

check_work=
do_check() {
  local work prefix
  work=$(mktemp -d)
  check_work=$work
  trap 'rm -rf "$check_work"' EXIT
  prefix=$work/prefix
  do_install "$prefix"
  desktop-file-validate "$prefix"/share/applications/*.desktop
  appstreamcli validate --no-net "$prefix"/share/metainfo/*.xml
  grep -q 'application/x-orvanta-problem:\*\.qzg' "$prefix/share/mime/globs2"
  grep -q 'application/x-orvanta-template:\*\.qzt' "$prefix/share/mime/globs2"
  grep -aq 'PROMETHEE' "$prefix/share/mime/magic"  # known by its first line too
  note "desktop entry, metainfo and file types accepted"
  for page in orvanta orvanta-cli; do
    MANWIDTH=80 man -l "$prefix/share/man/man1/$page.1.gz" 2>&1 >/dev/null | grep . && exit 1
  done
  note "manual pages format without warnings"
  check_completion "$prefix"
  # The report command loads its module from the installed library folder.
  "$prefix/bin/orvanta-cli" report "$(ls "$prefix"/share/orvanta/examples/*.qzg | head -n 1)" \
    "$work/report.html" --sections basico
  test -s "$work/report.html"
  note "installed orvanta-cli writes a report"
  check_start "$prefix" "$work"
  do_uninstall "$prefix"
  if [ -n "$(listing "$prefix")" ]; then
    listing "$prefix"
    echo "orvanta: uninstall left the files above" >&2
    exit 1
  fi
  note "uninstall left nothing"
  do_package
}

case "$mode" in
  install) do_install "$3" ;;
  uninstall) do_uninstall "$3" ;;
  package) do_package ;;
  check) do_check ;;
  *) echo "usage: $0 install|uninstall BUILD PREFIX | package|check BUILD" >&2; exit 2 ;;
esac
