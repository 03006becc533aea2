#!/usr/bin/env bash
# The command-line programs as a shell runs them: an output that cannot be
# written fails the command, an unknown command is one line on stderr, and
# gwconfig-cli names itself.
#   tests/cli/check_programs.sh PROGRAM...
set -uo pipefail
failed=0
fail() { echo "$1: $2"; failed=1; }
for program in "$@"; do
  name=$(basename "$program")
  home=$(mktemp -d)
  "$program" --home "$home" --help >/dev/full 2>/dev/null
  code=$?
  [ "$code" -eq 1 ] || fail "$name" "--help > /dev/full exits $code, not 1"
  said=$("$program" --home "$home" --version 2>&1 >/dev/full)
  grep -q "cannot write the output" <<<"$said" || fail "$name" "--version > /dev/full says '$said'"
  said=$("$program" --home "$home" frobnicate 2>&1 >/dev/null)
  code=$?
  [ "$code" -eq 2 ] || fail "$name" "an unknown command exits $code, not 2"
  [ "$said" = "$name: unknown command 'frobnicate'; see '$name --help'" ] || fail "$name" "an unknown command says '$said'"
  "$program" --home "$home" --help | head -n 1 | grep -q "^Usage: $name " || fail "$name" "its help does not name it"
  rm -rf "$home"
done
[ "$failed" -eq 0 ] && echo "checked: $*"
exit "$failed"
