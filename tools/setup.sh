#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the program need,
# when any is missing, then configures and builds into the given folder.
# Usage: tools/setup.sh BUILD_DIR [extra cmake args...]
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="$1"; shift

packages=(g++ cmake ninja-build pkg-config qt6-base-dev libqt6sql6-sqlite
          xvfb xauth xdg-utils poppler-utils sqlite3 fonts-dejavu-core clang-format
          libxlsxwriter-dev libsqlite3-dev unrtf unzip
          mdbtools-dev help2man dpkg-dev fakeroot file desktop-file-utils
          appstream lintian postgresql libqt6sql6-psql)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
fi
cmake --build "$build" --parallel "$(nproc)"
