#!/usr/bin/env bash
# Installs what is needed, builds the optimised game and plays it: in a window when a display
# is there, headless otherwise. Extra arguments go to the game (see ./build/release/pedal-rush --help).
# The local content server serves the sample documents on loopback while the game runs; the
# game is played without it when it cannot start.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target pedal-rush content-server

content=()
server_pid=
server_log=$(mktemp)
cleanup() {
    if [ -n "$server_pid" ]; then
        kill "$server_pid" 2>/dev/null || true
        wait "$server_pid" 2>/dev/null || true
    fi
    rm -f "$server_log"
}
trap cleanup EXIT
./build/release/content-server --root tools/content-server/samples --port 0 >"$server_log" 2>&1 &
server_pid=$!
address=
for _ in $(seq 50); do # up to 5 seconds
    address=$(sed -n 's|^content-server: serving .* at \(http://127\.0\.0\.1:[0-9]*/\)$|\1|p' "$server_log")
    [ -n "$address" ] && break
    kill -0 "$server_pid" 2>/dev/null || break
    sleep 0.1
done
if [ -n "$address" ]; then
    echo "play: the content server serves the sample documents at $address"
    content=(--content-address "$address")
else
    echo "play: the content server did not start ($(head -n 1 "$server_log" | cut -c 1-200)); playing without it"
    kill "$server_pid" 2>/dev/null || true
    server_pid=
fi

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    ./build/release/pedal-rush "${content[@]}" "$@"
else
    echo "play: no display found: the autopilot rides the city headless for 60 seconds"
    ./build/release/pedal-rush --headless --scene city --autoplay --seconds 60 "${content[@]}" "$@"
fi
