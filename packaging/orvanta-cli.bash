# bash completion for orvanta-cli
#
# The commands and their options are read from the program's own help
# ("orvanta-cli --help" lists the commands, "orvanta-cli COMMAND --help" gives
# the usage line of one), so a new command or option completes without a
# change here. An option's value completes when the usage spells out its
# choices ("--format json|csv"); otherwise arguments complete as file names.

_orvanta_cli_usage_line() {  # program command -> the command's usage, on one line
  "$1" "$2" --help 2>/dev/null | sed -n '/^Uso: /,/^$/p' | sed 's/^Uso: [^ ]* //' | tr '\n' ' '
}

_orvanta_cli() {
  local cur prev cword words
  if declare -F _init_completion >/dev/null; then
    _init_completion -n = || return
  else
    cur=${COMP_WORDS[COMP_CWORD]}
    prev=${COMP_WORDS[COMP_CWORD-1]}
    cword=$COMP_CWORD
    words=("${COMP_WORDS[@]}")
  fi
  local prog=${words[0]}

  if [ "$cword" -eq 1 ]; then
    local cmds
    cmds=$("$prog" --help 2>/dev/null | sed -n '/^Órdenes:/,/^$/s/^  \([a-z][a-z0-9-]*\).*/\1/p')
    COMPREPLY=($(compgen -W "$cmds --help --version" -- "$cur"))
    return
  fi

  local usage
  usage=$(_orvanta_cli_usage_line "$prog" "${words[1]}")
  [ -n "$usage" ] || return

  # The value of an option: its choices are the lower-case alternatives that
  # follow it in the usage ("--scenario S|all" offers "all").
  if [[ $prev == --* ]]; then
    local value
    value=$(printf '%s\n' "$usage" | grep -o -- "$prev [^] ]*" | head -n 1 | cut -d' ' -f2)
    if [ -n "$value" ]; then
      local choices
      choices=$(printf '%s\n' "$value" | tr '|' '\n' | grep -E '^[a-z][a-z0-9_-]*$')
      COMPREPLY=($(compgen -W "$choices" -- "$cur"))
      return
    fi
  fi

  if [[ $cur == -* ]]; then
    local opts
    opts=$(printf '%s\n' "$usage" | grep -o -- '--[a-z][a-z0-9-]*' | sort -u)
    COMPREPLY=($(compgen -W "$opts --help" -- "$cur"))
    return
  fi

  if declare -F _filedir >/dev/null; then
    _filedir
  else
    COMPREPLY=($(compgen -f -- "$cur"))
  fi
}
complete -F _orvanta_cli orvanta-cli
