#!/usr/bin/env bash
# Installs every Debian package needed to build, run and test Telvo.
set -euo pipefail

packages=(
    build-essential cmake pkg-config
    juce-modules-source juce-tools
    libx11-dev libxrandr-dev libxinerama-dev libxcursor-dev libxext-dev libxcomposite-dev
    libfreetype-dev libfontconfig1-dev libasound2-dev libcurl4-openssl-dev
    libhidapi-dev libusb-1.0-0-dev libpugixml-dev libresample1-dev
    libgtest-dev libgmock-dev libbenchmark-dev libsamplerate0-dev
    xvfb xauth x11-apps imagemagick xdotool procps
    fonts-dseg fonts-beteckna
    python3 python3-cairo python3-numpy openssl
    clang libclang-rt-dev
)

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
    sudo_cmd=(sudo)
fi

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
    export DEBIAN_FRONTEND=noninteractive
    "${sudo_cmd[@]}" apt-get update
    "${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
fi
