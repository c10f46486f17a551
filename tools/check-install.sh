#!/usr/bin/env bash
# Installs the build into a staging folder and runs the installed programs
# from there, in a throw-away home: nothing may depend on the build tree.
#   tools/check-install.sh [build folder]
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build}")
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
# Stripped as a package would be: debug information names source folders.
cmake --install "$build" --prefix "$stage/usr" --strip >/dev/null

# No path of the build machine may be written into an installed file.
if grep -rlF "$build" "$stage" >/dev/null; then
  echo "installed files name the build folder:" >&2
  grep -rlF "$build" "$stage" >&2
  exit 1
fi
# Desktop entries come only with their programs.
for entry in "$stage"/usr/share/applications/*.desktop; do
  program=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$entry")
  [[ -x $stage/usr/bin/$program ]] || { echo "$entry without $program" >&2; exit 1; }
done

export HOME=$stage/home XDG_CONFIG_HOME=$stage/home/.config XDG_DATA_HOME=$stage/home/.local/share
export XDG_STATE_HOME=$stage/home/.local/state XDG_RUNTIME_DIR=$stage/run
export PICBOOK_REGISTRY=$stage/home/registry.ini QT_QPA_PLATFORM=offscreen
unset PICBOOK_DATA_DIR
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
bin=$stage/usr/bin

album=$HOME/Installed.pbk
"$bin/picbook-album" new "$album" --title "Installed"
"$bin/picbook-album" import "$album" "$stage"/usr/share/picbook/samples/*.jpg
"$bin/picbook-album" list "$album" | grep -q "Title: Installed"

# The player shows a slide, then ends in order on SIGTERM.
PICBOOK_TRACE=1 "$bin/showcaster" "-1,$album" 2>"$stage/showcaster.log" &
pid=$!
# A fresh machine builds its font cache on the first text drawn: be patient.
for _ in $(seq 300); do
  grep -q "showcaster: slide 0" "$stage/showcaster.log" && break
  sleep 0.2
done
grep -q "showcaster: slide 0" "$stage/showcaster.log" || {
  echo "the installed player showed no slide in 60 s; its log:" >&2
  cat "$stage/showcaster.log" >&2
  exit 1
}
kill -TERM "$pid" && wait "$pid"

# The designer starts and stays up until it is told to go.
"$bin/snapfolio-designer" &
pid=$!
sleep 2
kill -0 "$pid"
kill -TERM "$pid"; wait "$pid" || true
echo "installed programs run from $stage"
