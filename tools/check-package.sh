#!/usr/bin/env bash
# Builds the Debian package from a build folder, installs it with apt-get as
# a user would, runs the installed programs in a throw-away home, checks the
# package with lintian (an error fails; warnings are listed) and removes it
# again.   tools/check-package.sh [build folder]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
deb=$(bash tools/package.sh "$build")
deb=$(realpath "$deb")
sudo_cmd=()
[[ $(id -u) -ne 0 ]] && sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get install -y -qq "$deb" >/dev/null
trap '"${sudo_cmd[@]}" apt-get purge -y -qq picbook >/dev/null' EXIT

home=$(mktemp -d)
trap 'rm -rf "$home"; "${sudo_cmd[@]}" apt-get purge -y -qq picbook >/dev/null' EXIT
(
  export HOME=$home XDG_CONFIG_HOME=$home/.config XDG_DATA_HOME=$home/.local/share
  export XDG_STATE_HOME=$home/.local/state PICBOOK_REGISTRY=$home/registry.ini
  unset PICBOOK_DATA_DIR XDG_RUNTIME_DIR
  cd "$home"
  [[ $(command -v picbook-album) == /usr/bin/picbook-album ]]
  picbook-album --version
  picbook-album new Installed.pbk --title "Installed package"
  picbook-album import Installed.pbk /usr/share/picbook/samples/meadow.jpg
  picbook-album list Installed.pbk | grep -q "Title: Installed package"
  picbook-album list Installed.pbk | grep -q "0. meadow.jpg"
)

# Errors fail; every warning printed here is listed, with its reason, in
# packaging/lintian-warnings.txt.
status=0
report=$(lintian --tag-display-limit 0 --fail-on error "$deb" 2>&1) || status=$?
grep -v "running with root privileges" <<<"$report" || true
if ((status != 0)); then
  echo "lintian found errors in $(basename "$deb")" >&2
  exit 1
fi
echo "installed and checked $(basename "$deb")"
