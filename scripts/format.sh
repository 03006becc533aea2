#!/usr/bin/env bash
# Formats every C++ file of the repository with clang-format and the
# repository's .clang-format.
#   scripts/format.sh           rewrites the files that are out of format
#   scripts/format.sh --check   changes nothing; lists each file out of format
#                               and fails when there is one (the test format_check)
set -euo pipefail
cd "$(dirname "$0")/.."
check=false
case "${1:-}" in
  --check) check=true ;;
  "") ;;
  *) echo "usage: $0 [--check]" >&2; exit 2 ;;
esac
if ! command -v clang-format >/dev/null; then
  echo "format: clang-format is not installed (scripts/setup-deps.sh installs it)"
  exit 77
fi
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t files < <(git ls-files '*.cpp' '*.h')
else
  mapfile -t files < <(find src tests bench fuzz -name '*.cpp' -o -name '*.h' | sort)
fi
if ! $check; then
  clang-format -i "${files[@]}"
  exit 0
fi
out=()
for f in "${files[@]}"; do
  clang-format --dry-run --Werror "$f" >/dev/null 2>&1 || out+=("$f")
done
if [ ${#out[@]} -gt 0 ]; then
  printf 'out of format: %s\n' "${out[@]}"
  echo "format: ${#out[@]} of ${#files[@]} files are out of format; scripts/format.sh formats them"
  exit 1
fi
echo "format: ${#files[@]} files in format"
