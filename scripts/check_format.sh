#!/usr/bin/env bash
# Fails, naming each file, when a C++ source of the repository differs from what .clang-format
# makes of it. `scripts/check_format.sh --fix` formats them instead.
set -euo pipefail
cd "$(dirname "$0")/.."

if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    mapfile -t files < <(git ls-files --cached --others --exclude-standard -- '*.h' '*.cpp')
else
    mapfile -t files < <(find src tests bench fuzz tools -name '*.h' -o -name '*.cpp' 2>/dev/null)
fi

if [ "${1:-}" = "--fix" ]; then
    clang-format -i "${files[@]}"
    exit 0
fi

# One clang-format a file, as many at once as there are processors.
mapfile -t bad < <(printf '%s\0' "${files[@]}" |
    xargs -0 -r -n 8 -P "$(nproc)" sh -c 'for f; do [ -f "$f" ] && { clang-format --dry-run -Werror "$f" >/dev/null 2>&1 || echo "$f"; }; done' sh |
    sort)
if [ ${#bad[@]} -gt 0 ]; then
    echo "format: ${#bad[@]} file(s) differ from .clang-format (run scripts/check_format.sh --fix):"
    printf '  %s\n' "${bad[@]}"
    exit 1
fi
echo "format: ${#files[@]} files match .clang-format"
