#!/usr/bin/env bash
# Fails when a tracked C++ source differs from what clang-format makes of it (.clang-format).
# Exits 77 (ctest: skipped) when clang-format or the git checkout is not there.
set -uo pipefail
cd "${1:-$(dirname "$0")/..}" || exit 1
if ! command -v clang-format >/dev/null 2>&1; then
  echo "clang-format is not installed: the format check is skipped"
  exit 77
fi
if ! git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  echo "not a git checkout: the format check is skipped"
  exit 77
fi
mapfile -d '' files < <(git ls-files -z -- '*.cpp' '*.h' '*.hpp' '*.cc')
[ ${#files[@]} -gt 0 ] || exit 0
clang-format --dry-run -Werror "${files[@]}" || {
  echo "run: clang-format -i <the files named above>" >&2
  exit 1
}
echo "${#files[@]} sources are clang-format clean"
