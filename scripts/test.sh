#!/usr/bin/env bash
# Installs what is needed, builds with AddressSanitizer and UndefinedBehaviorSanitizer, and runs
# every test; then builds the threading tests with ThreadSanitizer and runs them.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
jobs=$(nproc)

cmake --preset debug >/dev/null
cmake --build --preset debug -j "$jobs"
ctest --preset debug -j "$jobs"

cmake --preset tsan >/dev/null
cmake --build --preset tsan -j "$jobs" --target test_dispatcher test_log test_sdk test_net test_ads
ctest --preset tsan

# Every fuzz target for a few seconds (scripts/fuzz.sh SECONDS fuzzes for longer).
bash scripts/fuzz.sh 10
