#!/usr/bin/env bash
# Showcaster as the saver of a real xscreensaver under Xvfb: activated, it
# plays the album chosen as the screen saver's (a screenshot is kept in the
# build folder), and deactivated, it ends within a second with its working
# copy gone. xscreensaver runs its savers as a normal user, never as root, so
# run as root this script makes such a user and runs the session as it.
#   tools/check-xscreensaver.sh [build folder]
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build}")
stage=$(mktemp -d /tmp/picbook-saver.XXXXXX)
chmod 755 "$stage"
cmake --install "$build" --prefix "$stage/usr" >/dev/null

user=$(id -un)
if [[ $(id -u) -eq 0 ]]; then
  user=picbook-saver
  id "$user" >/dev/null 2>&1 || useradd --create-home --shell /bin/bash "$user"
fi
home=$(getent passwd "$user" | cut -d: -f6)
as_user() {
  local vars=(HOME="$home" PATH="$stage/usr/bin:/usr/bin:/bin" LANG=C.UTF-8
              DISPLAY="$display" XDG_RUNTIME_DIR= )
  if [[ $(id -u) -eq 0 ]]; then runuser -u "$user" -- env -i "${vars[@]}" "$@"
  else env -i "${vars[@]}" "$@"; fi
}

xvfb_pid=
saver_pid=
cleanup() {
  [[ -n $saver_pid ]] && kill "$saver_pid" 2>/dev/null || true
  [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$stage"
}
trap cleanup EXIT

# The saver runs at normal priority here (xscreensaver's default is nice 10):
# on a machine busy with builds a niced saver would measure the builds.
# An X server anyone on this machine may use, for the test only.
exec 3< <(exec Xvfb -displayfd 1 -screen 0 1280x720x24 -nolisten tcp -ac 2>/dev/null)
xvfb_pid=$!
read -r -t 20 number <&3
display=:$number

# The user's album, chosen as the screen saver's; no transitions, so the
# first photo shows at once.
rm -rf "$home/.config/brightwing" "$home/.local/share/brightwing" "$home/.local/state/picbook"
album=$home/Saver.pbk
rm -f "$album"
# The registry before the first program starts, so its set-up adds to it.
as_user mkdir -p "$home/.config/brightwing"
printf '%s\n' '[HKEY_LOCAL_MACHINE\Software\Brightwing\Picbook]' "ScreenSavePbkFile=$album" |
  as_user tee "$home/.config/brightwing/registry.ini" >/dev/null
as_user picbook-album new "$album" --title "Screen saver" >/dev/null
as_user picbook-album import "$album" "$stage"/usr/share/picbook/samples/*.jpg >/dev/null
# "/A" sets up the user's settings on its first start and ends at once.
as_user showcaster /A 1
as_user sed -i 's/^EffectNumber=.*/EffectNumber=0/' "$home/.config/brightwing/picbook.ini"
as_user sh -c "cat > '$home/.xscreensaver' <<'CONF'
mode:		one
selected:	0
timeout:	1:00:00
lock:		False
fade:		False
unfade:		False
splash:		False
nice:		0
programs:	env QT_LOGGING_RULES=picbook.player.timing.info=true showcaster --root \\n
CONF"

log=$build/xscreensaver.log
# The saver's log lines carry the time, in milliseconds.
as_user env "QT_MESSAGE_PATTERN=%{time yyyy-MM-ddThh:mm:ss.zzz}_%{message}" \
  xscreensaver -no-splash -verbose >"$log" 2>&1 &
saver_pid=$!
for _ in $(seq 50); do as_user xscreensaver-command -version >/dev/null 2>&1 && break; sleep 0.2; done

started=$(date +%s%N)
as_user xscreensaver-command -activate >/dev/null
for _ in $(seq 100); do pgrep -u "$user" -x showcaster >/dev/null && break; sleep 0.1; done
player=$(pgrep -u "$user" -x showcaster) || { cat "$log" >&2; echo "no showcaster started" >&2; exit 1; }
echo "xscreensaver: showcaster started $(( ($(date +%s%N) - started) / 1000000 )) ms after activation"

# Until the screen shows the album (the samples are bright; the blanked screen is black).
shot=$build/xscreensaver-shot.png
shown=
for _ in $(seq 60); do
  import -display "$display" -window root "$shot" 2>/dev/null || true
  mean=$(convert "$shot" -colorspace Gray -format '%[fx:mean]' info: 2>/dev/null || echo 0)
  [[ -n ${PICBOOK_VERBOSE:-} ]] && echo "  $(( ($(date +%s%N) - started) / 1000000 )) ms: brightness $mean"
  if awk "BEGIN { exit !($mean > 0.15) }"; then shown=$(date +%s%N); break; fi
  sleep 0.25
done
[[ -n $shown ]] || { echo "the album never appeared (mean brightness $mean)" >&2; exit 1; }
echo "xscreensaver: album on screen $(( (shown - started) / 1000000 )) ms after activation; screenshot $shot"

tmp=$home/.local/state/picbook/tmp
ls "$tmp"/*PB!!! >/dev/null 2>&1 || { echo "no working copy while playing" >&2; exit 1; }
stop=$(date +%s%N)
as_user xscreensaver-command -deactivate >/dev/null
while kill -0 "$player" 2>/dev/null; do
  (( ($(date +%s%N) - stop) / 1000000 > 10000 )) && { echo "showcaster still running 10 s after deactivation" >&2; exit 1; }
  sleep 0.01
done
gone=$(date +%s%N)
echo "xscreensaver: showcaster ended $(( (gone - stop) / 1000000 )) ms after the deactivation command"
# From the moment the player saw the host end it (its window destroyed, or
# SIGTERM) to the end of its process.
requested=$(sed -n 's/^\([0-9T:.-]*\)_exit requested$/\1/p' "$log" | tail -1)
[[ -n $requested ]] || { echo "the player never saw the end of the saver" >&2; exit 1; }
ended=$(( gone / 1000000 - $(date -d "$requested" +%s%3N) ))
echo "xscreensaver: showcaster ended ${ended} ms after it saw the host end the saver"
# The figure is reported; the bound here is loose because a CI machine busy
# with other work delays any process's end (ScreenSaverHostTest and
# bench/measure_player.sh hold the player to its second).
(( ended <= 5000 )) || { echo "showcaster took ${ended} ms to end" >&2; exit 1; }
if ls "$tmp"/*PB!!! >/dev/null 2>&1; then echo "working copy left behind" >&2; exit 1; fi
as_user xscreensaver-command -exit >/dev/null 2>&1 || true
echo "xscreensaver check passed"
