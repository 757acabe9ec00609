#!/usr/bin/env bash
# Installs the Debian packages Tamrix needs to build, run and test, when any is missing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git
  qt6-base-dev qt6-base-dev-tools libqt6opengl6-dev libgl-dev
  libavformat-dev libavcodec-dev libavfilter-dev libswscale-dev libswresample-dev libavutil-dev
  libx264-dev ffmpeg
  libegl-dev libgles-dev libegl-mesa0 libgl1-mesa-dri libgbm-dev libepoxy-dev
  libxcb1-dev libxcb-shm0-dev libxcb-xfixes0-dev libxcb-composite0-dev libxcb-randr0-dev
  libxcb-xinput-dev libxcursor-dev libx11-xcb-dev dmz-cursor-theme
  libpulse-dev pulseaudio
  libv4l-dev
  libgif-dev libimagequant-dev libheif-dev
  nlohmann-json3-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth xdotool x11-utils pulseaudio-utils dbus-daemon
  # The app tests also run under a window manager, as users have one.
  openbox
  clang libclang-rt-14-dev
  # Benchmarks only: the competing load of bench/record_vs_ffmpeg.
  stress-ng
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=()
[ "$(id -u)" -ne 0 ] && sudo=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -q
"${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
