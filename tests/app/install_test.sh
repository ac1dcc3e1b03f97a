#!/usr/bin/env bash
# Installs the build into a fresh prefix and plays the installed game headless for a few frames
# from another folder: the executable, its fonts, the launcher and the icons are where a desktop
# looks for them, the game finds its fonts from its own place, and the launcher validates when
# desktop-file-validate is there.
# Usage: install_test.sh BUILD_DIR
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix="$work/pre fix" # a space, as a home folder may have
fail() { echo "install: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" >"$work/install.log" || { cat "$work/install.log"; fail "cmake --install failed"; }

for f in bin/pedal-rush share/applications/pedal-rush.desktop \
         share/pedal-rush/fonts/DejaVuSans.ttf share/pedal-rush/fonts/DejaVuSans-Bold.ttf \
         share/pedal-rush/settings.toml share/pedal-rush/achievements.toml; do
    [ -s "$prefix/$f" ] || fail "$f is missing"
done
[ -x "$prefix/bin/pedal-rush" ] || fail "bin/pedal-rush cannot be run"
for size in 48 64 128 256; do
    icon="$prefix/share/icons/hicolor/${size}x${size}/apps/pedal-rush.png"
    [ -s "$icon" ] || fail "no ${size}x${size} icon"
    # A PNG of that size: the signature, then the header's width and height.
    header=$(od -An -tx1 -N24 "$icon" | tr -d ' \n')
    [ "${header:0:16}" = "89504e470d0a1a0a" ] || fail "the ${size}x${size} icon is not a PNG"
    [ $((16#${header:32:8})) -eq "$size" ] && [ $((16#${header:40:8})) -eq "$size" ] ||
        fail "the ${size}x${size} icon is $((16#${header:32:8}))x$((16#${header:40:8}))"
done

desktop="$prefix/share/applications/pedal-rush.desktop"
grep -qx 'Exec="'"$prefix"'/bin/pedal-rush"' "$desktop" || fail "the launcher does not start the installed game: $(grep ^Exec "$desktop")"
if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$desktop" || fail "desktop-file-validate refuses the launcher"
else
    echo "install: desktop-file-validate is not installed; the launcher is not validated"
fi

# From another folder, with the build folder nowhere near.
mkdir "$work/elsewhere"
cd "$work/elsewhere"
set +e
"$prefix/bin/pedal-rush" --headless --frames 30 --data-dir "$work/data" >"$work/run.log" 2>&1
code=$?
set -e
cat "$work/run.log"
[ "$code" -eq 0 ] || fail "the installed game ended with exit code $code"
grep -qF "data: fonts from $prefix/share/pedal-rush/fonts" "$work/run.log" || fail "the installed game did not find its fonts"
[ -f "$work/data/prefs.sqlite" ] || fail "the installed game saved nothing in its data folder"
echo "install: the installed game runs from $prefix"
