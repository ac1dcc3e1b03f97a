#!/usr/bin/env bash
# Installs what is needed, builds the optimised game and plays it: in a window when a display
# is there, headless otherwise. Extra arguments go to the game (see ./build/release/pedal-rush --help).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target pedal-rush

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    exec ./build/release/pedal-rush "$@"
else
    echo "play: no display found: the autopilot rides the city headless for 60 seconds"
    exec ./build/release/pedal-rush --headless --scene city --autoplay --seconds 60 "$@"
fi
