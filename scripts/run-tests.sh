#!/usr/bin/env bash
# Runs every test of a build tree through ctest, with the servers the tests need:
# an X server (Xvfb) when there is no display, and a PulseAudio daemon with a null sink.
# Then builds the fuzz targets with clang and runs each for a while.
set -euo pipefail
build=${1:-build/ci}
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"

pids=()
# Recordings the tests make go to a folder of the run's own, never into the user's cache.
scratch=$(mktemp -d /tmp/tamrix-tests.XXXXXX)
export TMPDIR=$scratch
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  rm -rf "$scratch"
}
trap cleanup EXIT

if [ -z "${DISPLAY:-}" ]; then
  for n in $(seq 90 120); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || { display=":$n"; break; }
  done
  Xvfb "$display" -screen 0 1920x1080x24 -noreset -nolisten tcp +extension COMPOSITE +extension XInputExtension >/tmp/tamrix-xvfb.log 2>&1 &
  pids+=($!)
  export DISPLAY=$display
  for _ in $(seq 50); do xdpyinfo -display "$DISPLAY" >/dev/null 2>&1 && break || sleep 0.1; done
fi

if ! pactl info >/dev/null 2>&1; then
  export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d /tmp/tamrix-runtime.XXXXXX)}
  chmod 700 "$XDG_RUNTIME_DIR"
  pulseaudio --daemonize=no --exit-idle-time=-1 --disallow-exit -n \
    --load="module-native-protocol-unix" \
    --load="module-null-sink sink_name=tamrix_test_sink" \
    --load="module-null-source source_name=tamrix_test_source" \
    >/tmp/tamrix-pulse.log 2>&1 &
  pids+=($!)
  for _ in $(seq 50); do pactl info >/dev/null 2>&1 && break || sleep 0.1; done
  pactl set-default-sink tamrix_test_sink >/dev/null 2>&1 || true
  pactl set-default-source tamrix_test_source >/dev/null 2>&1 || true
fi

export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-xcb}
serial=$(grep -v '^#' tests/serial-tests.txt | grep . | paste -sd '|')
status=0
ctest --test-dir "$build" --output-on-failure -j "$(nproc)" --timeout 600 ${serial:+-E "$serial"} || status=1
if [ -n "$serial" ]; then
  ctest --test-dir "$build" --output-on-failure --timeout 600 -R "$serial" || status=1
fi
[ "$status" -eq 0 ] || exit 1

if [ -d tests/fuzz ] && ls tests/fuzz/*.cpp >/dev/null 2>&1; then
  cmake --preset fuzz >/dev/null
  cmake --build --preset fuzz
  for target in build/fuzz/tests/fuzz/*; do
    [ -x "$target" ] && [ -f "$target" ] || continue
    name=$(basename "$target")
    corpus=tests/fuzz/corpus/$name
    work=$(mktemp -d)
    [ -d "$corpus" ] && cp -r "$corpus"/. "$work"/
    echo "Fuzzing $name for ${TAMRIX_FUZZ_SECONDS:-60} s"
    "$target" -max_total_time="${TAMRIX_FUZZ_SECONDS:-60}" -print_final_stats=1 "$work" 2>&1 | tail -n 15
    rm -rf "$work"
  done
fi
