#!/usr/bin/env bash
# Builds the benchmarks (optimised) and runs them all. Not part of CI.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
cmake --preset bench >/dev/null
cmake --build --preset bench -j "$(nproc)"
for b in build/bench/bench/pr_bench_*; do
    [ -x "$b" ] || continue
    echo "== $(basename "$b")"
    # The render benchmark draws in a window: under Xvfb when there is no display.
    if [ "$(basename "$b")" = pr_bench_render ] && [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
        xvfb-run -a -s "-screen 0 1280x720x24" "$b" --benchmark_min_time=0.2 "$@"
    else
        "$b" --benchmark_min_time=0.2 "$@"
    fi
done

# Memory over an hour of the city ride, headless: after the warm-up, every ten minutes, at the end.
echo "== pr_soak"
build/bench/bench/pr_soak 2>/dev/null

# What a bare window holds, and what it holds once the game's shaders have drawn anything: the
# floor under the ride's memory on this driver.
echo "== pr_gl_floor"
xvfb-run -a -s "-screen 0 1280x720x24" build/bench/bench/pr_gl_floor --seconds 5

# The ride in a real window under Xvfb (Mesa's software rasteriser): median frame rate, time
# from process start to the first frame, and resident memory after 15 s of riding.
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target pedal-rush
echo "== windowed ride, 1280x720 under Xvfb"
xvfb-run -a -s "-screen 0 1280x720x24" ./build/release/pedal-rush --scene city --autoplay --seconds 15 \
    --frame-stats --data-dir "$(mktemp -d)" 2>/dev/null | tail -n 1
echo "== windowed checkpoint ride, 1280x720 under Xvfb"
xvfb-run -a -s "-screen 0 1280x720x24" ./build/release/pedal-rush --scene Level1 --autoplay --seconds 15 \
    --frame-stats --data-dir "$(mktemp -d)" 2>/dev/null | tail -n 1

# The garage in a real window under Xvfb: median frame rate (goal 240 or more) and time from
# process start to the first frame (goal 0.4 s or less).
echo "== windowed garage, 1280x720 under Xvfb"
xvfb-run -a -s "-screen 0 1280x720x24" ./build/release/pedal-rush --scene Garage --seconds 10 \
    --frame-stats --data-dir "$(mktemp -d)" 2>/dev/null | tail -n 1

# The ride with the cross-promotion running, against the local content server: the garage's
# small panel, the city ride, its results with the in-ride panel, then the advanced and house
# panels over them (bench/promo_ride.script). Median frame rate, goal 240 or more.
echo "== windowed ride with the promotion panels, 1280x720 under Xvfb"
cmake --build --preset release -j "$(nproc)" --target content-server
promo_log=$(mktemp)
build/release/content-server --root tools/content-server/samples --port 0 >"$promo_log" &
promo_server=$!
for _ in $(seq 50); do grep -q "serving" "$promo_log" && break; sleep 0.1; done
promo_address=$(sed -n 's|.* at \(http://[^ ]*\)$|\1|p' "$promo_log")
PEDAL_RUSH_NO_BROWSER=1 xvfb-run -a -s "-screen 0 1280x720x24" ./build/release/pedal-rush \
    --script bench/promo_ride.script --autoplay --frame-stats --data-dir "$(mktemp -d)" \
    --content-address "$promo_address" 2>/dev/null | tail -n 1
kill "$promo_server"
wait "$promo_server" 2>/dev/null || true
