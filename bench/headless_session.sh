# Sourced by the recording benchmarks: a 1920 x 1080 Xvfb display and a PulseAudio server with a null
# sink of their own, so that nothing else draws or plays meanwhile, and moving content with sound on it.
#   start_headless_session WORKDIR [still]
#                                    exports DISPLAY, XDG_RUNTIME_DIR and sets $display; "still" leaves
#                                    the screen and the sink without the moving content
#   start_private_pulse WORKDIR      the PulseAudio server alone (exports XDG_RUNTIME_DIR)
#   stop_headless_session            ends what either started

session_pids=()

start_headless_session() {
  local work=$1 content=${2:-moving} n
  for n in $(seq 180 220); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || { display=":$n"; break; }
  done
  Xvfb "$display" -screen 0 1920x1080x24 -nolisten tcp -noreset +extension COMPOSITE >"$work/xvfb.log" 2>&1 &
  session_pids+=($!)
  export DISPLAY=$display
  for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break || sleep 0.1; done
  start_private_pulse "$work"
  [ "$content" = still ] && return
  ffplay -loglevel quiet -fs -noborder -left 0 -top 0 -f lavfi \
    "testsrc2=size=1920x1080:rate=60[out0];sine=frequency=440:sample_rate=48000[out1]" &
  session_pids+=($!)
  sleep 2
}

start_private_pulse() {
  local work=$1
  export XDG_RUNTIME_DIR=$work/runtime
  mkdir -m 700 "$XDG_RUNTIME_DIR"
  pulseaudio --daemonize=no --exit-idle-time=-1 --disallow-exit -n \
    --load="module-native-protocol-unix" --load="module-null-sink sink_name=bench_sink" >"$work/pulse.log" 2>&1 &
  session_pids+=($!)
  for _ in $(seq 50); do pactl info >/dev/null 2>&1 && break || sleep 0.1; done
  pactl set-default-sink bench_sink
}

stop_headless_session() {
  local p
  for p in "${session_pids[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
}
