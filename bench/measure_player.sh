#!/usr/bin/env bash
# Measures the real showcaster under Xvfb, from its timing log
# (QT_LOGGING_RULES="picbook.player.timing.info=true"):
#  - per transition family, the measured duration over the nominal one at
#    1920x1080 and 3840x2160, without and with background music;
#  - the time from Esc / SIGTERM during a running Blend to the program's end;
#  - the screen saver ("/S") from start to its first slide, and its end on SIGTERM;
#  - the gap between two background sounds (SDL's disk driver records them).
# References of the same run: the nominal durations themselves, and a bare
# full-screen copy rate measured by bench_blend beside this script.
#   bench/measure_player.sh [build folder] [families...]
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build}")
shift || true
families=("$@")
((${#families[@]})) || families=(Blend Drag Wipe Mask Shutter Matrix RndSquare LineTransform)
bin=$build/bin
work=$(mktemp -d /tmp/picbook-measure.XXXXXX)
xvfb=
cleanup() { [[ -n $xvfb ]] && kill "$xvfb" 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT
now_ms() { echo $(( $(date +%s%N) / 1000000 )); }

start_x() { # WxH
  [[ -n $xvfb ]] && { kill "$xvfb"; wait "$xvfb" 2>/dev/null || true; }
  exec 3< <(exec Xvfb -displayfd 1 -screen 0 "${1}x24" -nolisten tcp 2>/dev/null)
  xvfb=$!
  read -r -t 20 number <&3
  export DISPLAY=:$number
}

tone() { # file hz seconds
  python3 - "$@" <<'PY'
import math, struct, sys, wave
path, hz, seconds = sys.argv[1], float(sys.argv[2]), float(sys.argv[3])
w = wave.open(path, 'wb'); w.setnchannels(1); w.setsampwidth(2); w.setframerate(44100)
w.writeframes(b''.join(struct.pack('<h', int(12000 * math.sin(2 * math.pi * hz * i / 44100)))
                       for i in range(int(44100 * seconds))))
PY
}

# A fresh home with the sample album; "music" adds two sounds of 2 s.
new_home() { # tag [music]
  export HOME=$work/home-$1 XDG_CONFIG_HOME=$work/home-$1/.config
  export XDG_DATA_HOME=$work/home-$1/.local/share XDG_STATE_HOME=$work/home-$1/.local/state
  unset PICBOOK_REGISTRY PICBOOK_DATA_DIR XDG_RUNTIME_DIR
  mkdir -p "$HOME"
  album=$HOME/Measure.pbk
  "$bin/picbook-album" new "$album" --title "Measure" >/dev/null
  "$bin/picbook-album" import "$album" "$build"/share/picbook/samples/*.jpg >/dev/null
  if [[ ${2:-} == music ]]; then
    tone "$work/a.wav" 440 2; tone "$work/b.wav" 660 2
    sqlite3 "$album" "insert into sound (sound_ID, FileName, sound) values
      (1, 'a.wav', readfile('$work/a.wav')), (2, 'b.wav', readfile('$work/b.wav'));"
  fi
  QT_QPA_PLATFORM=offscreen "$bin/showcaster" /A 1 # sets up the settings
  profile=$XDG_CONFIG_HOME/brightwing/picbook.ini
}

set_key() { # key value (keys are unique across the profile's sections)
  sed -i "s/^$1=.*/$1=$2/" "$profile"
}

only_family() { # family
  set_key EffectNumber 1; set_key Effect_1 "$1"; set_key Percent_1 100; set_key StopTime 0
}

# Runs the album until n transitions are logged; prints their log lines.
run_transitions() { # n
  local log=$work/run.log pid
  QT_LOGGING_RULES="picbook.player.timing.info=true" "$bin/showcaster" "$album" 2>"$log" &
  pid=$!
  for _ in $(seq 1200); do
    (( $(grep -c '^picbook.player.timing: transition\|transition ' "$log" || true) >= $1 )) && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -TERM "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  grep 'transition ' "$log" | head -n "$1"
}

report_families() { # size music
  local size=$1 music=$2
  for f in "${families[@]}"; do
    only_family "$f"
    run_transitions 2 | while read -r line; do
      echo "$size $music $line" | sed 's/picbook.player.timing: //'
    done
  done
}

echo "== transitions (size music effect variant nominal measured ratio shown skipped)"
[[ -n ${SKIP_TRANSITIONS:-} ]] && SIZES=none
for size in ${SIZES:-1920x1080 3840x2160}; do
  [[ $size == none ]] && break
  start_x "$size"
  new_home "t-$size"; report_families "$size" silent
  new_home "m-$size" music; report_families "$size" music
done

[[ -n ${ONLY_TRANSITIONS:-} ]] && exit 0
echo "== exit during a running Blend (BlendTimes 400: 20 s nominal)"
start_x 1920x1080
new_home exit; only_family Blend
for how in SIGTERM Escape SIGHUP; do
  log=$work/exit.log
  QT_LOGGING_RULES="picbook.player.timing.info=true" "$bin/showcaster" "$album" 2>"$log" &
  pid=$!
  for _ in $(seq 200); do grep -q 'slide 0 decode' "$log" && break; sleep 0.05; done
  sleep 1.5
  t0=$(now_ms)
  case $how in
    Escape) xdotool mousemove 960 540 key Escape ;;
    *) kill -"${how#SIG}" "$pid" ;;
  esac
  while kill -0 "$pid" 2>/dev/null; do sleep 0.005; done
  wait "$pid" 2>/dev/null || true
  left=$(ls "$XDG_STATE_HOME"/picbook/tmp/ 2>/dev/null | grep -c 'PB!!!' || true)
  echo "$how during Blend: ended $(( $(now_ms) - t0 )) ms later; working copies left: $left"
done

echo "== screen saver /S"
new_home saver; only_family Blend
printf 'ScreenSavePbkFile=%s\n' "$album" >> "$XDG_CONFIG_HOME/brightwing/registry.ini"
log=$work/saver.log
t0=$(now_ms)
QT_LOGGING_RULES="picbook.player.timing.info=true" "$bin/showcaster" /S 2>"$log" &
pid=$!
while ! grep -q 'slide 0 decode' "$log"; do sleep 0.01; kill -0 "$pid" || break; done
echo "/S: first slide composed, its transition starting, $(( $(now_ms) - t0 )) ms after start"
sleep 1
t0=$(now_ms); kill -TERM "$pid"
while kill -0 "$pid" 2>/dev/null; do sleep 0.005; done
echo "/S: ended $(( $(now_ms) - t0 )) ms after SIGTERM"
set_key EffectNumber 0
t0=$(now_ms)
PICBOOK_TRACE=1 "$bin/showcaster" /S 2>"$log" &
pid=$!
while ! grep -q 'showcaster: slide 0' "$log"; do sleep 0.01; kill -0 "$pid" || break; done
echo "/S without transitions: first slide on screen $(( $(now_ms) - t0 )) ms after start"
kill -TERM "$pid"; wait "$pid" 2>/dev/null || true

echo "== gap between background sounds (2 s tones, disk driver)"
new_home gap music; set_key EffectNumber 0
SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=$work/out.raw "$bin/showcaster" "$album" 2>/dev/null &
pid=$!
sleep 9
kill -TERM "$pid"; wait "$pid" 2>/dev/null || true
python3 - "$work/out.raw" <<'PY'
import array, math, sys
data = array.array('h', open(sys.argv[1], 'rb').read())
frames = len(data) // 2
win = 441  # 10 ms at 44.1 kHz, stereo interleaved
loud = []
for w in range(frames // win):
    seg = data[2 * w * win:2 * (w + 1) * win:2]
    loud.append(math.sqrt(sum(v * v for v in seg) / win) > 300)
runs, start = [], None
for i, l in enumerate(loud):
    if l and start is None: start = i
    if not l and start is not None: runs.append((start, i)); start = None
gaps = [(b[0] - a[1]) * 10 for a, b in zip(runs, runs[1:])]
print("sounds heard:", len(runs), "lengths ms:", [(e - s) * 10 for s, e in runs])
print("gaps between sounds ms:", gaps, "max:", max(gaps) if gaps else None)
PY
