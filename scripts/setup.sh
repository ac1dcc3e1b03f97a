#!/usr/bin/env bash
# Installs every Debian package that building, playing and testing Pedal Rush needs.
# Safe to run again: it only calls apt-get when something is missing.
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config git python3
    libsdl2-dev libx11-dev libepoxy-dev libglm-dev libbullet-dev libopenal-dev libasound2-dev libsqlite3-dev
    libcurl4-openssl-dev libpng-dev libjpeg62-turbo-dev nlohmann-json3-dev libstb-dev libfreetype-dev fonts-dejavu-core
    libtomlplusplus-dev libcli11-dev libspdlog-dev libnotify-dev
    libgtest-dev libgmock-dev libbenchmark-dev libcpp-httplib-dev
    xvfb xauth glslang-tools desktop-file-utils
    clang libclang-rt-dev clang-format
)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
    echo "setup: all packages present"
    exit 0
fi

echo "setup: installing ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null || { echo "setup: run as root or install sudo" >&2; exit 1; }
    sudo_cmd=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -q
"${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
