#!/usr/bin/env bash
# orvanta-cli's manual page and bash completion follow the program's own
# help: every command of the usage has a section in the page and completes,
# and an option's listed choices complete as its values.
# Usage: cli_docs_test.sh ORVANTA_CLI MAN_PAGE.1.gz COMPLETION_SCRIPT
set -u
cli=$1 page=$2 completion=$3
fail=0
commands=$("$cli" --help | sed -n '/^Órdenes:/,/^$/s/^  \([a-z][a-z0-9-]*\).*/\1/p')
[ -n "$commands" ] || { echo "FAIL: no commands in the usage"; exit 1; }
source "$completion"
complete_words() { COMP_WORDS=("$@"); COMP_CWORD=$((${#COMP_WORDS[@]} - 1)); _orvanta_cli; echo "${COMPREPLY[*]}"; }
all=$(complete_words "$cli" "")
for c in $commands; do
  zcat "$page" | grep -qx "\.SS $c" || { echo "FAIL: no section for $c in the manual page"; fail=1; }
  [[ " $all " == *" $c "* ]] || { echo "FAIL: $c does not complete"; fail=1; }
  "$cli" "$c" --help >/dev/null 2>&1 || continue
  for opt in $("$cli" "$c" --help | sed -n '/^Uso: /,/^$/p' | grep -o -- '--[a-z][a-z0-9-]*' | sort -u); do
    got=$(complete_words "$cli" "$c" "--")
    [[ " $got " == *" $opt "* ]] || { echo "FAIL: $c $opt does not complete"; fail=1; }
  done
done
got=$(complete_words "$cli" compute --format "")
[ "$got" = "json csv" ] || { echo "FAIL: compute --format completes as '$got'"; fail=1; }
[ $fail -eq 0 ] && echo "commands: $(echo $commands)"
exit $fail
